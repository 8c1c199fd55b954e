// The statements that define tables, views, synonyms and indexes.
#pragma once

#include "standins/esql/column_type.h"
#include "standins/sqlite/sqlite.h"

namespace qx::esql {

// Whether it starts with CREATE, ALTER, DROP or RENAME.
bool IsDefinition(Tokens statement);

// Runs one, wholly or not at all, in a database that is ANSI or not.
void Define(const sqlite::Database& db, Tokens statement, bool ansi);

}  // namespace qx::esql
