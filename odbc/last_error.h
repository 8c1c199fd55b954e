// What GET_LAST_ERROR tells, and how the driver manager's results become return codes.
#pragma once

#include <cstdint>
#include <string_view>

#include "odbc/api.h"
#include "quarrix/records.h"
#include "support/kit/host_memory.h"

namespace qx::odbc {

// Where a call to the driver manager was made. Its error lies with the last handle that is set.
struct CallSite {
  SQLHENV environment = SQL_NULL_HENV;
  SQLHDBC connection = SQL_NULL_HDBC;
  SQLHSTMT statement = SQL_NULL_HSTMT;
  std::string_view driver_file;  // Put before a message that does not name its sender.
};

// The last error or warning of a driver instance and all its databases. Success leaves it alone.
class LastError {
 public:
  explicit LastError(const HostServices& host) : host_(host), message_(host) {}

  // Records a failure that the driver found itself, with an ANSI text that says what failed.
  // Returns `code`.
  int16_t OdbSetError(int16_t code, std::string_view ansi);

  // Clears the record, or records the end of a list, which is no failure and has no message.
  int16_t Clear(int16_t code = 0);

  // Gives the return code for a call's result, and records an error or a warning. A warning counts
  // as success, unless it tells of a cut value.
  int16_t OdbMapOdbcResult(SQLRETURN result, const CallSite& site);

  // Makes the message the answer to a command, which is no error.
  void SetAnswer(std::string_view ansi);

  void SetRowCount(int32_t count) { row_count_ = count; }

  // Whether the last result that was mapped tells that the source has lost the connection.
  bool IsLinkFailure() const { return is_link_failure_; }

  ErrorRecord Report() const;

 private:
  void SetMessage(std::string_view lmbcs);

  const HostServices& host_;
  int16_t code_ = 0;
  int32_t detail_ = 0;
  int32_t row_count_ = 0;
  bool is_link_failure_ = false;
  HostBlock message_;
};

}  // namespace qx::odbc
