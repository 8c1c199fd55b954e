// The errors that the server reports. They are thrown, and end their batch.

#pragma once

#include <cstdint>
#include <string>

namespace qx::tds {

enum class ErrorNumber : int32_t {
  kSyntax = 102,
  kNoColumn = 207,
  kNoTable = 208,
  kDoesNotFit = 220,
  kUseInTransaction = 226,
  kNullValue = 515,
  kNoDatabase = 911,
  kLocked = 1205,
  kDuplicateKey = 2601,
  kAlreadyExists = 2714,
  kOther = 3624,
  kLoginRefused = 4002,
};

struct ServerError {
  ErrorNumber number;
  std::string text;
};

}  // namespace qx::tds
