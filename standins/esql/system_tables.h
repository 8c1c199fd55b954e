// systables and syscolumns.
#pragma once

#include "standins/esql/column_type.h"
#include "standins/sqlite/sqlite.h"

namespace qx::esql {

// If the statement names one of the two, fills both afresh from SQLite's schema. They are temporary
// tables, so they cannot disagree with it and reading them changes no database.
void RefreshSystemTables(const sqlite::Database& db, Tokens statement);

}  // namespace qx::esql
