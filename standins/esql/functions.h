// What SQLite lacks, or would silently get wrong.
#pragma once

#include "standins/sqlite/sqlite.h"

namespace qx::esql {

// Gives a connection case-sensitive LIKE, the collation `moment`, DATEPART, GETDATE and DATALENGTH,
// and the checks that rewritten statements call:
//
//   fits(value, coltype, collength)   whether a column can hold the value
//   operand(value)                    the value, or a failure if it is no number
//   divisor(value)                    the same as a real, and a failure for 0
void AddFunctions(const sqlite::Database& db);

}  // namespace qx::esql
