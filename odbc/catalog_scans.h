// The driver manager's lists of tables and of columns. All texts are ANSI. Failures are thrown.
//
// The manager takes names as patterns, in which "_" and "%" match more than themselves, so a scan
// passes over the rows that were not asked for.
#pragma once

#include <string>
#include <string_view>

#include "odbc/connection.h"
#include "odbc/statement.h"

namespace qx::odbc {

class TableScan {
 public:
  struct Row {
    BoundText qualifier;
    BoundText owner;
    BoundText name;
    BoundText type;
    BoundText remarks;
  };

  explicit TableScan(OdbConnection& connection);

  // Ends the scan before it. An empty name stands for all tables.
  void Start(std::string name);
  bool is_lookup() const { return !wanted_.empty(); }

  // False at the end.
  bool Next();

  const Row& row() const { return row_; }

  // Without its extension, where tables are files.
  std::string_view name() const;

  Statement& statement() { return statement_; }

 private:
  bool IsWanted() const;
  bool IsOfThisDatabase() const;

  OdbConnection& connection_;
  std::pmr::string wanted_;
  std::pmr::string database_;  // The qualifier of the connection's own tables, if the source says.
  Row row_;
  Statement statement_;
};

class ColumnScan {
 public:
  struct Row {
    BoundText owner;
    BoundText table;
    BoundText name;
    BoundNumber sql_type;
    BoundNumber length;
    BoundNumber scale;
    BoundNumber nullable;
    BoundText remarks;
  };

  enum class Naming : bool { kByName, kByPath };

  // The scans are of the table that is current in `table` when they start.
  ColumnScan(OdbConnection& connection, const TableScan& table);

  // Ends the scan before it. An empty name stands for all columns.
  void Start(Naming naming, std::string_view name);
  bool is_lookup() const { return !wanted_.empty(); }

  // False at the end.
  bool Next();

  const Row& row() const { return row_; }
  Statement& statement() { return statement_; }

 private:
  bool IsOfTable() const;

  OdbConnection& connection_;
  const TableScan& table_;
  Naming naming_ = Naming::kByName;
  std::pmr::string wanted_;
  Row row_;
  Statement statement_;
};

}  // namespace qx::odbc
