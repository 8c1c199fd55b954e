/*
 * Answers ODBC calls from one process-wide Script, which a test reaches through QODBF_SCRIPT and
 * fills in advance. Statement texts, catalog requests and transaction steps are noted in the
 * script's calls. Opening a result copies rows from the script into the statement, and SQLFetch
 * hands them out through the bound buffers. A call that the script makes fail leaves its diagnosis
 * in a second shared variable, which SQLError empties. Statement handles point to heap objects,
 * while environment and connection handles carry no state of their own.
 */
#include "tests/odbc/scripted_driver.h"

#include <string_view>
#include <utility>

namespace {

using qx::test::Script;

// The pointers belong to the caller and must stay valid until the column is unbound or the
// statement is dropped, since SQLFetch writes through them.
struct Binding {
  SQLSMALLINT c_type;
  SQLPOINTER buffer;
  SQLLEN size;
  SQLLEN* length;
};

struct Statement {
  bool is_query = false;
  std::vector<Script::Row> rows;
  size_t next_row = 0;
  std::map<size_t, Binding> bindings;
};

Script script;
std::optional<Script::Diagnosis> diagnosis;

// There is room for one diagnosis, so a later failure replaces one that SQLError has not fetched
// yet.
SQLRETURN Report(Script::Diagnosis found) {
  diagnosis = std::move(found);
  return diagnosis->result;
}

// Success, unless the script has something else in store for this function.
SQLRETURN Outcome(const char* function) {
  // Extracting the entry makes it a one-time answer: after one scripted failure of "SQLExecute"
  // the next call succeeds, unless the test adds the entry again.
  auto failure = script.next_failure.extract(function);
  return failure ? Report(failure.mapped()) : SQLRETURN{SQL_SUCCESS};
}

std::string TextOf(const SQLCHAR* text, SQLINTEGER length) {
  const auto* characters = reinterpret_cast<const char*>(text);
  if (text == nullptr) return "";
  // With a length other than SQL_NTS the text needs no terminator, and just that many bytes are
  // read.
  return length == SQL_NTS ? std::string(characters) : std::string(characters, length);
}

// False if the text had to be cut.
template <typename Length>
bool PutText(std::string_view text, void* buffer, SQLLEN size, Length* length) {
  // `size` counts the terminator, so it must be at least 1. "dBASE IV" has 8 characters: a size of
  // 9 takes it whole, a size of 5 yields "dBAS" and false. The length told is 8 both times, which
  // shows the caller how much was cut.
  auto* characters = static_cast<char*>(buffer);
  characters[text.copy(characters, size - 1)] = '\0';
  if (length != nullptr) *length = static_cast<Length>(text.size());
  return std::ssize(text) < size;
}

// Numbers pass through a double, so "2.9" bound as SQL_C_LONG arrives as 2. The result is true
// because a number is never cut.
template <typename Number>
bool PutNumber(const std::string& text, const Binding& binding) {
  *static_cast<Number*>(binding.buffer) = static_cast<Number>(std::stod(text));
  *binding.length = sizeof(Number);
  return true;
}

bool PutValue(const std::string& text, const Binding& binding) {
  if (binding.c_type == SQL_C_LONG) return PutNumber<SQLINTEGER>(text, binding);
  if (binding.c_type == SQL_C_DOUBLE) return PutNumber<SQLDOUBLE>(text, binding);
  // Any other C type is served as text.
  return PutText(text, binding.buffer, binding.size, binding.length);
}

Statement& StatementOf(SQLHSTMT handle) { return *static_cast<Statement*>(handle); }

// The rows are copied, so a test may change the script while a result is open. They are replaced
// even if the outcome is then a scripted failure.
SQLRETURN OpenResult(SQLHSTMT handle, const std::vector<Script::Row>& rows, const char* function) {
  StatementOf(handle).rows = rows;
  StatementOf(handle).next_row = 0;
  return Outcome(function);
}

void TakeText(SQLHSTMT handle, const SQLCHAR* text, SQLINTEGER length) {
  script.calls.push_back(TextOf(text, length));
  // The test is case-sensitive and allows no leading blank. It decides whether SQLNumResultCols
  // reports columns.
  StatementOf(handle).is_query = script.calls.back().starts_with("SELECT");
}

}  // namespace

