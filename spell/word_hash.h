// The one hash behind the cache, the frequent words, the affixes and the user dictionaries.

#pragma once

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

constexpr WordHash SpWordHash(std::string_view text) {
  WordHash hash;
  for (const char c : text) hash.Add(c);
  return hash;
}

}  // namespace qx::spell
