/*
 * Rebuilds two temporary tables from SQLite's schema when a statement mentions either of them, and
 * does nothing for other statements. Each rebuild empties both, adds a version row, then one row
 * for each table, view or synonym and one for each of its columns, tied together by tabid. It has
 * to run before the statement that reads them.
 */
#include "standins/esql/system_tables.h"

#include <algorithm>

#include "standins/esql/results.h"
#include "standins/esql/rewriter.h"
#include "standins/esql/settings.h"

namespace qx::esql {
namespace {

constexpr int64_t kVersionId = 99;  // The user's objects come after it.

void MakeEmptyTables(const sqlite::Database& db) {
  const std::string name = ColumnType{SQLCHAR, kMaxNameLength}.Declaration();
  const std::string small = ColumnType{SQLSMINT, 2}.Declaration();
  const std::string integer = ColumnType{SQLINT, 4}.Declaration();
  db.Run("CREATE TEMP TABLE IF NOT EXISTS systables (tabname " + name + ", owner " +
         ColumnType{SQLCHAR, 8}.Declaration() + ", ncols " + small + ", tabtype " +
         ColumnType{SQLCHAR, 1}.Declaration() + ", tabid " + integer +
         (IsOnLine() ? ", partnum " + integer + " DEFAULT 0)" : ")"));
  db.Run("CREATE TEMP TABLE IF NOT EXISTS syscolumns (tabid " + integer + ", colname " + name +
         ", coltype " + small + ", collength " + small + ")");
  // The tables outlive a refresh on the same connection, so the rows of the last one must go
  // first, or objects would be listed twice.
  db.Run("DELETE FROM systables");
  db.Run("DELETE FROM syscolumns");
}

void AddTable(const sqlite::Database& db, const sqlite::Row& row) {
  // Names its columns because systables may also have partnum, which is left to its default of 0.
  db.Run("INSERT INTO systables (tabname, owner, ncols, tabtype, tabid) VALUES (?, ?, ?, ?, ?)",
         row);
}

void AddObject(const sqlite::Database& db, const std::string& name, std::string kind, int64_t id) {
  std::vector<ResultColumn> columns;
  try {
    columns = DescribeQuery(db, "SELECT * FROM " + sqlite::Quote(name, '"'));
  } catch (const sqlite::Error&) {
    // A view whose table is gone stays listed, without columns, so that it can be dropped.
    if (kind == "T") throw;
  }
  AddTable(db, {name, UserName(), int64_t{std::ssize(columns)}, std::move(kind), id});
  for (const ResultColumn& column : columns) {
    int not_null = 0;
    // For a view SQLite reports an error here and not_null stays 0, so its columns are listed as
    // nullable.
    sqlite3_table_column_metadata(db.get(), "main", name.c_str(), column.name.c_str(), nullptr,
                                  nullptr, &not_null, nullptr, nullptr);
    // The type code carries the NOT NULL flag as well: SQLNONULL is added on top of it.
    const int64_t type = column.type.type + (not_null != 0 ? SQLNONULL : 0);
    db.Run("INSERT INTO syscolumns VALUES (?, ?, ?, ?)",
           {id, column.name, type, int64_t{column.type.length}});
  }
}

}  // namespace

void RefreshSystemTables(const sqlite::Database& db, Tokens statement) {
  const auto names_one = [](const sqlite::Token& token) {
    return token.Is("systables") || token.Is("syscolumns");
  };
  if (std::ranges::none_of(statement, names_one)) return;

  MakeEmptyTables(db);
  AddTable(db, {" VERSION", "", int64_t{0}, "T", kVersionId});
  // The kind is the first letter of SQLite's type, so 'table' gives T and 'view' gives V. The
  // pattern leaves out SQLite's own tables, such as sqlite_sequence.
  for (const sqlite::Row& object :
       db.Run("SELECT name, upper(substr(type, 1, 1)), rowid FROM sqlite_schema "
              "WHERE type IN ('table', 'view') AND name NOT GLOB 'sqlite_*'")) {
    const auto& name = std::get<std::string>(object[0]);
    // A synonym is listed as S whatever SQLite calls it. The id is offset by kVersionId: rowid 1
    // becomes tabid 100, so it cannot collide with the version row.
    AddObject(db, name, SynonymTarget(db, name).empty() ? std::get<std::string>(object[1]) : "S",
              kVersionId + std::get<int64_t>(object[2]));
  }
}

}  // namespace qx::esql
