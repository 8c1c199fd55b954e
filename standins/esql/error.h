// The library's failures: their numbers and their texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "standins/esql/esql.h"
#include "standins/sqlite/sqlite.h"

namespace qx::esql {

enum Code : int32_t {
  kNoColumn = SQLCODE_NO_COLUMN,
  kNoLog = SQLCODE_NO_LOG,
  kBlobLiteral = SQLCODE_BLOB_LITERAL,
  kSyntax = -201,
  kCannotCreateDatabase = -330,
  kTwoSerials = -362,
  kNoTransaction = -255,
  kInTransaction = -535,
  kNoTable = -1002,
  kAlreadyExists = -1003,
  kNullValue = -1004,
  kDuplicateKey = -1005,
  kBadValue = -1006,
  kLocked = -1007,
  kNoDatabase = -1008,
  kChangesPending = -1009,
  kNoStatement = -1011,
  kCursorState = -1012,
  kNoMemory = -1013,
  kBadName = -1014,
  kRefused = -1015,
  kDatabaseCurrent = -1016,
  kNoLogFile = -1017,
};

// Thrown, and caught where a call leaves the library.
struct Error {
  Code code;
  std::string subject;
};

// The name of the CHECK constraint that guards a BYTE or TEXT column.
inline constexpr std::string_view kBlobConstraint = "no literal";

Error ErrorOf(const sqlite::Error& error);

// Empty for a number that is no `Code`.
std::string_view MessageOf(int32_t code);

}  // namespace qx::esql
