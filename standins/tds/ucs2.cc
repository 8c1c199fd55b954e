#include "standins/tds/ucs2.h"

#include "platform/utf8.h"

namespace qx::tds {
namespace {

constexpr char32_t kLastIso1 = 0xFF;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kFirstLowSurrogate = 0xDC00;
constexpr char32_t kLastSurrogate = 0xDFFF;
constexpr char32_t kFirstSupplementary = 0x10000;
constexpr int kSurrogateBits = 10;

char32_t UnitAt(ByteView bytes, size_t index) { return ReadLe<uint16_t>(bytes, 2 * index); }

}  // namespace

void AppendUcs2(Bytes& bytes, std::string_view iso_1) {
  size_t at = bytes.size();
  bytes.resize(at + 2 * iso_1.size());
  for (const char c : iso_1) {
    bytes[at++] = static_cast<std::byte>(c);
    bytes[at++] = std::byte{0};
  }
}

std::optional<std::string> Iso1FromUcs2(ByteView ucs2) {
  if (ucs2.size() % 2 != 0) return std::nullopt;
  std::string text(ucs2.size() / 2, '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t unit = UnitAt(ucs2, i);
    if (unit > kLastIso1) return std::nullopt;
    text[i] = static_cast<char>(unit);
  }
  return text;
}

std::optional<std::string> Utf8FromUtf16(ByteView utf16) {
  if (utf16.size() % 2 != 0) return std::nullopt;
  const size_t units = utf16.size() / 2;
  std::string text;
  for (size_t i = 0; i < units; ++i) {
    char32_t unit = UnitAt(utf16, i);
    if (unit >= kFirstSurrogate && unit <= kLastSurrogate) {
      const char32_t low = i + 1 < units ? UnitAt(utf16, i + 1) : 0;
      const bool is_pair =
          unit < kFirstLowSurrogate && low >= kFirstLowSurrogate && low <= kLastSurrogate;
      if (!is_pair) return std::nullopt;
      unit = kFirstSupplementary + ((unit - kFirstSurrogate) << kSurrogateBits) +
             (low - kFirstLowSurrogate);
      ++i;
    }
    platform::AppendUtf8(text, unit);
  }
  return text;
}

}  // namespace qx::tds