extern "C" {

Script* QODBF_SCRIPT() { return &script; }

// The handle just has to be non-null, as no function here looks behind it. SQLAllocConnect relies
// on the same.
SQLRETURN SQLAllocEnv(SQLHENV* environment) {
  *environment = &script;
  return SQL_SUCCESS;
}

SQLRETURN SQLAllocConnect(SQLHENV, SQLHDBC* connection) { return SQLAllocEnv(connection); }
SQLRETURN SQLFreeEnv(SQLHENV) { return SQL_SUCCESS; }
SQLRETURN SQLFreeConnect(SQLHDBC) { return SQL_SUCCESS; }
// __func__ is the plain name "SQLDisconnect", which is the key that a test uses in next_failure.
SQLRETURN SQLDisconnect(SQLHDBC) { return Outcome(__func__); }

SQLRETURN SQLConnect(SQLHDBC, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT) {
  return Outcome(__func__);
}

SQLRETURN SQLError(SQLHENV, SQLHDBC, SQLHSTMT, SQLCHAR* state, SQLINTEGER* native_error,
                   SQLCHAR* message, SQLSMALLINT size, SQLSMALLINT* length) {
  // Emptying the diagnosis lets a caller loop until SQL_NO_DATA_FOUND.
  const auto found = std::exchange(diagnosis, std::nullopt);
  if (!found) return SQL_NO_DATA_FOUND;
  *native_error = 0;
  // Both calls write `length`, so the message has to come second for its length to be the one that
  // stays.
  PutText(found->state, state, SQL_SQLSTATE_SIZE + 1, length);
  PutText(found->message, message, size, length);
  return SQL_SUCCESS;
}

SQLRETURN SQLGetInfo(SQLHDBC, SQLUSMALLINT question, SQLPOINTER answer, SQLSMALLINT size,
                     SQLSMALLINT* length) {
  // The width written must match the question: text, 16 bits or 32 bits. A 32-bit answer to a
  // 16-bit question would overwrite what lies behind the caller's variable.
  switch (question) {
    case SQL_DRIVER_ODBC_VER:
      PutText("02.00", answer, size, length);
      break;
    case SQL_DBMS_VER:
      PutText("dBASE IV", answer, size, length);
      break;
    case SQL_CURSOR_COMMIT_BEHAVIOR:
    case SQL_CURSOR_ROLLBACK_BEHAVIOR:
      *static_cast<SQLUSMALLINT*>(answer) = SQL_CB_PRESERVE;
      break;
    case SQL_ODBC_SQL_CONFORMANCE:
      *static_cast<SQLUSMALLINT*>(answer) = static_cast<SQLUSMALLINT>(script.numbers[question]);
      break;
    // A question that the script has no number for is answered with 0.
    default:
      *static_cast<SQLUINTEGER*>(answer) = script.numbers[question];
  }
  return Outcome(__func__);
}

SQLRETURN SQLGetConnectOption(SQLHDBC, SQLUSMALLINT, SQLPOINTER value) {
  *static_cast<SQLUINTEGER*>(value) = script.auto_commit;
  return SQL_SUCCESS;
}

SQLRETURN SQLSetConnectOption(SQLHDBC, SQLUSMALLINT option, SQLULEN value) {
  // Other options are accepted but leave no trace in the calls.
  if (option != SQL_AUTOCOMMIT) return SQL_SUCCESS;
  script.auto_commit = static_cast<SQLUINTEGER>(value);
  script.calls.emplace_back(value == SQL_AUTOCOMMIT_ON ? "auto-commit on" : "auto-commit off");
  return SQL_SUCCESS;
}

SQLRETURN SQLTransact(SQLHENV, SQLHDBC, SQLUSMALLINT how) {
  // Noted before the outcome is known, so a commit that fails is in the calls too.
  script.calls.emplace_back(how == SQL_COMMIT ? "commit" : "rollback");
  return Outcome(__func__);
}

// The statement lives until SQLFreeStmt is called with SQL_DROP.
SQLRETURN SQLAllocStmt(SQLHDBC, SQLHSTMT* handle) {
  *handle = new Statement;
  return SQL_SUCCESS;
}

// SQL_CLOSE changes nothing: the rows stay until the next result is opened.
SQLRETURN SQLFreeStmt(SQLHSTMT handle, SQLUSMALLINT how) {
  if (how == SQL_UNBIND) StatementOf(handle).bindings.clear();
  if (how == SQL_DROP) delete &StatementOf(handle);
  return SQL_SUCCESS;
}

SQLRETURN SQLGetTypeInfo(SQLHSTMT handle, SQLSMALLINT) {
  return OpenResult(handle, script.types, __func__);
}

SQLRETURN SQLTables(SQLHSTMT handle, SQLCHAR*, SQLSMALLINT, SQLCHAR* owner,
                    SQLSMALLINT owner_length, SQLCHAR* table, SQLSMALLINT table_length, SQLCHAR*,
                    SQLSMALLINT) {
  // A null owner gives an empty text, so a request for table emp is noted as "tables  emp", with
  // two blanks.
  script.calls.push_back("tables " + TextOf(owner, owner_length) + ' ' +
                         TextOf(table, table_length));
  return OpenResult(handle, script.tables, __func__);
}

SQLRETURN SQLColumns(SQLHSTMT handle, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR* table,
                     SQLSMALLINT table_length, SQLCHAR*, SQLSMALLINT) {
  script.calls.push_back("columns " + TextOf(table, table_length));
  return OpenResult(handle, script.columns, __func__);
}

SQLRETURN SQLPrepare(SQLHSTMT handle, SQLCHAR* text, SQLINTEGER length) {
  TakeText(handle, text, length);
  return Outcome(__func__);
}

// Execution adds nothing to the calls: a statement prepared once and executed twice is noted once.
// Each time the rows start again from the first.
SQLRETURN SQLExecute(SQLHSTMT handle) { return OpenResult(handle, script.result_rows, __func__); }

// Unlike SQLExecute this opens no result, so the statement keeps the rows that it had.
SQLRETURN SQLExecDirect(SQLHSTMT handle, SQLCHAR* text, SQLINTEGER length) {
  TakeText(handle, text, length);
  return Outcome(__func__);
}

SQLRETURN SQLRowCount(SQLHSTMT, SQLLEN* count) {
  *count = script.row_count;
  return SQL_SUCCESS;
}

SQLRETURN SQLGetCursorName(SQLHSTMT, SQLCHAR* name, SQLSMALLINT size, SQLSMALLINT* length) {
  PutText("SQL_CUR0x0123456789ab", name, size, length);
  return SQL_SUCCESS;
}

SQLRETURN SQLNumResultCols(SQLHSTMT handle, SQLSMALLINT* count) {
  *count =
      static_cast<SQLSMALLINT>(StatementOf(handle).is_query ? script.result_columns.size() : 0);
  return SQL_SUCCESS;
}

SQLRETURN SQLDescribeCol(SQLHSTMT, SQLUSMALLINT number, SQLCHAR* name, SQLSMALLINT size,
                         SQLSMALLINT* length, SQLSMALLINT* type, SQLULEN* precision, SQLSMALLINT*,
                         SQLSMALLINT*) {
  // ODBC counts columns from 1, the script from 0.
  const Script::Column& column = script.result_columns.at(number - 1);
  PutText(column.name, name, size, length);
  *type = column.type;
  *precision = column.precision;
  return SQL_SUCCESS;
}

SQLRETURN SQLBindCol(SQLHSTMT handle, SQLUSMALLINT number, SQLSMALLINT c_type, SQLPOINTER buffer,
                     SQLLEN size, SQLLEN* length) {
  // Stored from 0 to match the index in a row. Binding a column again replaces its buffer.
  StatementOf(handle).bindings[number - 1] = {c_type, buffer, size, length};
  return SQL_SUCCESS;
}

SQLRETURN SQLFetch(SQLHSTMT handle) {
  Statement& statement = StatementOf(handle);
  if (statement.next_row == statement.rows.size()) return SQL_NO_DATA_FOUND;
  const Script::Row& row = statement.rows[statement.next_row++];
  bool all_fit = true;
  for (const auto& [index, binding] : statement.bindings) {
    *binding.length = SQL_NULL_DATA;
    // &= evaluates its right side even when all_fit is already false, so the columns after a cut
    // one are still filled.
    if (index < row.size() && row[index]) all_fit &= PutValue(*row[index], binding);
  }
  // A cut text takes precedence, and a failure scripted for SQLFetch then waits for the next
  // fetch. The row counts as fetched in either case.
  return all_fit ? Outcome(__func__) : Report({"01004", "cut", SQL_SUCCESS_WITH_INFO});
}

}  // extern "C"
