// How a slot fails. A `Failure` is thrown, and the slot's policy records and answers it.
#pragma once

#include <cstdint>
#include <string>

#include "quarrix/return_codes.h"

namespace qx::informix {

// The driver's own statuses. Up to kLastMessage, a status selects the message of its number.
enum Status : int32_t {
  kUnknownStatement = 2,
  kBadCursorOrEngine = 3,
  kTenCursors = 4,
  kTenStatements = 5,
  kTooLong = 8,
  kBlobLiteral = 9,
  kSecondDatabase = 10,
  kUnexplainedNumber = 15,
  kLastMessage = 16,
  kGeneric = 20,
  kNoSuchResultColumn = 56,
  kUnknownColumnType = 801,
  kBadCursorNumber = 900,
  kBadStatementNumber = 901,
};

// The return codes that only this driver has.
inline constexpr int16_t kRcNoStatementFree = 5;
inline constexpr int16_t kRcNoCatalog = 9;
inline constexpr int16_t kRcBadCommandText = 77;
inline constexpr int16_t kRcBadOptions = 93;
inline constexpr int16_t kRcBadCharset = 95;

struct Failure {
  int32_t status;  // A SQLCODE, a `Status` or a return code.
  int16_t code;
  std::string context;  // For the "%s" of the message.
};

[[noreturn]] inline void Fail(int32_t status, int16_t code) { throw Failure{status, code, ""}; }

// The code serves as the status too.
[[noreturn]] inline void Fail(int16_t code) { Fail(code, code); }

}  // namespace qx::informix
