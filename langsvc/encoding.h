// The kinds of bytes in LMBCS text, and the kinds of charsets.

#pragma once

#include <cstdint>
#include <string_view>

#include "platform/lmbcs.h"
#include "quarrix/langsvc.h"

namespace qx::langsvc {

using platform::IsDoubleByteGroup;
using platform::kGroupControls;
using platform::kGroupCp850;
using platform::kGroupCp932;

inline constexpr uint8_t kGroupKs = 0x11;
inline constexpr uint8_t kGroupBig5 = 0x12;
inline constexpr uint8_t kGroupKeyFunctions = 0x18;

inline constexpr uint8_t kFirstAscii = 0x20;
inline constexpr uint8_t kFirstHighByte = 0x80;
// A control is written as kGroupControls and its code plus this.
inline constexpr uint8_t kControlOffset = 0x20;

// The half-width katakana of group 0x10 that join with a following mark, and those marks.
inline constexpr uint32_t kFirstJoiningKatakana = 0x1010A6;
inline constexpr uint32_t kLastJoiningKatakana = 0x1010DD;
inline constexpr uint32_t kVoicedMark = 0x1010DE;
inline constexpr uint32_t kSemiVoicedMark = 0x1010DF;

constexpr uint32_t JoinedKatakanaCode(uint32_t katakana, uint32_t mark) {
  return katakana << 8 | (mark & 0xFF);
}

// The code by which contraction and compose tables know two characters.
constexpr uint32_t PairCode(uint32_t first, uint32_t second) {
  if (second < kFirstHighByte) return first << 8 | second;
  return first << 16 | (second > 0xFFFF ? second >> 8 : second);
}

constexpr bool IsGroupByte(uint8_t byte) { return byte != 0 && byte < kFirstAscii; }
constexpr bool IsAsciiByte(uint8_t byte) { return byte >= kFirstAscii && byte < kFirstHighByte; }
constexpr bool IsHighByte(uint8_t byte) { return byte >= kFirstHighByte; }

// The bytes as one big-endian number.
template <typename Number = uint32_t>
constexpr Number Packed(std::string_view bytes) {
  Number number = 0;
  for (const uint8_t byte : bytes) number = number << 8 | byte;
  return number;
}

constexpr bool IsLmbcs(CharsetId charset) {
  return charset == CHARSET_LMBCS || charset == CHARSET_LMBCS12;
}

constexpr bool IsUnicode(CharsetId charset) {
  return charset >= CHARSET_UNICODE && charset <= CHARSET_LAST_UNICODE;
}

inline constexpr size_t kUnitSize = 2;  // Of Unicode text, whose units are little-endian.

constexpr size_t TerminatorSize(CharsetId charset) { return IsUnicode(charset) ? kUnitSize : 1; }

// The LMBCS group of a native double-byte charset; 0 for every other charset.
constexpr uint8_t DoubleByteGroupOf(CharsetId charset) {
  switch (charset) {
    case CHARSET_CP932:
    case CHARSET_MAC_SCRIPT1:
      return kGroupCp932;
    case CHARSET_KS:
      return kGroupKs;
    case CHARSET_BIG5:
      return kGroupBig5;
    default:
      return 0;
  }
}

}  // namespace qx::langsvc
