// How a call can end. Each failure has a text in the message file (messages.txt) under its number.
#pragma once

#include <cstdint>

namespace qx::paradox {

enum class PdxStatus : uint16_t {
  kNone = 0,

  // Those below kGeneralFailure have no text of their own.
  kConditionRefused = 1,
  kTableNotNamed = 84,

  kGeneralFailure = 256,
  kNoMemory = 257,
  kServicesNotLoaded = 258,
  kServicesNotResolved = 259,
  kServicesNotUnloaded = 260,
  kServiceFailed = 261,
  kNotSupported = 262,
  kDirectoryNotFound = 263,
  kBadTableName = 264,
  kTableNotFound = 265,
  kNoCurrentDirectory = 266,
  kTableFileNotFound = 267,
  kNotATable = 268,
  kDatabaseNameTooLong = 269,
  kAccessDenied = 270,
  kSystemError = 271,
  kBadPassword = 272,
  kWrongValueFamily = 273,
  kTextIsNoDate = 274,
  kTextTooLong = 275,
  kPositionOutOfRange = 276,
  kNoSuchColumnNumber = 277,
  kNoSuchColumnName = 278,
  kBadTextWidth = 279,
  kBadColumnName = 280,
  kBadColumnType = 281,
  kBadArgument = 282,
  kNotConvertedToNative = 283,
  kNotConvertedToLmbcs = 284,
  kTextNotConverted = 285,
  kValueNotConverted = 286,
  kTableExists = 287,
  kDuplicateColumn = 288,
  kBadColumnCount = 289,
  kReadOnlyTable = 290,
  kPasswordNeeded = 291,
  kDamagedTable = 292,
  kFileError = 293,
  kKeyViolation = 294,
  kDamagedIndex = 295,
  kBadStoredDate = 296,
  kKeyChanged = 297,
  kDateOutOfRange = 298,
  kWriteProtected = 299,
  kBadEngineArgument = 300,
  kKeyAfterOtherColumn = 301,
  kUnknownSortOrder = 302,
  kSortOrdersDiffer = 303,
  kBadSortOrder = 304,
  kNotAvailable = 305,
  kBadCommand = 306,
  kNoCurrentRecord = 307,
  kReleaseFailed = 308,
  kEngineTaken = 309,
  kEngineStartFailed = 310,
  kLockError = 311,
  kNoSuchQuery = 312,
  kNoConverter = 313,
  kConverterNotReleased = 314,
  kBadNetworkDirectory = 315,
  kNumberOutOfRange = 316,
  kEngineNotStarted = 317,
  kTableLocked = 318,
  kColumnNotNamed = 319,
  kCommandReply = 320,
  kEngineBusy = 321,
  kBadConditionValue = 322,
  kBadConditionOperands = 323,
  kBadFormatOption = 324,
  kUnsupportedField = 325,

  kEndOfData = 0xBBBB,  // No failure, and never recorded as one.
};

// Negative for a status without a text.
constexpr int MessageNumberOf(PdxStatus status) {
  return static_cast<int>(status) - static_cast<int>(PdxStatus::kGeneralFailure);
}

int16_t PdxLookupReturnCode(PdxStatus status);

}  // namespace qx::paradox
