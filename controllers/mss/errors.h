// MSSCTL's statuses, and how the texts of DB-Library and the server reach an error record.

#pragma once

#include <cstdint>
#include <string_view>

#include "quarrix/controller.h"

namespace qx::mss {

// A failure of the controller's own: its status, and its key in DBCORE's message file.
struct Failure {
  int16_t status;
  const char* key;
};

inline constexpr Failure kUnknownDatabase = {16, "DB_NAME"};
inline constexpr Failure kMissingSetting = {19, "TPL_PAR"};
inline constexpr Failure kCursorAttached = {CTL_STATUS_IN_USE, "CURSOR_ATTACHED"};
inline constexpr Failure kLogInFailed = {23, "LOGIN"};
inline constexpr Failure kNoMemory = {CTL_STATUS_NO_MEMORY, "NO_MEMORY"};
inline constexpr Failure kNoConnection = {36, "NO_CURSORS"};
inline constexpr Failure kInTransaction = {38, "NO_COMMIT"};
inline constexpr Failure kWrongType = {50, "CONVERT"};
inline constexpr Failure kBadCatalogData = {51, "BROWSE_DATA"};
inline constexpr Failure kNoList = {52, "NO_CURSORS"};
inline constexpr Failure kConversionFailed = {55, "CONVERT"};
inline constexpr Failure kDoesNotFit = {55, "DATA_EOB"};
inline constexpr Failure kBadKeepCount = {56, "SPECIAL"};
inline constexpr Failure kIncapable = {CTL_STATUS_BAD_OPERATION, "CAPABLE"};
inline constexpr Failure kNoParameters = {CTL_STATUS_BAD_OPERATION, "NO_PARMS"};
inline constexpr Failure kBadTransactionCommand = {CTL_STATUS_BAD_OPERATION, "TRANSACT"};
inline constexpr Failure kFetchFailed = {67, "FETCH"};
inline constexpr Failure kNoRowId = {74, "ROWID"};
inline constexpr Failure kNoTimeStamp = {74, "TIMESTAMP"};
inline constexpr Failure kNoRowChanged = {75, "NO_ROW"};
inline constexpr Failure kExecuteFailed = {80, "EXECUTE"};
inline constexpr Failure kSeveralRowsChanged = {84, "ONE_ROW"};
inline constexpr Failure kNoResult = {85, "NOT_SELECT"};
inline constexpr Failure kNoSuchColumn = {85, "COL_COUNT"};

// Both return the status that they leave in the record. The second lets a captured message stand.
int16_t MssSetError(CtlErrorRecord& error, Failure failure, int32_t detail = 0);
int16_t CapturedOr(CtlErrorRecord& error, Failure failure);

// The first message gives the status. Further ones of the server's are appended, each after
// `heading`.
void MssCaptureMessage(CtlErrorRecord& error, int32_t number, std::string_view heading,
                       std::string_view text, int16_t kind);

}  // namespace qx::mss
