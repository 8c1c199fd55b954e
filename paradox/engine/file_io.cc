#include "paradox/engine/file_io.h"

#include <utility>

#include "paradox/engine/engine.h"
#include "platform/code_page.h"
#include "platform/file_system.h"

namespace qx::paradox {
namespace {

using platform::DosError;

// DOS errors that the platform has no name for.
constexpr auto kDriveNotReady = static_cast<DosError>(21);
constexpr auto kAlreadyAssigned = static_cast<DosError>(96);

platform::Share ShareOf(int mode) {
  return (mode & kPxShared) != 0 ? platform::Share::kDenyNone : platform::Share::kDenyAll;
}

// What a refused open and a refused creation have in common.
PxResultCode RefusalCode(DosError error) {
  PxErrno = error == DosError::kSharingViolation ? kErrnoDenied : PxMapDosError(error);
  switch (PxErrno) {
    case kErrnoDenied:
      return PXE_ACCESS_DENIED;
    case kErrnoTooManyFiles:
      return PXE_TOO_MANY_FILES;
    default:
      return PXE_DOS_ERROR;
  }
}

}  // namespace

int16_t PxMapDosError(DosError error) {
  if (error == kDriveNotReady) return kErrnoDenied;
  if (error == kAlreadyAssigned) return kErrnoExists;
  switch (error) {
    case DosError::kFileNotFound:
    case DosError::kPathNotFound:
      return kErrnoNoFile;
    case DosError::kTooManyFiles:
      return kErrnoTooManyFiles;
    case DosError::kAccessDenied:
    case DosError::kInvalidAccess:
    case DosError::kInvalidDrive:
    case DosError::kWriteProtected:
      return kErrnoDenied;
    case DosError::kDiskFull:
      return kErrnoDiskFull;
    case DosError::kFileExists:
      return kErrnoExists;
    default:
      return static_cast<int16_t>(error);
  }
}

PxResultCode CodeOf(const platform::Status& status) {
  return status.ok() ? PXE_OK : DosFailure(PxMapDosError(status.error()));
}

PxResult<File> PxOpenFile(std::string_view file_name, int mode) {
  const bool read_only = (mode & kPxReadOnly) != 0;
  const auto access = read_only ? platform::Access::kRead : platform::Access::kReadWrite;
  platform::Result<File> file = File::Open(file_name, access, ShareOf(mode));
  if (file.ok()) return *std::move(file);
  const PxResultCode code = RefusalCode(file.error());
  return PxErrno == kErrnoNoFile ? PXE_NOT_FOUND : code;
}

PxResult<File> PxCreateFile(std::string_view file_name, platform::IfExists if_exists, int mode) {
  platform::Result<File> file = File::Create(file_name, if_exists, ShareOf(mode));
  if (file.ok()) return *std::move(file);
  const PxResultCode code = RefusalCode(file.error());
  return PxErrno == kErrnoDiskFull ? PXE_DISK_FULL : code;
}

PxResult<OpenedFile> OpenAsPermitted(std::string_view file_name, int mode) {
  PxResult<File> file = PxOpenFile(file_name, mode);
  if (file.code() == PXE_ACCESS_DENIED) {
    mode |= kPxReadOnly;
    file = PxOpenFile(file_name, mode);
  }
  if (!file.ok()) return file.code();
  return OpenedFile{.file = std::move(*file), .read_only = (mode & kPxReadOnly) != 0};
}

PxResult<size_t> ReadUpTo(const File& file, uint64_t offset, ByteSpan bytes) {
  const platform::Result<size_t> count = file.ReadAt(offset, bytes);
  PX_TRY(CodeOf(count));
  return *count;
}

PxResultCode PxReadAt(const File& file, uint64_t offset, ByteSpan bytes, PxResultCode if_short) {
  PX_TRY_ASSIGN(const size_t count, ReadUpTo(file, offset, bytes));
  if (count == bytes.size()) return PXE_OK;
  PxErrno = kErrnoNone;
  return if_short;
}

PxResultCode PxWriteAt(File& file, uint64_t offset, ByteView bytes) {
  return CodeOf(file.WriteAt(offset, bytes));
}

PxResult<uint64_t> FileSize(const File& file) {
  const platform::Result<uint64_t> size = file.Size();
  PX_TRY(CodeOf(size));
  return *size;
}

PxResultCode PxCommitFile(File& file) { return CodeOf(file.Sync()); }

PxResultCode PxCloseFile(File& file) { return CodeOf(file.Close()); }

PxResultCode PxMoveFile(File& from, File& to) { return CodeOf(to.ReplaceWith(from)); }

void PxDeleteFile(std::string_view file_name) { platform::DeleteFile(file_name).IgnoreError(); }

bool PxFileExists(std::string_view file_name) { return platform::GetFileInfo(file_name).ok(); }

uint32_t PxFileTimestamp(const File& file) {
  const platform::FileTime stamp = file.ModifiedTime().value_or({});
  return uint32_t{stamp.time} << 16 | stamp.date;
}

uint16_t PxDosCodePage() { return static_cast<uint16_t>(platform::SystemCodePage()); }

UnfinishedFile::~UnfinishedFile() {
  if (file_.is_open()) file_.Delete().IgnoreError();
}

}  // namespace qx::paradox
