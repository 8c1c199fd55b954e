// The requester's failures. They are thrown, and become an SQLCODE at its edge.

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "standins/requester/requester.h"
#include "standins/sqlite/sqlite.h"

namespace qx::requester {

enum class Code : int32_t {
  kNoRow = SQLCODE_NO_ROW,
  kEndOfScan = 1014,
  kDirectoryEmpty = SQLCODE_DIRECTORY_EMPTY,
  kWrongStatement = -84,
  kSyntax = -104,
  kNoTable = -204,
  kNoColumn = -206,
  kBadVariable = -301,
  kDoesNotFit = -302,
  kNoIndicator = -305,
  kUnboundMarker = -313,
  kNullValue = -407,
  kCursorClosed = -501,
  kNoCurrentRow = -508,
  kNotForUpdate = -510,
  kNotPrepared = SQLCODE_NOT_PREPARED,
  kAlreadyExists = -601,
  kDuplicateKey = -803,
  kWrongProgram = -818,
  kOther = -901,
  kLocked = -911,
  kBadAlias = -1000,
  kBadDatabaseName = -1001,
  kDuplicateAlias = -1005,
  kBadComment = -1009,
  kUnknownAlias = -1013,
  kNeedsRestart = SQLCODE_NEEDS_RESTART,
  kBadNodeName = -1019,
  kNotInUse = -1024,
  kNoDirectory = SQLCODE_NO_DIRECTORY,
  kDirectoryDamaged = -1038,
  kBadScan = -1058,
  kInUse = -1098,
  kNotLoggedOn = -1403,
};

struct Failure {
  Code code;
  std::string subject = {};
};

Failure FailureOf(const sqlite::Error& error);

// Without its subject; nothing for a code that is not the requester's.
std::optional<std::string_view> MessageFor(int32_t code);

}  // namespace qx::requester
