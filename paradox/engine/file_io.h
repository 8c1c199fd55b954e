// The file calls that the whole engine uses. They answer engine codes and leave the cause of a
// failure in PxErrno.

#pragma once

#include <cstdint>
#include <string_view>

#include "paradox/engine/result.h"
#include "platform/bytes.h"
#include "platform/file.h"

namespace qx::paradox {

using platform::File;

int16_t PxMapDosError(platform::DosError error);

// PXE_OK, or PXE_DOS_ERROR with its cause.
PxResultCode CodeOf(const platform::Status& status);

// `mode` is made of kPxShared and kPxReadOnly. A refusal by another user's share mode is
// PXE_ACCESS_DENIED.
PxResult<File> PxOpenFile(std::string_view file_name, int mode);
PxResult<File> PxCreateFile(std::string_view file_name, platform::IfExists if_exists, int mode);

struct OpenedFile {
  File file;
  bool read_only = false;
};

// Opens with `mode` or, if that is denied, for reading only.
PxResult<OpenedFile> OpenAsPermitted(std::string_view file_name, int mode);

// Reads until `bytes` is full or the file ends, and gives the count.
PxResult<size_t> ReadUpTo(const File& file, uint64_t offset, ByteSpan bytes);

// Fills `bytes`, or answers `if_short` because the file ends first.
PxResultCode PxReadAt(const File& file, uint64_t offset, ByteSpan bytes,
                      PxResultCode if_short = PXE_DOS_ERROR);

PxResultCode PxWriteAt(File& file, uint64_t offset, ByteView bytes);
PxResult<uint64_t> FileSize(const File& file);
PxResultCode PxCommitFile(File& file);
PxResultCode PxCloseFile(File& file);

// Commits `from` and renames it over `to` in one step. Both are held open exclusively.
PxResultCode PxMoveFile(File& from, File& to);

// A failure is ignored.
void PxDeleteFile(std::string_view file_name);

bool PxFileExists(std::string_view file_name);

// The DOS date in the low word and the time in the high word; 0 if they cannot be had.
uint32_t PxFileTimestamp(const File& file);

uint16_t PxDosCodePage();

// A new file that is deleted again unless it gets finished.
class UnfinishedFile {
 public:
  explicit UnfinishedFile(File file) : file_(std::move(file)) {}
  UnfinishedFile(const UnfinishedFile&) = delete;
  UnfinishedFile& operator=(const UnfinishedFile&) = delete;
  ~UnfinishedFile();

  File& file() { return file_; }

  // Closes the file and lets it stay.
  PxResultCode Finish() { return PxCloseFile(file_); }

 private:
  File file_;
};

}  // namespace qx::paradox
