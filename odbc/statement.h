// Statement handles of the driver manager. What does not give a return code throws Failure, with
// the manager's error recorded.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory_resource>
#include <string_view>

#include "odbc/api.h"
#include "odbc/link.h"

namespace qx::odbc {

// A column of the manager's own results (tables, columns, types). A null reads as empty or 0.
class BoundText {
 public:
  const char* c_str() const { return length_ == SQL_NULL_DATA ? "" : text_.data(); }
  std::string_view view() const { return c_str(); }
  bool is_cut() const { return length_ == SQL_NO_TOTAL || length_ >= std::ssize(text_); }

 private:
  friend class Statement;

  std::array<char, kNameSize> text_ = {};
  SQLLEN length_ = SQL_NULL_DATA;
};

class BoundNumber {
 public:
  int32_t value() const { return length_ == SQL_NULL_DATA ? 0 : value_; }

 private:
  friend class Statement;

  SQLINTEGER value_ = 0;
  SQLLEN length_ = SQL_NULL_DATA;
};

class Statement {
 public:
  explicit Statement(const Link& link);
  Statement(Statement&& other) noexcept;

  // Drops the handle if that is still to do, and records nothing.
  ~Statement();

  SQLHSTMT handle() const { return handle_; }

  // The return code for a call on the handle.
  int16_t Map(SQLRETURN result) const { return link_.Map(result, handle_); }

  // The texts are ANSI.
  void Prepare(std::string_view sql);
  void ExecuteDirect(std::string_view sql);

  // Runs what was prepared, after closing the result of the run before.
  void Execute();

  int16_t ColumnCount();

  // Columns count from 1.
  int16_t Bind(SQLUSMALLINT column, BoundText& text);
  int16_t Bind(SQLUSMALLINT column, BoundNumber& number);
  void Unbind() noexcept;

  // False after the last row.
  bool Fetch();

  // Discards the result, so that the statement can be used again.
  void Close();

  int16_t Drop();

 private:
  const Link& link_;
  SQLHSTMT handle_ = SQL_NULL_HSTMT;
  bool has_run_ = false;
};

// Runs a statement that gives no rows. Throws Failure.
void RunSql(const Link& link, std::string_view ansi);

// The statements that the host knows of. It names them by numbers that are never used twice, so one
// that was dropped cannot be mistaken for another.
class StatementTable {
 public:
  StatementTable(const HostServices& host, std::pmr::memory_resource* memory)
      : null_(host.null_ref), statements_(memory) {}

  HostRef Add(Statement statement);

  // Null if there is no such statement.
  Statement* Find(HostRef ref);

  void Remove(HostRef ref) { statements_.erase(ref); }
  void Clear() { statements_.clear(); }

 private:
  HostRef null_;
  HostRef last_ = 0;
  std::pmr::map<HostRef, Statement> statements_;
};

}  // namespace qx::odbc
