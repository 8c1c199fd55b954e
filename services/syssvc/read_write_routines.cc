// Reading and writing files as bytes, as DOS text and by lines.

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "services/common/file_open.h"
#include "services/syssvc/routines.h"

namespace qx::syssvc {
namespace {

using platform::DosError;
using platform::File;
using platform::Result;
using platform::SeekOrigin;
using platform::Status;
using platform::WriteResult;
using services::FileOf;
using services::HasFlag;

constexpr char kEndOfText = 0x1A;  // Ctrl-Z

Result<size_t> ReadChars(File& file, std::span<char> buffer) {
  return file.Read(std::as_writable_bytes(buffer));
}

// Nothing at the end of the file.
Result<std::optional<char>> ReadChar(File& file) {
  char c = 0;
  const Result<size_t> count = ReadChars(file, {&c, 1});
  if (!count.ok()) return count.error();
  return *count == 1 ? std::optional(c) : std::nullopt;
}

Status PutBack(File& file) { return file.Seek(-1, SeekOrigin::kCurrent).error(); }

// A CR at the very end of the buffer may be the first half of a line end.
Status ResolveLastCr(File& file, char& last) {
  const Result<std::optional<char>> next = ReadChar(file);
  if (!next.ok() || !*next) return next.error();
  if (*next != '\n') return PutBack(file);
  last = '\n';
  return platform::kOk;
}

Status ReadText(File& file, std::span<char> buffer, size_t& delivered) {
  while (delivered < buffer.size()) {
    const std::span<char> room = buffer.subspan(delivered);
    const Result<size_t> count = ReadChars(file, room);
    if (!count.ok() || *count == 0) return count.error();
    for (const char c : room.first(*count)) {
      if (c == kEndOfText) return file.Seek(0, SeekOrigin::kEnd).error();
      if (c == '\n' && delivered > 0 && buffer[delivered - 1] == '\r') --delivered;
      buffer[delivered++] = c;
    }
  }
  const bool ends_in_cr = !buffer.empty() && buffer.back() == '\r';
  return ends_in_cr ? ResolveLastCr(file, buffer.back()) : platform::kOk;
}

Status Read(SvcFileHandle handle, std::span<char> buffer, size_t& delivered) {
  const bool is_text = HasFlag(handle, FILE_IS_TEXT);
  if (is_text && !HasFlag(handle, FILE_IS_DEVICE))
    return ReadText(FileOf(handle), buffer, delivered);
  const Result<size_t> count = ReadChars(FileOf(handle), buffer);
  const std::string_view data(buffer.data(), count.value_or(0));
  delivered = is_text ? std::min(data.find(kEndOfText), data.size()) : data.size();
  return count.error();
}

// A full buffer ends the call before anything more is read, even if the line end comes next: the
// next call then reads an empty line.
int16_t ReadLine(File& file, std::span<char> buffer) {
  for (size_t stored = 0;;) {
    if (stored + 1 == buffer.size()) return SVC_LINE_GOES_ON;
    const Result<std::optional<char>> next = ReadChar(file);
    if (!next.ok()) return next.code();
    const char c = next->value_or(kEndOfText);
    if (c == '\r') continue;
    if (c == kEndOfText && stored == 0) return SVC_END;

    if (c == kEndOfText || c == '\n') {
      buffer[stored] = '\0';
      return 0;
    }
    buffer[stored++] = c;
    buffer[stored] = '\0';
  }
}

// The count is of the caller's characters, in which a line end is one.
WriteResult WriteText(File& file, std::string_view text) {
  std::string expanded;
  for (const char c : text) {
    if (c == '\n') expanded += '\r';
    expanded += c;
  }
  const WriteResult written = file.Write(expanded);
  if (written.ok()) return {DosError::kNone, text.size()};

  size_t consumed = 0;
  for (size_t bytes = 0; consumed < text.size(); ++consumed) {
    bytes += text[consumed] == '\n' ? 2 : 1;
    if (bytes > written.count()) break;
  }
  return {written.error(), consumed};
}

Status CutAtPosition(File& file) {
  const Result<uint64_t> position = file.Tell();
  return position.ok() ? file.Truncate(*position) : position.error();
}

WriteResult Write(SvcFileHandle handle, std::string_view data, bool as_text) {
  File& file = FileOf(handle);
  if (HasFlag(handle, FILE_IS_APPENDING)) {
    const Result<uint64_t> end = file.Seek(0, SeekOrigin::kEnd);
    if (!end.ok()) return {end.error(), 0};
  }
  if (as_text) return WriteText(file, data);
  if (data.empty() && !file.is_device()) return {CutAtPosition(file).error(), 0};
  return file.Write(data);
}

}  // namespace

int16_t SvcFileRead(SvcFileHandle file, void* buffer, uint16_t count, uint16_t* read) {
  size_t delivered = 0;
  const int16_t result = GuardDos([&] {
    return Read(file, {static_cast<char*>(buffer), count}, delivered).code();
  });
  *read = static_cast<uint16_t>(delivered);
  return result;
}

int16_t SvcFileWrite(SvcFileHandle file, const void* buffer, uint16_t count, uint16_t* written) {
  *written = 0;
  return GuardDos([&] {
    const std::string_view data(static_cast<const char*>(buffer), count);
    const WriteResult result = Write(file, data, HasFlag(file, FILE_IS_TEXT));
    *written = static_cast<uint16_t>(result.count());
    // The short count tells of a full disk; a write of nothing has no count to tell it by.
    return result.error() == DosError::kDiskFull && count > 0 ? int16_t{0} : result.code();
  });
}

int16_t SvcFileReadLine(SvcFileHandle file, char* buffer, uint16_t size) {
  if (size == 0) return Status(DosError::kInvalidParameter).code();
  if (size == 1) {
    *buffer = '\0';
    return 0;
  }
  return GuardDos([&] { return ReadLine(FileOf(file), {buffer, size}); });
}

int16_t SvcFileWriteString(SvcFileHandle file, const char* text) {
  return GuardDos([&] { return Write(file, text, /*as_text=*/true).code(); });
}

}  // namespace qx::syssvc
