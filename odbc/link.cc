/*
 * Owns one ODBC connection handle from its allocation to its release. Results pass through Map
 * into the error record of the driver instance, which must therefore outlive the link. Close
 * reports its failures, while the destructor quietly releases whatever is left.
 */
#include "odbc/link.h"

#include <array>
#include <string>

#include "odbc/failure.h"
#include "odbc/memory.h"
#include "platform/path.h"

namespace qx::odbc {
namespace {

constexpr size_t kInfoTextSize = 40;

}  // namespace

Link::Link(DriverObject& driver) : driver_(driver), driver_file_(*driver.host) {
  // If this throws, the destructor does not run, and there is no handle to free.
  if (instance().Map(SQLAllocConnect(instance().environment, &handle_)) != RC_OK) {
    Fail(RC_GENERAL_FAILURE);
  }
}

Link::~Link() {
  // ODBC does not free a handle that is still connected, so the order matters.
  if (is_connected_) SQLDisconnect(handle_);
  if (handle_ != SQL_NULL_HDBC) SQLFreeConnect(handle_);
}

std::string_view Link::driver_file() const {
  return driver_file_ ? driver_file_.data<char>() : instance().driver_file();
}

void Link::SetDriverFile(std::string_view file) { driver_file_ = OdbHostCopy(*driver_.host, file); }

void Link::TraceTo(std::string_view path) {
  const platform::Result<std::string> native = platform::NativePathOf(path);
  if (!native.ok()) return;
  // The file is set first, so that tracing starts in it.
  SQLSetConnectOption(handle_, SQL_OPT_TRACEFILE, reinterpret_cast<SQLULEN>(native->c_str()));
  SQLSetConnectOption(handle_, SQL_OPT_TRACE, SQL_OPT_TRACE_ON);
}

int16_t Link::Connect(const DataSource& source, const char* user, const char* password) {
  const SQLRETURN result =
      SQLConnect(handle_, SqlText(source.name().c_str()), SQL_NTS, SqlText(user), SqlLength(user),
                 SqlText(password), SqlLength(password));
  // Success with a warning is a connection too and needs a disconnect later.
  is_connected_ = SQL_SUCCEEDED(result);
  return Map(result);
}

int16_t Link::EndTransaction(SQLUSMALLINT how) {
  return Map(SQLTransact(instance().environment, handle_, how));
}

int16_t Link::InfoText(SQLUSMALLINT question, std::string& text) const {
  std::array<char, kInfoTextSize> answer = {};
  SQLSMALLINT length = 0;
  const int16_t code = Map(SQLGetInfo(handle_, question, answer.data(), answer.size(), &length));
  // The buffer starts zeroed, so a failed call gives an empty text.
  text = answer.data();
  return code;
}

bool Link::AutoCommits() const {
  SQLUINTEGER mode = SQL_AUTOCOMMIT_ON;
  // If the driver cannot answer, the ODBC default of automatic commits is assumed.
  return !SQL_SUCCEEDED(SQLGetConnectOption(handle_, SQL_AUTOCOMMIT, &mode)) ||
         mode != SQL_AUTOCOMMIT_OFF;
}

void Link::Close() {
  // Check throws before the flag or the handle is cleared, so another attempt resumes at the step
  // that failed.
  if (is_connected_) Check(Map(SQLDisconnect(handle_)));
  is_connected_ = false;
  Check(Map(SQLFreeConnect(handle_)));
  handle_ = SQL_NULL_HDBC;
}

int16_t Link::MapOther(SQLRETURN result, SQLHSTMT statement) const {
  return instance().error.OdbMapOdbcResult(
      result, {instance().environment, handle_, statement, driver_file()});
}

}  // namespace qx::odbc
