// The DOS calls that the Paradox driver makes for itself, to look for tables and its message file.
// They map nothing: each answers 0 or the DOS error number. A closed file gives 6.

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/search.h"

namespace qx::paradox {

// A reader denies other users nothing; a writer denies them writing. `file` is closed on failure.
int16_t PxOpenDosFile(std::string_view path, platform::Access access, platform::File& file);
int16_t PxCloseDosFile(platform::File& file);
int16_t PxDeleteDosFile(std::string_view path);
int16_t PxReadDosFile(platform::File& file, ByteSpan buffer, size_t& count_read);
int16_t PxSeekDosFile(platform::File& file, int32_t offset, platform::SeekOrigin origin);

// A range that is locked already gives 33.
int16_t PxLockRegion(platform::File& file, uint32_t offset, uint32_t length);
int16_t PxUnlockRegion(platform::File& file, uint32_t offset, uint32_t length);

// Drives are numbered from 1 for A.
int16_t PxGetCurrentDrive(int& drive);

constexpr int16_t kDosBufferTooSmall = 13;
constexpr size_t kDosDirectoryBufferSize = 64;

// The current directory of `drive` (0 for the current one), zero-terminated, without the drive and
// the leading backslash. The buffer must have at least kDosDirectoryBufferSize bytes.
int16_t PxGetCurrentDir(int drive, std::span<char> buffer);

constexpr int16_t kDosNoSuchVariable = 203;

// The name may be in either case. The value stays valid for the life of the process.
int16_t PxGetEnvVar(std::string_view name, const char*& value);

struct PxFindRecord {
  platform::SearchState state = {};
  double date_time = 0;  // Of the last write: days since 1899-12-30, and their fraction.
  uint32_t size = 0;
  uint16_t attributes = 0;
  std::string name;
};

// No further match gives 18, a missing directory 3.
int16_t PxFindFirstFile(std::string_view pattern, uint8_t attribute_mask, PxFindRecord& record);
int16_t PxFindNextFile(PxFindRecord& record);

// A search holds nothing that needs releasing, so it may also be simply abandoned.
int16_t PxEndFindFile(PxFindRecord& record);

}  // namespace qx::paradox
