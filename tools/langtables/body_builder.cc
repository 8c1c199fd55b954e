/*
 * Lays out a table body as bytes: a header, then sections that each have a header of their own and
 * their data. Every public method that adds a section starts it through AddSection, which zeroes
 * the header and sets the common fields, then appends entries and returns the builder for the next
 * call. The sections wait as separate byte strings in sections_, and Build joins them and writes
 * the distance from each to the next. The order of the calls is therefore the order in the body.
 */
#include "tools/langtables/body_builder.h"

#include <algorithm>
#include <stdexcept>

namespace qx::langsvc {
namespace {

// Codes further apart than this go into separate ranges.
constexpr uint32_t kWidestGap = 0x100;

// The zeros go in front of the value, so a two-byte value in a field of three becomes one zero and
// then the two bytes. The size is checked first because the subtraction is unsigned.
void AppendPadded(Bytes& bytes, const Bytes& value, size_t size) {
  if (value.size() > size) throw std::length_error("an entry or key is too long for its section");
  bytes.resize(bytes.size() + size - value.size());
  Append(bytes, value);
}

// Text is padded behind, the opposite of AppendPadded: the field is added as zeros and the text is
// copied to its front.
void AppendText(Bytes& bytes, std::string_view text, size_t size) {
  bytes.resize(bytes.size() + size);
  WriteText(bytes, {bytes.size() - size, size}, text);
}

// Relies on the map for ascending codes. A gap of exactly kWidestGap still joins: 0x20 and 0x120
// share a range, while 0x20 and 0x121 get one each. Without entries there is no cluster, and
// Ranges adds no section.
std::vector<CodeRange> Clusters(const Entries& entries) {
  std::vector<CodeRange> clusters;
  for (const auto& [code, entry] : entries) {
    if (clusters.empty() || code - clusters.back().last > kWidestGap) clusters.push_back({code});
    clusters.back().last = code;
  }
  return clusters;
}

}  // namespace

uint16_t Checked16(size_t value) {
  if (value > UINT16_MAX) throw std::length_error("an offset or count needs more than 16 bits");
  return static_cast<uint16_t>(value);
}

// A text as long as the field is refused too, so at least one zero byte always follows it. The
// field must already lie inside `bytes`, which does not grow here.
void WriteText(Bytes& bytes, TextField field, std::string_view text) {
  if (text.size() >= field.size) throw std::length_error("too long: " + std::string(text));
  std::ranges::copy(AsBytes(text), bytes.data() + field.offset);
}

BodyBuilder& BodyBuilder::Ranges(Format format, const Entries& entries) {
  for (const CodeRange& codes : Clusters(entries)) {
    Bytes& bytes = AddCovering(SECTION_RANGE, format, codes, section::kRangeHeaderSize);
    for (uint32_t code = codes.first; code <= codes.last; ++code) {
      AppendPadded(bytes, entries.contains(code) ? entries.at(code) : Bytes(), SizeOf(format));
    }
  }
  return *this;
}

BodyBuilder& BodyBuilder::List(Format format, const Entries& entries, size_t key_width) {
  Bytes& bytes = AddList(format, entries.size(), key_width);
  for (const auto& [code, entry] : entries) {
    Bytes key;
    // Keys are big-endian, unlike the header fields. Leading zeros are dropped and padding
    // restores as many as the width asks for: 0x0641 is 06 41 at width 2 and 00 00 06 41 at width
    // 4. Code 0 becomes an empty key and so all zeros, and a code with more significant bytes than
    // the width throws.
    AppendBe<uint32_t>(key, code);
    key.erase(key.begin(), std::ranges::find_if(key, [](std::byte b) { return b != std::byte{}; }));
    AppendPadded(bytes, key, key_width);
    AppendPadded(bytes, entry, SizeOf(format));
  }
  return *this;
}

BodyBuilder& BodyBuilder::TextList(size_t key_width, Format format,
                                   const std::map<std::string, std::string>& texts) {
  Bytes& bytes = AddList(format, texts.size(), key_width);
  for (const auto& [key, text] : texts) {
    AppendText(bytes, key, key_width);
    AppendText(bytes, text, SizeOf(format));
  }
  return *this;
}

BodyBuilder& BodyBuilder::Constant(CodeRange codes, Format format, const Bytes& entry) {
  Bytes& bytes = AddCovering(SECTION_CONSTANT, format, codes, section::kRangeHeaderSize);
  AppendPadded(bytes, entry, SizeOf(format));
  return *this;
}

BodyBuilder& BodyBuilder::Arithmetic(CodeRange codes, Operation operation, Format format,
                                     uint32_t operand) {
  Bytes& bytes = AddCovering(SECTION_ARITHMETIC, format, codes, section::kArithmeticHeaderSize);
  WriteLe<uint8_t>(bytes, section::kOperation, static_cast<uint8_t>(operation));
  // The operand is appended as four bytes, low byte first, and the resize leaves SizeOf(format) of
  // them.
  AppendLe<uint32_t>(bytes, operand);
  bytes.resize(section::kArithmeticHeaderSize + SizeOf(format));
  return *this;
}

Bytes BodyBuilder::Build() const {
  Bytes bytes(body::kHeaderSize);
  WriteLe<Format>(bytes, body::kOutputFormat, output_format_);
  WriteLe<uint8_t>(bytes, body::kNotFoundAction, static_cast<uint8_t>(not_found_action_));
  WriteLe<uint16_t>(bytes, body::kFirstSection, body::kHeaderSize);
  for (const Bytes& next : sections_) {
    const size_t start = bytes.size();
    Append(bytes, next);
    // Compares addresses, not contents, so two equal sections are still told apart. The last one
    // keeps the zero in its kNext field, and as its size is not checked here, a section above
    // 65535 bytes can only come last.
    if (&next != &sections_.back()) {
      WriteLe<uint16_t>(bytes, start + section::kNext, Checked16(next.size()));
    }
  }
  return bytes;
}

// The reference points into sections_ and holds only until another section is added, because the
// vector may move its elements.
Bytes& BodyBuilder::AddSection(SectionType type, Format format, size_t header_size) {
  Bytes& bytes = sections_.emplace_back(header_size);
  WriteLe<uint8_t>(bytes, section::kType, type);
  WriteLe<Format>(bytes, section::kEntryFormat, format);
  WriteLe<uint16_t>(bytes, section::kData, header_size);
  return bytes;
}

Bytes& BodyBuilder::AddCovering(SectionType type, Format format, CodeRange codes,
                                size_t header_size) {
  Bytes& bytes = AddSection(type, format, header_size);
  WriteLe<uint32_t>(bytes, section::kFirstCode, codes.first);
  WriteLe<uint32_t>(bytes, section::kLastCode, codes.last);
  return bytes;
}

Bytes& BodyBuilder::AddList(Format format, size_t count, size_t key_width) {
  Bytes& bytes = AddSection(SECTION_LIST, format, section::kListHeaderSize);
  WriteLe<uint16_t>(bytes, section::kRecordCount, Checked16(count));
  WriteLe<uint8_t>(bytes, section::kKeyWidth, key_width);
  WriteLe<uint8_t>(bytes, section::kRecordSize, key_width + SizeOf(format));
  return bytes;
}

}  // namespace qx::langsvc
