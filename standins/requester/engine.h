// A database in use, with its numbered sections. Everything here throws a Failure or SQLite's
// error.

#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "standins/requester/creators.h"
#include "standins/requester/dialect.h"
#include "standins/requester/requester.h"
#include "standins/sqlite/sqlite.h"

namespace qx::requester {

class Engine {
 public:
  // Makes the database if its file is absent. What `user` creates is theirs.
  Engine(const std::string& path, uint16_t code_page, std::string user);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  void Prepare(int section, std::string_view sql);
  void Describe(int section, Sqlda& result);

  // A cursor's rows are read at once, so that nothing done afterwards disturbs them.
  void Open(int section, std::span<const SqlVariable> input);
  void Fetch(int section, std::span<const SqlVariable> output);
  void Close(int section);

  // Gives the number of rows changed. The first change begins a transaction.
  int Execute(int section, std::span<const SqlVariable> input);

  void Commit();
  void Rollback();

 private:
  struct Section {
    // SQLite gives some changes a column of their own, as ALTER TABLE with a CHECK.
    int visible_columns() const {
      return translation.is_query ? statement.column_count() - translation.has_row_numbers : 0;
    }

    Translation translation;
    sqlite::Statement statement;
    std::optional<std::vector<sqlite::Row>> rows = std::nullopt;  // While its cursor is open.
    size_t fetched = 0;
  };

  Section& Prepared(int section);
  void Bind(Section& section, std::span<const SqlVariable> input);
  sqlite::Value CurrentRowNumber(int section);
  void DescribeColumn(Section& section, int column, SqlVariable& variable);
  void RefreshCatalog();

  sqlite::Database db_;
  Creators creators_{db_};
  uint16_t code_page_;
  std::string user_;
  std::map<int, Section> sections_;
};

}  // namespace qx::requester
