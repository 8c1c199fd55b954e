// An entry of a word block, and what the reading of one entry leaves for the next.

#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "spell/capitals.h"
#include "spell/characters.h"
#include "spell/dictionary/format.h"

namespace qx::spell {

// Whether a letter stands three times in a row, as only some compounds write it.
constexpr bool HasTripleLetter(std::string_view text) {
  for (size_t i = 2; i < text.size(); ++i) {
    if (text[i] == text[i - 1] && text[i] == text[i - 2]) return true;
  }
  return false;
}

// The letters and flag bytes of an entry; `letters` belongs to whoever filled it in.
struct DictEntry {
  const char* letters = nullptr;  // Lowered.
  Key key;
  uint32_t capital_mask = 0;
  uint8_t length = 0;
  CaseClass case_class = CaseClass::kLower;
  uint8_t flag_count = 0;
  std::array<uint8_t, kMaxFlagBytes> flag_bytes{};

  std::string_view text() const { return {letters, length}; }
  Capitals capitals() const { return {case_class, PositionMask(capital_mask, 0)}; }
  uint8_t dialect_byte() const { return flag_bytes[flag_count - 1]; }

  // The dialect byte's bit that, but where the six low bits are all set, marks a split point.
  static constexpr uint8_t kSplitPointBit = 0x20;
  bool may_have_split_point() const { return (dialect_byte() & kSplitPointBit) != 0; }

  // The flag bytes before the dialect byte.
  std::span<const uint8_t> class_bytes() const {
    return std::span(flag_bytes).first(flag_count - 1);
  }
};

// The entries of a block that a compound's respelt form can be, by a hash of their letters: those
// that may carry a split point, and those with a letter three times in a row. A hash that two texts
// share only makes a form looked up that need not have been.
struct RespeltEntries {
  std::vector<uint32_t> split_points;  // Sorted, once Finish() has been called.
  std::vector<uint32_t> triple_letters;
  // The same entries written with a letter twice where they have it three times, at each such
  // place in turn: the unbroken spellings that can be respelt into them.
  std::vector<uint32_t> unbroken;

  // Of the letters lowered.
  static uint32_t Hash(std::string_view letters) {
    uint32_t hash = 2166136261u;
    for (const char letter : letters) hash = (hash ^ Byte(Lower(letter))) * 16777619u;
    return hash;
  }

  void Note(const DictEntry& entry) {
    const bool split_point = entry.may_have_split_point();
    const bool triple = HasTripleLetter(entry.text());
    if (!split_point && !triple) return;
    const uint32_t hash = Hash(entry.text());
    if (split_point) split_points.push_back(hash);
    if (!triple) return;
    triple_letters.push_back(hash);
    NoteUnbroken(entry.text());
  }

  // Kept out of line: few entries have a letter three times, and the notes of every entry are taken
  // as a block is read.
  void NoteUnbroken(std::string_view text);

  void Finish() {
    for (std::vector<uint32_t>* hashes : {&split_points, &triple_letters, &unbroken}) {
      std::ranges::sort(*hashes);
      hashes->erase(std::unique(hashes->begin(), hashes->end()), hashes->end());
      hashes->shrink_to_fit();
    }
  }
};

// What an entry leaves for the next one to read on from, and what its reading needs.
struct EntryProgress {
  size_t length = 0;
  size_t kept = 0;
  PositionMask capitals;
  bool mixed = false;
  bool initial = false;

  // False where the head byte drops more letters than the entry before has.
  bool TakeHead(uint8_t head) {
    const size_t previous = std::min(length, kMaxKeptLength);
    const size_t dropped = head & kHeadDropMask;
    if (dropped > previous) return false;
    length = previous - dropped;
    kept = length;

    mixed = (head & kHeadMixedCase) != 0;
    initial = (head & kHeadInitialCapital) != 0;
    capitals = mixed ? capitals & PositionMask::First(length) : PositionMask();
    capitals.Clear(0);
    if (initial) capitals.Set(0);
    return true;
  }

  // A letter of a mixed entry, stored as its capital code where it is one.
  char TakeMixedLetter(char letter) {
    if (!IsCapital(letter)) return letter;
    capitals.Set(length);
    return Lower(letter);
  }

  // Fills in what the entry's letters and their case give. `letters` has room for a key's letters
  // past the entry's own.
  void Fill(DictEntry& entry, const char* letters, uint8_t flag_count) const {
    entry.key = KeyOfLetters(letters);
    entry.capital_mask = capitals.first_word();
    entry.length = static_cast<uint8_t>(length);
    entry.case_class = Class(letters);
    entry.flag_count = flag_count;
  }

 private:
  // Key({letters, length}) in a load and a mask.
  Key KeyOfLetters(const char* letters) const {
    static_assert(Key::kLetters == sizeof(uint32_t));
    uint32_t bytes = 0;
    std::memcpy(&bytes, letters, sizeof(bytes));
    uint32_t own = length >= Key::kLetters ? ~uint32_t{0} : (uint32_t{1} << (8 * length)) - 1;
    if constexpr (std::endian::native == std::endian::big) own = __builtin_bswap32(own);
    constexpr uint32_t kPadding = 0x01010101u * static_cast<uint8_t>(Key::kPadding);
    bytes = (bytes & own) | (kPadding & ~own);
    char padded[Key::kLetters];
    std::memcpy(padded, &bytes, sizeof(padded));
    return Key({padded, sizeof(padded)});
  }

  CaseClass Class(const char* letters) const {
    if (!mixed) return initial ? CaseClass::kInitial : CaseClass::kLower;
    for (size_t i = 0; i < length; ++i) {
      if (IsSmall(letters[i]) && !capitals.Has(i)) return CaseClass::kMixed;
    }
    return CaseClass::kAllCapitals;
  }
};

// No dictionary comes near this many entries in a block. It bounds what a damaged block can make
// of long fragments.
inline constexpr size_t kMaxBlockEntries = 0x10000;

}  // namespace qx::spell
