#include "paradox/driver/engine_calls.h"

#include "paradox/engine/engine.h"
#include "platform/path.h"

namespace qx::paradox {
namespace {

PdxStatus StatusOfDosError() {
  if (PxErrno == kErrnoDenied) return PdxStatus::kAccessDenied;
  return PxErrno == kErrnoNoFile ? PdxStatus::kTableFileNotFound : PdxStatus::kFileError;
}

PdxStatus StatusOf(int code) {
  switch (code) {
    case PXE_BAD_NAME:
      return PdxStatus::kBadTableName;
    case PXE_BAD_FILE:
      return PdxStatus::kDamagedTable;
    case PXE_BAD_ARGUMENT:
      return PdxStatus::kBadEngineArgument;
    case PXE_NOT_FOUND:
      return PdxStatus::kTableNotFound;
    case PXE_KEY_VIOLATION:
      return PdxStatus::kKeyViolation;
    case PXE_BAD_INDEX:
      return PdxStatus::kDamagedIndex;
    case PXE_NO_MEMORY:
      return PdxStatus::kNoMemory;
    case PXE_BAD_PASSWORD:
      return PdxStatus::kPasswordNeeded;
    case PXE_WRITE_PROTECTED:
      return PdxStatus::kWriteProtected;
    case PXE_DOS_ERROR:
      return StatusOfDosError();
    case PXE_BUSY:
      return PdxStatus::kEngineBusy;
    case PXE_NOT_STARTED:
      return PdxStatus::kEngineNotStarted;
    case PXE_LOCK_ERROR:
      return PdxStatus::kLockError;
    default:
      return PdxStatus::kGeneralFailure;
  }
}

std::string CauseOf(int code) {
  if (code == PXE_DOS_ERROR && PxErrno == kErrnoDiskFull) code = PXE_DISK_FULL;
  switch (code) {
    case PXE_ACCESS_DENIED:
      return "is in use";
    case PXE_TABLE_LOCKED:
    case PXE_WRITE_LOCKED:
    case PXE_RECORD_LOCKED:
      return "is locked by another user";
    case PXE_DISK_FULL:
      return "cannot grow, as the disk or the table is full";
    case PXE_TOO_MANY_FILES:
      return "cannot be opened, as too many files are open";
    case PXE_CORRUPT:
      return "is damaged";
    case PXE_NOT_FOUND:
      return "no longer has the record";
    case PXE_BAD_MEMO_FILE:
    case PXE_MEMO_IO:
      return "has a damaged memo file";
    case PXE_WRONG_MODE:
      return "does not allow this in the way it is opened or shared";
    case PXE_DOS_ERROR:
      return "met system error " + std::to_string(PxErrno);
    default:
      return "met engine error " + std::to_string(code);
  }
}

}  // namespace

std::string DescribeEngineCode(int code, std::string_view path) {
  return std::string(platform::NamePart(path)) + ' ' + CauseOf(code);
}

bool PdxMapEngineCode(PdxStatusFrame& frame, int code, std::string_view path) {
  if (code >= PXE_OK) return true;
  const PdxStatus status = StatusOf(code);
  const bool is_vague = status == PdxStatus::kGeneralFailure || status == PdxStatus::kFileError;
  return frame.Fail(status, is_vague ? DescribeEngineCode(code, path) : std::string(path));
}

bool PdxStartEngine(PdxStatusFrame& frame, std::string_view user,
                    std::string_view network_directory) {
  const PxResultCode code = PxInitEngine(user, network_directory);
  if (code == PXE_DOS_ERROR) return frame.Fail(PdxStatus::kEngineStartFailed, network_directory);
  if (code == PXE_BUSY) return frame.Fail(PdxStatus::kEngineTaken, network_directory);
  return PdxMapEngineCode(frame, code, network_directory);
}

void PdxStopEngine(PdxStatusFrame& frame) {
  const PxResultCode code = PxExitEngine();
  if (code != PXE_OK) {
    frame.Fail(PdxStatus::kGeneralFailure, DescribeEngineCode(code, "PARADOX.NET"));
  }
}

}  // namespace qx::paradox
