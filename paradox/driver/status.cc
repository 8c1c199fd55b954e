/*
 * Folds the driver's statuses into the fewer return codes that the host is given. PdxEndCall asks
 * for the code when a call ends and records a failure for all codes but RC_OK and RC_END_OF_DATA,
 * so the choice made here also decides what is kept as the last error. The exact status survives
 * there only as a message number.
 */
#include "paradox/driver/status.h"

#include "quarrix/return_codes.h"

namespace qx::paradox {

// One switch that pairs each status with its code.
// NOLINTNEXTLINE(readability-function-size)
int16_t PdxLookupReturnCode(PdxStatus status) {
  using enum PdxStatus;
  switch (status) {
    // No other status may give RC_OK, or PdxEndCall would drop a failure unrecorded.
    case kNone:
      return RC_OK;
    // Its message number would be 48059 - 256 = 47803, too large for the int16_t of an error
    // record, so it must keep a code that is not recorded.
    case kEndOfData:
      return RC_END_OF_DATA;
    case kNotSupported:
      return RC_NOT_SUPPORTED;
    case kAccessDenied:
    case kPasswordNeeded:
    case kEngineTaken:
    case kBadNetworkDirectory:
      return RC_ACCESS_CONFLICT;
    case kEngineStartFailed:
      return RC_COMMUNICATION;
    case kServicesNotLoaded:
    case kServicesNotResolved:
    case kServicesNotUnloaded:
    case kServiceFailed:
    case kNoConverter:
    case kConverterNotReleased:
      return RC_LOAD_FAILED;
    case kBadPassword:
      return RC_BAD_PASSWORD;
    case kNoMemory:
      return RC_NO_MEMORY;
    case kBadArgument:
    case kNotConvertedToNative:
    case kNotConvertedToLmbcs:
    case kTextNotConverted:
    case kValueNotConverted:
    case kBadSortOrder:
    case kBadFormatOption:
      return RC_BAD_VALUE;
    // kTableLocked is not among these; it gives RC_DATABASE_ERROR.
    case kReadOnlyTable:
    case kWriteProtected:
      return RC_TABLE_BUSY;
    case kDirectoryNotFound:
    case kNoCurrentDirectory:
    case kDatabaseNameTooLong:
      return RC_UNKNOWN_DATABASE;
    case kNotAvailable:
      return RC_NOT_AVAILABLE;
    case kBadCommand:
    case kCommandReply:
      return RC_BAD_COMMAND;
    case kNoSuchColumnNumber:
    case kNoSuchColumnName:
    case kBadTextWidth:
    case kBadColumnName:
    case kBadColumnType:
    case kDuplicateColumn:
    case kKeyAfterOtherColumn:
    case kColumnNotNamed:
      return RC_COLUMN_ERROR;
    case kTableExists:
      return RC_TABLE_EXISTS;
    case kBadTableName:
    case kTableNotFound:
    case kTableFileNotFound:
    case kNotATable:
    case kUnknownSortOrder:
    case kSortOrdersDiffer:
      return RC_TABLE_NOT_FOUND;
    case kBadColumnCount:
      return RC_NO_COLUMNS;
    case kNoSuchQuery:
      return RC_CURSOR_STATE;
    case kPositionOutOfRange:
      return RC_OUT_OF_RANGE;
    case kKeyViolation:
    case kKeyChanged:
      return RC_RECORD_ERROR;
    case kWrongValueFamily:
    case kTextIsNoDate:
    case kTextTooLong:
    case kBadStoredDate:
    case kDateOutOfRange:
    case kNumberOutOfRange:
    case kBadConditionValue:
      return RC_BAD_DATA;
    case kNoCurrentRecord:
      return RC_NO_CURRENT_RECORD;
    case kBadConditionOperands:
      return RC_EXPRESSION_ERROR;
    case kSystemError:
    case kDamagedTable:
    case kFileError:
    case kDamagedIndex:
    case kBadEngineArgument:
    case kReleaseFailed:
    case kLockError:
    case kEngineNotStarted:
    case kTableLocked:
    case kEngineBusy:
      return RC_DATABASE_ERROR;
    case kUnsupportedField:
      return RC_BAD_FIELD_TYPE;
    // Takes kGeneralFailure, the statuses below it, and any engine status without an enumerator,
    // since the frame casts the engine's number unchecked. A new enumerator lands here until it
    // gets a case.
    default:
      return RC_GENERAL_FAILURE;
  }
}

}  // namespace qx::paradox
