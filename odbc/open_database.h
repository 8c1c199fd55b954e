// Opening and closing a database.
#pragma once

#include <cstdint>

#include "quarrix/driver.h"

namespace qx::odbc {

// What OPEN_DATABASE installs in the database object.
extern const DatabaseOpTable kDatabaseSlots;

// The name, the user and the password go to the driver manager as they are.
int16_t OdbOpenDatabase(DatabaseObject& db, const char* selector, const char* name,
                        const char* user, const char* password);

// Commits a pending change. After a failure the database is still there, and may be closed again.
int16_t OdbCloseDatabase(DatabaseObject& db);

}  // namespace qx::odbc
