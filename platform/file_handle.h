// Numbers for open files, for the interfaces that pass a file as a 16-bit DOS handle.
// Code that can hold a File does not need them.
#pragma once

#include <cstdint>

#include "platform/file.h"
#include "platform/result.h"

namespace qx::platform {

// Always below 0x8000. The number of a closed file is not given out again for a long time.
using FileHandle = uint16_t;

// These are always open. Closing one succeeds and does nothing.
inline constexpr FileHandle kStandardInput = 0;
inline constexpr FileHandle kStandardOutput = 1;
inline constexpr FileHandle kStandardError = 2;

// Keeps `file` open until CloseFileHandle. Gives kTooManyFiles when no number is left.
Result<FileHandle> MakeFileHandle(File file);

// The file behind a handle, valid until the handle is closed. For a bad handle this is a closed
// file, so that `FileOf(handle).Read(buffer)` gives kInvalidHandle.
File& FileOf(FileHandle handle);

Status CloseFileHandle(FileHandle handle);

}  // namespace qx::platform
