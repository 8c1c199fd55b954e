// The list of databases: the manager's data sources and, for some ODBC drivers, directories.
// Names and descriptions are handed out in ANSI.
#pragma once

#include <cstdint>

#include "odbc/instance.h"

namespace qx::odbc {

int16_t OdbBeginDatabaseList(OdbDriverInstance& instance, const char* selector, const char* filter,
                             ListRecord* record);
int16_t OdbNextListItem(OdbDriverInstance& instance, ListRecord& record);
int16_t OdbEndList(OdbDriverInstance& instance, ListRecord& record);

}  // namespace qx::odbc
