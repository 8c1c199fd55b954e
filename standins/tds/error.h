// The errors that the server reports. They are thrown, and end their batch.

#pragma once

#include <cstdint>
#include <string>

namespace qx::tds {

enum class ErrorNumber : int32_t {
  kSyntax = 102,
  kNoColumn = 207,
  kNoTable = 208,
  kOverflow = 220,  // Of a tinyint or a smallint.
  kUseInTransaction = 226,
  kMoneySyntax = 235,
  kDateTimeSyntax = 241,
  kDateTimeRange = 242,
  kNumberSyntax = 245,
  kImplicitConversion = 257,
  kSmallDateTimeRange = 296,
  kIncompatible = 402,
  kNullValue = 515,
  kConstraint = 547,
  kNoDatabase = 911,
  kLocked = 1205,
  kDuplicateKey = 2601,
  kAlreadyExists = 2714,
  kOther = 3624,
  kLoginRefused = 4002,
  kFloatSyntax = 8114,
  kConversionOverflow = 8115,
  kDivideByZero = 8134,
  kTruncated = 8152,
};

struct ServerError {
  ErrorNumber number;
  std::string text;
};

}  // namespace qx::tds
