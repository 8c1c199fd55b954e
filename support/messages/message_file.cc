#include "support/messages/message_file.h"

#include <algorithm>

#include "platform/bytes.h"
#include "platform/file.h"

namespace qx {
namespace {

// Two offsets and a length byte reach no further than this.
constexpr size_t kLargestFile = message_format::kStartAreaOffset + 2 * 0xFFFF + 0x100;

std::optional<std::string> ReadContents(std::string_view path) {
  using platform::File;
  platform::Result<File> file =
      File::Open(path, platform::Access::kRead, platform::Share::kDenyNone);
  if (!file.ok()) return std::nullopt;
  std::string contents(std::min<uint64_t>(file->Size().value_or(0), kLargestFile), '\0');
  const platform::Result<size_t> count = file->Read(std::as_writable_bytes(std::span(contents)));
  if (!count.ok()) return std::nullopt;
  contents.resize(*count);
  return contents;
}

// A block or an area begins with the offsets of its texts. Their number is not stored, but the
// first text lies right behind them.
std::optional<ByteReader> ReaderAtText(std::string_view area, size_t number) {
  ByteReader reader(AsBytes(area));
  const size_t count = reader.Le<uint16_t>() / sizeof(uint16_t);
  if (number >= count) return std::nullopt;
  reader.Seek(number * sizeof(uint16_t));
  reader.Seek(reader.Le<uint16_t>());
  return reader;
}

std::optional<std::string_view> CountedText(std::string_view area, size_t number) {
  std::optional<ByteReader> reader = ReaderAtText(area, number);
  if (!reader) return std::nullopt;
  const std::string_view text = AsText(reader->Take(reader->Le<uint8_t>()));
  return reader->ok() ? std::optional(text) : std::nullopt;
}

}  // namespace

std::optional<MessageFile> MessageFile::Read(std::string_view path, MessageLayout layout) {
  std::optional<std::string> contents = ReadContents(path);
  if (!contents) return std::nullopt;
  ByteReader header(AsBytes(*contents));
  for (const uint16_t expected : message_format::kLeadingWords) {
    if (header.Le<uint16_t>() != expected) return std::nullopt;
  }
  if (header.Le<uint16_t>() != static_cast<uint16_t>(layout)) return std::nullopt;
  const size_t first_size = header.Le<uint16_t>();
  if (!header.ok()) return std::nullopt;
  return MessageFile(std::move(*contents), first_size);
}

std::optional<std::string_view> MessageFile::Block() const {
  const std::string_view rest = From(message_format::kBlockOffset);
  if (rest.size() < first_size_) return std::nullopt;
  return rest.substr(0, first_size_);
}

std::optional<std::string_view> MessageFile::StartText(size_t number) const {
  return CountedText(From(message_format::kStartAreaOffset), number);
}

std::optional<std::string_view> MessageFile::StatusText(size_t number) const {
  return CountedText(From(message_format::kStartAreaOffset + first_size_), number);
}

std::string_view MessageFile::From(size_t offset) const {
  return std::string_view(contents_).substr(std::min(offset, contents_.size()));
}

std::optional<std::string_view> BlockText(std::string_view block, size_t number) {
  std::optional<ByteReader> reader = ReaderAtText(block, number);
  if (!reader) return std::nullopt;
  const std::string_view text = reader->TakeText();
  return reader->ok() ? std::optional(text) : std::nullopt;
}

}  // namespace qx
