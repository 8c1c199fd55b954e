// What SQLite lacks, or would silently get wrong.
#pragma once

#include "standins/sqlite/sqlite.h"

namespace qx::esql {

// Gives a connection case-sensitive LIKE, the collation `moment`, MOD, DATEPART, GETDATE and
// DATALENGTH, the function behind MATCH, which does what the server's MATCHES does, and what
// rewritten statements and definitions call:
//
//   fits(value, coltype, collength)     whether a column can hold the value
//   stored(value, coltype, collength)   what the column keeps of a value that fits
//   operand(value)                      the value, or a failure if it is no number
//   divisor(value)                      the same as a real, and a failure for 0
//
// `ansi` tells, while the connection lasts, whether its database is ANSI.
void AddFunctions(const sqlite::Database& db, const bool& ansi);

}  // namespace qx::esql
