#include "odbc/statement.h"

#include <utility>

#include "odbc/failure.h"

namespace qx::odbc {

Statement::Statement(const Link& link) : link_(link) {
  Check(link.Map(SQLAllocStmt(link.handle(), &handle_)));
}

Statement::Statement(Statement&& other) noexcept
    : link_(other.link_),
      handle_(std::exchange(other.handle_, nullptr)),
      has_run_(other.has_run_) {}

Statement::~Statement() {
  if (handle_ != SQL_NULL_HSTMT) SQLFreeStmt(handle_, SQL_DROP);
}

void Statement::Prepare(std::string_view sql) {
  Check(Map(SQLPrepare(handle_, SqlText(sql.data()), static_cast<SQLINTEGER>(sql.size()))));
}

void Statement::ExecuteDirect(std::string_view sql) {
  Check(Map(SQLExecDirect(handle_, SqlText(sql.data()), static_cast<SQLINTEGER>(sql.size()))));
}

void Statement::Execute() {
  if (std::exchange(has_run_, true)) Close();
  Check(Map(SQLExecute(handle_)));
}

int16_t Statement::ColumnCount() {
  SQLSMALLINT count = 0;
  Check(Map(SQLNumResultCols(handle_, &count)));
  return count;
}

int16_t Statement::Bind(SQLUSMALLINT column, BoundText& text) {
  return Map(SQLBindCol(handle_, column, SQL_C_CHAR, text.text_.data(), std::ssize(text.text_),
                        &text.length_));
}

int16_t Statement::Bind(SQLUSMALLINT column, BoundNumber& number) {
  return Map(SQLBindCol(handle_, column, SQL_C_LONG, &number.value_, sizeof number.value_,
                        &number.length_));
}

void Statement::Unbind() noexcept { SQLFreeStmt(handle_, SQL_UNBIND); }

bool Statement::Fetch() {
  const int16_t code = Map(SQLFetch(handle_));
  if (code != RC_END_OF_DATA) Check(code);
  return code == RC_OK;
}

void Statement::Close() { Check(Map(SQLFreeStmt(handle_, SQL_CLOSE))); }

int16_t Statement::Drop() {
  const SQLRETURN result = SQLFreeStmt(handle_, SQL_DROP);
  if (SQL_SUCCEEDED(result)) handle_ = SQL_NULL_HSTMT;
  return Map(result);
}

void RunSql(const Link& link, std::string_view ansi) {
  Statement statement(link);
  statement.ExecuteDirect(ansi);
  Check(statement.Drop());
}

HostRef StatementTable::Add(Statement statement) {
  if (++last_ == null_) ++last_;
  statements_.emplace(last_, std::move(statement));
  return last_;
}

Statement* StatementTable::Find(HostRef ref) {
  const auto found = statements_.find(ref);
  return found != statements_.end() ? &found->second : nullptr;
}

}  // namespace qx::odbc
