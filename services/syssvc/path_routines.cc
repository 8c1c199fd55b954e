// What is done by name: building paths, drives and directories, deleting, and file times.

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/ascii.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "services/common/paths.h"
#include "services/syssvc/routines.h"
#include "support/numbers/now.h"

namespace qx::syssvc {
namespace {

using platform::File;
using platform::FileTime;
using platform::Result;
using platform::Status;

constexpr int16_t kInvalidData = 13;

std::string RootOfDrive(int drive) {
  if (drive == platform::kCurrentDrive) return "\\";
  return platform::DriveLetter(drive) + std::string(":\\");
}

// Stores `text` with a NUL, if both fit.
bool Deliver(std::string_view text, std::span<char> buffer) {
  if (text.size() >= buffer.size()) return false;
  buffer[text.copy(buffer.data(), text.size())] = '\0';
  return true;
}

Result<File> OpenForTime(const char* path) {
  return File::Open(path, platform::Access::kReadWrite, platform::Share::kCompatibility);
}

std::optional<FileTime> ParseFileTime(const char* time_stamp) {
  const std::string_view digits(time_stamp, kDateDigits + kTimeDigits);
  if (!std::ranges::all_of(digits, IsAsciiDigit)) return std::nullopt;
  const CivilDate date = ReadDateDigits(digits);
  const ClockTime time = ReadTimeDigits(digits.substr(kDateDigits));
  const bool is_in_range =
      date.year >= platform::kFirstFileYear && date.year <= platform::kLastFileYear;
  if (!is_in_range || !IsValidDate(date) || !IsValidTime(time)) return std::nullopt;
  return platform::ToFileTime(
      {date.year, date.month, date.day, time.hour, time.minute, time.second});
}

Status SetWritableFileTime(const char* path, FileTime time) {
  Result<File> file = OpenForTime(path);
  if (!file.ok()) return file.error();
  const Status set = file->SetModifiedTime(time);
  return set.ok() ? file->Close() : set;
}

Status SetFileTime(const char* path, FileTime time) {
  const Result<platform::FileInfo> info = platform::GetFileInfo(path);
  if (!info.ok()) return info.error();
  if (!info->is_read_only()) return SetWritableFileTime(path, time);

  if (const Status cleared = platform::SetReadOnly(path, false); !cleared.ok()) return cleared;
  const Status set = SetWritableFileTime(path, time);
  const Status restored = platform::SetReadOnly(path, true);
  return set.ok() ? restored : set;
}

}  // namespace

uint16_t SvcFileNameOffset(const char* path) {
  return static_cast<uint16_t>(services::FileNameOffset(path));
}

uint16_t SvcBuildPath(const char* directory, const char* name, uint16_t levels, char* buffer,
                      uint16_t size) {
  const auto build = [&]() -> uint16_t {
    const std::string_view last = name != nullptr ? name : "";
    const std::optional<std::string> path = directory != nullptr
                                                ? services::BuildPath(directory, last, levels)
                                                : RootOfDrive(levels).append(last);
    return path && Deliver(*path, {buffer, size}) ? static_cast<uint16_t>(path->size()) : 0;
  };
  return Guard(build, 0, 0);
}

uint16_t SvcBuildSiblingPath(const char* path, const char* name, char* buffer, uint16_t size) {
  return SvcBuildPath(path, name, 1, buffer, size);
}

int16_t SvcGetDrive(uint16_t* drive) {
  return GuardDos([&] {
    *drive = static_cast<uint16_t>(platform::CurrentDrive());
    return platform::kOk.code();
  });
}

int16_t SvcSelectDrive(uint16_t drive) {
  return GuardDos(
      [&] { return platform::SelectDrive(drive).ok() ? int16_t{0} : SVC_DRIVE_NOT_SELECTED; });
}

int16_t SvcGetDirectory(uint16_t drive, char* buffer, uint16_t* size) {
  return GuardDos([&]() -> int16_t {
    const Result<std::string> directory = platform::CurrentDirectory(drive);
    if (!directory.ok()) return directory.code();
    const std::string below_root = directory->substr(directory->find('\\') + 1);
    if (!Deliver(below_root, {buffer, *size})) return SVC_BUFFER_TOO_SMALL;
    *size = static_cast<uint16_t>(below_root.size() + 1);
    return 0;
  });
}

int16_t SvcChangeDirectory(const char* path) {
  return GuardDos([&] { return platform::ChangeDirectory(path).code(); });
}

int16_t SvcDeleteFile(const char* path) {
  return GuardDos([&] { return platform::DeleteFile(path).code(); });
}

int16_t SvcFileGetTime(const char* path, char* time_stamp) {
  return GuardDos([&] {
    const Result<File> file = OpenForTime(path);
    if (!file.ok()) return file.code();
    const Result<FileTime> time = file->ModifiedTime();
    if (time.ok()) WriteTimeStamp(platform::ToLocalTime(*time), TimeStampAt(time_stamp));
    return time.code();
  });
}

int16_t SvcFileSetTime(const char* path, const char* time_stamp) {
  const std::optional<FileTime> time = ParseFileTime(time_stamp);
  if (!time) return kInvalidData;
  return GuardDos([&] { return SetFileTime(path, *time).code(); });
}

}  // namespace qx::syssvc
