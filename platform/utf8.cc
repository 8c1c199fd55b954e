/*
 * Converts between UTF-8 and characters with two tables indexed by the length in bytes, which both
 * directions share. TakeUtf8 reads the length from the leading one bits, gathers six bits from
 * each trail byte, and shortens the text only after all checks have passed. AppendUtf8 picks the
 * shortest form and writes the highest bits first.
 */
#include "platform/utf8.h"

#include <bit>
#include <cstdint>

namespace qx::platform {
namespace {

constexpr size_t kLongestForm = 4;
// By length in bytes: the lowest character that needs it, and the marks of its first byte.
constexpr char32_t kLowestOfLength[kLongestForm + 1] = {0, 0, 0x80, 0x800, 0x10000};
constexpr uint8_t kLeadMarks[kLongestForm + 1] = {0, 0, 0xC0, 0xE0, 0xF0};

constexpr uint8_t kTrailMark = 0x80;
constexpr uint8_t kTrailMask = 0x3F;
constexpr int kTrailBits = 6;

constexpr char32_t kLastCharacter = 0x10FFFF;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;

constexpr bool IsCharacter(char32_t c) {
  return c <= kLastCharacter && (c < kFirstSurrogate || c > kLastSurrogate);
}

}  // namespace

std::optional<char32_t> TakeUtf8(std::string_view& text) {
  if (text.empty()) return std::nullopt;
  const auto lead = static_cast<uint8_t>(text.front());
  const size_t length = std::countl_one(lead);
  if (length == 0) {
    text.remove_prefix(1);
    return lead;
  }
  // A length of 1 is a trail byte without a lead.
  if (length == 1 || length > kLongestForm || length > text.size()) return std::nullopt;

  // E2 82 AC gives 2, then 0x82, then 0x20AC.
  char32_t character = lead & ~kLeadMarks[length];
  for (const uint8_t trail : text.substr(1, length - 1)) {
    if ((trail & ~kTrailMask) != kTrailMark) return std::nullopt;
    character = character << kTrailBits | (trail & kTrailMask);
  }
  // C0 80 would give 0, which needs no second byte, and ED A0 80 the surrogate 0xD800; both are
  // refused.
  if (character < kLowestOfLength[length] || !IsCharacter(character)) return std::nullopt;
  text.remove_prefix(length);
  return character;
}

void AppendUtf8(std::string& text, char32_t character) {
  // Ends at 1 at the latest, whose lowest character is 0.
  size_t length = kLongestForm;
  while (character < kLowestOfLength[length]) --length;

  int shift = static_cast<int>(length - 1) * kTrailBits;
  text.push_back(static_cast<char>(kLeadMarks[length] | character >> shift));
  while (shift > 0) {
    shift -= kTrailBits;
    text.push_back(static_cast<char>(kTrailMark | (character >> shift & kTrailMask)));
  }
}

}  // namespace qx::platform
