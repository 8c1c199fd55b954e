/*
 * Keeps the last error of a driver instance and turns ODBC results into return codes. The driver's
 * own failures enter through OdbSetError, results of the driver manager through OdbMapOdbcResult,
 * which reads the diagnosis from the handle and looks its SQLSTATE up in a table. Both replace the
 * message in host memory, and Report hands out code, detail and message together.
 */
#include "odbc/last_error.h"

#include <algorithm>
#include <array>
#include <string>

#include "odbc/ansi.h"
#include "odbc/memory.h"
#include "platform/ascii.h"
#include "quarrix/return_codes.h"

namespace qx::odbc {
namespace {

// Of a message with its prefix and its NUL.
constexpr size_t kMessageSize = 255;
// Marks in Report an error that came from ODBC; for the driver's own errors the detail equals the
// return code.
constexpr int32_t kDetailOfOdbcErrors = -1;
constexpr int32_t kNoPosition = -1;
// Before the driver's own messages, as a driver of the manager puts its name before its own.
constexpr std::string_view kOwnPrefix = "[ODBCDRV] ";

struct StateRow {
  std::string_view state;
  int16_t code;
};

constexpr StateRow OdbSqlStateMap[] = {
    {"00000", RC_OK},
    {"01004", RC_TRUNCATED},
    {"07001", RC_PARAMETER_COUNT},
    {"08001", RC_BAD_ARGUMENT},
    {"08003", RC_NOT_CONNECTED},
    {"08S01", RC_COMMUNICATION},
    {"22001", RC_STRING_TRUNCATED},
    {"22003", RC_NUMERIC_RANGE},
    {"25000", RC_SEQUENCE},
    {"28000", RC_BAD_AUTHORIZATION},
    {"34000", RC_CURSOR_STATE},
    {"37000", RC_DATABASE_ERROR},
    {"3C000", RC_CURSOR_STATE},
    {"IM001", RC_NOT_SUPPORTED},
    {"IM002", RC_NO_DATA_SOURCE},
    {"IM003", RC_LOAD_FAILED},
    {"IM004", RC_LOAD_FAILED},
    {"IM005", RC_LOAD_FAILED},
    {"IM006", RC_LOAD_FAILED},
    {"IM007", RC_LOAD_FAILED},
    {"IM008", RC_LOAD_FAILED},
    {"IM009", RC_LOAD_FAILED},
    {"S0001", RC_TABLE_EXISTS},
    {"S0002", RC_TABLE_NOT_FOUND},
    {"S0011", RC_INDEX_ERROR},
    {"S0012", RC_INDEX_ERROR},
    {"S0021", RC_COLUMN_ERROR},
    {"S0022", RC_COLUMN_ERROR},
    {"S1000", RC_DATABASE_ERROR},
    {"S1001", RC_NO_MEMORY},
    {"S1010", RC_SEQUENCE},
    {"S1090", RC_BAD_VALUE},
    {"S1091", RC_BAD_VALUE},
    {"S1092", RC_BAD_VALUE},
    {"S1093", RC_BAD_VALUE},
    {"S1094", RC_BAD_VALUE},
    {"S1095", RC_BAD_VALUE},
    {"S1096", RC_BAD_VALUE},
    {"S1097", RC_BAD_VALUE},
    {"S1098", RC_BAD_VALUE},
    {"S1099", RC_BAD_VALUE},
    {"S1100", RC_BAD_VALUE},
    {"S1101", RC_BAD_VALUE},
    {"S1102", RC_BAD_VALUE},
    {"S1C00", RC_NOT_SUPPORTED},
};

// The connection is lost, not open, or failed within a transaction.
constexpr std::string_view kLinkFailureStates[] = {"08S01", "08003", "08007"};

// A state without a row counts as a general database error. So does "08007", which is nevertheless
// a link failure below.
int16_t CodeOfState(std::string_view state) {
  const StateRow* row = std::ranges::find(OdbSqlStateMap, AsciiUpper(state), &StateRow::state);
  return row != std::end(OdbSqlStateMap) ? row->code : RC_DATABASE_ERROR;
}

struct Diagnosis {
  std::string state;
  std::string message;
};

Diagnosis ReadDiagnosis(const CallSite& site) {
  const std::string prefix = '[' + std::string(site.driver_file) + "] ";
  // Leaves room for the prefix: "[ABC.DLL] " has 10 characters, so SQLError may fill 245 bytes
  // with its NUL. The bound keeps the subtraction from wrapping below zero.
  const auto room = static_cast<SQLSMALLINT>(kMessageSize - std::min(prefix.size(), kMessageSize));
  // Stays as it is if SQLError gives no state, and then matches no row.
  char state[SQL_SQLSTATE_SIZE + 1] = "?????";
  std::array<char, kMessageSize> buffer = {};
  SQLINTEGER native_error = 0;
  SQLSMALLINT length = 0;
  // A warning from SQLError itself only says that the message was cut.
  const bool found =
      SQL_SUCCEEDED(SQLError(site.environment, site.connection, site.statement, SqlText(state),
                             &native_error, SqlText(buffer.data()), room, &length));

  const std::string text = found ? buffer.data() : "SQLError failed.";
  // Without a text, the state itself is the message.
  if (text.empty()) return {state, prefix + state};
  // A bracket anywhere in the text is taken as a sign that the sender has already named itself.
  return {state, text.find('[') == std::string::npos ? prefix + text : text};
}

}  // namespace

int16_t LastError::OdbSetError(int16_t code, std::string_view ansi) {
  Clear(code);
  SetMessage(OdbToLmbcs(std::string(kOwnPrefix) + std::string(ansi)));
  return code;
}

// The row count and the link failure flag are left as they are.
int16_t LastError::Clear(int16_t code) {
  code_ = code;
  detail_ = code;
  message_.Reset();
  return code;
}

int16_t LastError::OdbMapOdbcResult(SQLRETURN result, const CallSite& site) {
  is_link_failure_ = false;
  // These early results leave the code and the message of an earlier error in place.
  if (result == SQL_SUCCESS || result == SQL_NEED_DATA) return RC_OK;
  if (result == SQL_NO_DATA_FOUND) return RC_END_OF_DATA;
  if (result == SQL_STILL_EXECUTING) return RC_BAD_ARGUMENT;

  // Must come before any other call on the same handle, which would discard the diagnosis.
  const Diagnosis diagnosis = ReadDiagnosis(site);
  SetMessage(OdbToLmbcs(diagnosis.message));
  detail_ = kDetailOfOdbcErrors;
  code_ = CodeOfState(diagnosis.state);
  is_link_failure_ =
      result == SQL_ERROR && std::ranges::find(kLinkFailureStates, AsciiUpper(diagnosis.state)) !=
                                 std::end(kLinkFailureStates);
  // The warning stays recorded for Report even where the caller gets RC_OK. Only a cut value,
  // state "01004", is returned as its own code.
  if (result == SQL_SUCCESS_WITH_INFO) return code_ == RC_TRUNCATED ? code_ : RC_OK;
  // An error that comes with state "00000" must not pass for success.
  if (code_ == RC_OK) code_ = RC_DATABASE_ERROR;
  return code_;
}

// The code stays 0, so Report gives the text without an error.
void LastError::SetAnswer(std::string_view ansi) {
  Clear();
  message_ = OdbHostCopy(host_, OdbToLmbcs(ansi));
}

// The message still belongs to this object, and the reference holds until the message is next
// replaced.
ErrorRecord LastError::Report() const {
  return {.driver_code = detail_,
          .row_count = row_count_,
          .position = kNoPosition,
          .message = message_.ref(),
          .return_code = code_};
}

// Without memory for the message, the code is still worth having.
void LastError::SetMessage(std::string_view lmbcs) {
  // The old text goes first, so a failed copy leaves no message rather than one of an earlier
  // error.
  message_.Reset();
  message_ = HostBlock::TryCopyText(host_, lmbcs, kBlockKind);
}

}  // namespace qx::odbc
