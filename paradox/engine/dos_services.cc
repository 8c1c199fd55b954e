/*
 * Turns DOS-style calls into calls on the platform layer and hands its codes back as plain
 * numbers, with results in reference parameters. Two codes are added here, for a buffer that is
 * too small and for an unknown variable. A search lives entirely in the caller's PxFindRecord,
 * whose state links one call to the next.
 */
#include "paradox/engine/dos_services.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "support/numbers/now.h"
#include "support/numbers/px_dates.h"

namespace qx::paradox {
namespace {

// Takes the way through text: the local time is written out as digits, and parsing these gives the
// days and their fraction.
double DateTimeValueOf(platform::FileTime stamp) {
  std::array<char, kTimeStampDigits> digits;
  WriteTimeStamp(platform::ToLocalTime(stamp), digits);
  return PdxParseDateTimeText({digits.data(), digits.size()}).value;
}

int16_t TakeMatch(const platform::Result<platform::DirectoryEntry>& match, PxFindRecord& record) {
  // Leaves the fields of the previous match in the record, so they mean something only after a 0.
  if (!match.ok()) return match.code();
  constexpr uint64_t kLargestSize = std::numeric_limits<uint32_t>::max();
  record.date_time = DateTimeValueOf(match->info.modified);
  // A size that does not fit in 32 bits is given as 4294967295 and not cut to its low bits.
  record.size = static_cast<uint32_t>(std::min(match->info.size, kLargestSize));
  record.attributes = match->info.attributes;
  record.name = match->name;
  return 0;
}

}  // namespace

int16_t PxOpenDosFile(std::string_view path, platform::Access access, platform::File& file) {
  const bool reads_only = access == platform::Access::kRead;
  const auto share = reads_only ? platform::Share::kDenyNone : platform::Share::kDenyWrite;
  platform::Result<platform::File> opened = platform::File::Open(path, access, share);
  // Read before the next line moves the result away. That line assigns even on failure, so `file`
  // does not keep what it held before.
  const int16_t code = opened.code();
  file = std::move(opened).value_or({});
  return code;
}

int16_t PxCloseDosFile(platform::File& file) { return file.Close().code(); }

int16_t PxDeleteDosFile(std::string_view path) { return platform::DeleteFile(path).code(); }

int16_t PxReadDosFile(platform::File& file, ByteSpan buffer, size_t& count_read) {
  const platform::Result<size_t> count = file.Read(buffer);
  count_read = count.value_or(0);
  return count.code();
}

int16_t PxSeekDosFile(platform::File& file, int32_t offset, platform::SeekOrigin origin) {
  return file.Seek(offset, origin).code();
}

int16_t PxLockRegion(platform::File& file, uint32_t offset, uint32_t length) {
  return file.Lock(offset, length).code();
}

int16_t PxUnlockRegion(platform::File& file, uint32_t offset, uint32_t length) {
  return file.Unlock(offset, length).code();
}

int16_t PxGetCurrentDrive(int& drive) {
  drive = platform::CurrentDrive();
  return 0;
}

int16_t PxGetCurrentDir(int drive, std::span<char> buffer) {
  if (buffer.size() < kDosDirectoryBufferSize) return kDosBufferTooSmall;
  const platform::Result<std::string> full_path = platform::CurrentDirectory(drive);
  if (!full_path.ok()) return full_path.code();

  constexpr std::string_view kRoot = "C:\\";
  // Only the length of kRoot matters, so any drive letter will do: "D:\DATA\PX" gives "DATA\PX",
  // and a root directory gives empty text.
  const std::string_view directory = std::string_view(*full_path).substr(kRoot.size());
  // Equal length is too long as well, because the zero byte needs a place: 64 bytes hold 63
  // characters.
  if (directory.size() >= buffer.size()) return kDosBufferTooSmall;
  *std::ranges::copy(directory, buffer.begin()).out = '\0';
  return 0;
}

int16_t PxGetEnvVar(std::string_view name, const char*& value) {
  value = platform::GetEnvironment(name, platform::NameMatch::kIgnoreCase);
  return value != nullptr ? 0 : kDosNoSuchVariable;
}

int16_t PxFindFirstFile(std::string_view pattern, uint8_t attribute_mask, PxFindRecord& record) {
  return TakeMatch(platform::FindFirst(pattern, attribute_mask, record.state), record);
}

int16_t PxFindNextFile(PxFindRecord& record) {
  // Goes on from the state that PxFindFirstFile left, so it needs that same record.
  return TakeMatch(platform::FindNext(record.state), record);
}

int16_t PxEndFindFile(PxFindRecord& record) {
  record.state = {};
  return 0;
}

}  // namespace qx::paradox
