/*
 * Opens files by OPEN_* flags and packs the result into one number: the DOS handle in the low 16
 * bits and the FILE_IS_* bits above them. OpenWithSearch picks the path, SvcFileOpenCore opens or
 * creates the file there and truncates it if asked, and the small functions at the end take the
 * handle apart again.
 */
#include "services/common/file_open.h"

#include <optional>
#include <string>
#include <utility>

#include "platform/file_handle.h"
#include "services/common/paths.h"

namespace qx::services {
namespace {

using platform::Access;
using platform::DosError;
using platform::File;
using platform::FileHandle;
using platform::Result;
using platform::Share;

constexpr int kFlagsShift = 16;

// These casts need Access and Share to have the same values as the OPEN_* bits.
Access AccessOf(uint16_t flags) { return static_cast<Access>(flags & OPEN_ACCESS_MASK); }
Share ShareOf(uint16_t flags) { return static_cast<Share>(flags & OPEN_SHARING_MASK); }

Result<File> OpenOrCreate(const char* path, uint16_t flags) {
  const bool must_be_new = (flags & OPEN_EXCLUSIVE) != 0;
  Result<File> existing = File::Open(path, AccessOf(flags), ShareOf(flags));
  if (existing.ok() && must_be_new) return DosError::kFileExists;
  // A successful open leaves here as well, and so does any error but a missing file.
  if (existing.error() != DosError::kFileNotFound || (flags & OPEN_CREATE) == 0) return existing;

  // Somebody else may create the file at the same moment, and what they write must survive.
  const DosError error = File::Create(path, platform::IfExists::kFail, Share::kDenyNone).error();
  const bool lost_the_race = error == DosError::kFileExists && !must_be_new;
  if (error != DosError::kNone && !lost_the_race) return error;
  // The creation used Share::kDenyNone; this second open applies the caller's own access and
  // sharing.
  return File::Open(path, AccessOf(flags), ShareOf(flags));
}

Result<FileHandle> OpenDosHandle(const char* path, uint16_t flags) {
  if ((flags & OPEN_ACCESS_MASK) > OPEN_READ_WRITE) return DosError::kInvalidAccess;
  // Access value n becomes handle n, and no file is opened. This comes before the sharing check,
  // so a standard handle needs no sharing mode, while a path must come with one.
  if (path == nullptr) return static_cast<FileHandle>(flags & OPEN_ACCESS_MASK);
  if (ShareOf(flags) == Share::kCompatibility) return DosError::kInvalidAccess;
  Result<File> file = OpenOrCreate(path, flags);
  if (!file.ok()) return file.error();
  return platform::MakeFileHandle(*std::move(file));
}

uint32_t HandleFlags(const File& file, uint16_t open_flags) {
  uint32_t flags = FILE_IS_OPEN;
  if (AccessOf(open_flags) == Access::kRead) flags |= FILE_IS_READ_ONLY;
  if ((open_flags & OPEN_TEXT) != 0) flags |= FILE_IS_TEXT;
  if (file.is_device()) return flags | FILE_IS_DEVICE;
  if ((open_flags & OPEN_APPEND) != 0) flags |= FILE_IS_APPENDING;
  if (file.is_remote()) flags |= FILE_IS_REMOTE;
  return flags;
}

}  // namespace

Result<SvcFileHandle> SvcFileOpenCore(const char* path, uint16_t flags) {
  const Result<FileHandle> dos_handle = OpenDosHandle(path, flags);
  if (!dos_handle.ok()) return dos_handle.error();
  File& file = platform::FileOf(*dos_handle);
  const SvcFileHandle handle = HandleFlags(file, flags) << kFlagsShift | *dos_handle;

  // HasFlag is true if either bit is set, so for devices and read-only files the truncation is
  // silently skipped.
  if ((flags & OPEN_TRUNCATE) != 0 && !HasFlag(handle, FILE_IS_DEVICE | FILE_IS_READ_ONLY)) {
    if (const platform::Status truncated = file.Truncate(0); !truncated.ok()) {
      // The caller gets only the error and could not close the handle itself.
      CloseFile(handle).IgnoreError();
      return truncated.error();
    }
  }
  return handle;
}

Result<SvcFileHandle> OpenWithSearch(const char* name, uint16_t flags, const char* host_path) {
  if (name == nullptr || FileNameOffset(name) != 0) return SvcFileOpenCore(name, flags);

  const auto beside_host = host_path != nullptr ? BuildPath(host_path, name, 1) : std::nullopt;
  if (beside_host && beside_host->size() <= kMaxSearchedPath) {
    const Result<SvcFileHandle> handle = SvcFileOpenCore(beside_host->c_str(), flags);
    // Any failure beside the host, not just a missing file, leads to the search. With OPEN_CREATE
    // a missing file is created beside the host, and the search follows only if that fails.
    if (handle.ok()) return handle;
  }
  // If the search finds nothing, the bare name is tried and its outcome is reported.
  return SvcFileOpenCore(SvcSearchPathList(name).value_or(name).c_str(), flags);
}

File& FileOf(SvcFileHandle handle) { return platform::FileOf(static_cast<FileHandle>(handle)); }

bool HasFlag(SvcFileHandle handle, uint16_t flag) { return (handle >> kFlagsShift & flag) != 0; }

platform::Status CloseFile(SvcFileHandle handle) {
  return platform::CloseFileHandle(static_cast<FileHandle>(handle));
}

}  // namespace qx::services
