// What the server makes of a value that goes into a column or through an operator, with the errors
// by which it refuses one. SQLite stores and computes; the functions below, called from the SQL
// that the dialect writes, hold it to the server's rules.

#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "standins/sqlite/sqlite.h"
#include "standins/tds/error.h"
#include "standins/tds/types.h"

namespace qx::tds {

// A datetime's days since 1900-01-01 and its time of day, in three-hundredths of a second, or a
// smalldatetime's days and minutes.
struct Moment {
  int64_t day;
  int64_t time;
};

// From "2000-01-31", "2000-01-31 12:30:05.250" or "12:30", rounded as the server rounds, to
// three-hundredths or to the minute. Throws 241 for a text that is no date and 242 or 296 for
// one outside the type's range.
Moment MomentOf(const ColumnType& type, std::string_view text);

// Throws the server's error for a value that a column of the type cannot hold.
void CheckFits(const ColumnType& type, const sqlite::Value& value);

// The SQL of the check that keeps a column's values within its type.
std::string FitsCondition(std::string_view column, const ColumnType& type);

// The collation of a datetime or smalldatetime column, under which its values compare and sort as
// the moments that they are, however they were written; empty for other types.
std::string CollationOf(const ColumnType& type);

// Adds what the dialect's SQL calls: the check of a column, addition that also joins texts, a
// divisor that refuses zero, and the collations of moments.
void AddServerFunctions(const sqlite::Database& db);

// The server's error, when SQLite failed because one of those functions did.
std::optional<ServerError> ServerErrorIn(const sqlite::Error& error);

}  // namespace qx::tds
