// The one hash behind the cache, the frequent words, the affixes and the user dictionaries.

#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "spell/characters.h"

namespace qx::spell {

// Both values have 15 bits.
struct WordHash {
  static constexpr uint32_t kModulus = 32749;

  uint16_t remainder = 0;  // Of the text read as a number in base 256.
  uint16_t mixed = 0;      // The exclusive or of the remainders of all its beginnings.

  // Extends the hashed text by one character.
  constexpr void Add(char c) {
    remainder = (uint32_t{remainder} << 8 | Byte(c)) % kModulus;
    mixed ^= remainder;
  }

  constexpr uint8_t low_byte() const { return static_cast<uint8_t>(remainder); }
  constexpr uint8_t high_byte() const { return remainder >> 8; }
};

// Two letters at a time: the remainder after both follows from the one before them, so the two
// remainders need not wait for each other.
constexpr WordHash SpWordHash(std::string_view text) {
  WordHash hash;
  size_t i = 0;
  for (; i + 1 < text.size(); i += 2) {
    const uint32_t before = hash.remainder;
    const uint32_t pair = uint32_t{Byte(text[i])} << 8 | Byte(text[i + 1]);
    const auto first = static_cast<uint16_t>((before << 8 | Byte(text[i])) % WordHash::kModulus);
    const auto second = static_cast<uint16_t>((before << 16 | pair) % WordHash::kModulus);
    hash.mixed ^= first ^ second;
    hash.remainder = second;
  }
  if (i < text.size()) hash.Add(text[i]);
  return hash;
}

}  // namespace qx::spell
