// The characters of LMBCS, under the codes by which LANGSVC's tables know them, and what Unicode
// says about each.

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/bytes.h"
#include "platform/lmbcs.h"

namespace qx::langsvc {

struct UnicodeFacts {
  char32_t point;
  const char* category;
  char32_t upper;  // The character itself when it has no single character as its capital.
  char32_t lower;
  const char32_t* decomposed;  // NFD.
  char32_t width_twin;         // The ordinary form of a full-width or half-width variant, else 0.
  bool is_ideograph;

  bool IsIn(std::string_view category_prefix) const {
    return std::string_view(category).starts_with(category_prefix);
  }
};

// Throws for a character that has no code in LMBCS.
const UnicodeFacts& FactsOf(char32_t point);

// One code and its character. A character may have several codes.
struct CodedCharacter {
  uint32_t code;
  uint8_t group;
  char32_t point;

  bool IsDoubleByte() const;
};

// ASCII and the 8-bit groups, in the order of their codes.
const std::vector<CodedCharacter>& EightBitCharacters();
// Those, and then group 0x10.
const std::vector<CodedCharacter>& AllCharacters();

uint32_t CodeOf(platform::LmbcsCode code);
uint32_t PreferredCode(char32_t point);
std::optional<uint32_t> CodeInGroup(char32_t point, uint8_t group);

// A code's nonzero bytes are the character with its group byte, which is how entries hold it.
Bytes Spelling(uint32_t code);

struct CodeRange {
  uint32_t first;
  uint32_t last;
};

constexpr CodeRange SingleByteCodes(uint8_t double_byte_group) {
  const uint32_t group_and_marker = double_byte_group << 16 | double_byte_group << 8;
  return {group_and_marker | 0x20, group_and_marker | 0xFF};
}

constexpr CodeRange DoubleByteCodes(uint8_t group) {
  const uint32_t prefix = group << 16;
  return {prefix | 0x8100, prefix | 0xFFFF};
}

inline constexpr CodeRange kAsciiCodes = {0x20, 0x7F};
inline constexpr CodeRange kJoinedKatakanaCodes = {0x1010A6DE, 0x1010DDDF};

}  // namespace qx::langsvc
