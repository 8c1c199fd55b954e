// The layout of a main dictionary file, for the engine and the compiler alike.
// docs/dictionary-format.md describes it in words.

#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "spell/characters.h"
#include "spell/word_hash.h"

namespace qx::spell {

// Offsets in the header. Numbers are big-endian and have 16 bits unless they say otherwise.
struct DicHeader {
  static constexpr size_t kSize = 1024;
  static constexpr size_t kLanguage = 387;  // One byte.
  static constexpr size_t kBlockSize = 392;
  static constexpr size_t kHeaderBlocks = 394;
  static constexpr size_t kEnglishVariant = 405;  // Three letters.
  static constexpr size_t kKeyLength = 501;       // One byte.
  static constexpr size_t kBlockCount = 502;
  static constexpr size_t kMaxWordLength = 504;
  static constexpr size_t kCodeBits = 524;

  struct FixedByte {
    size_t offset;
    uint8_t value;
  };
  static constexpr FixedByte kSignature[] = {{0, 'C'}, {384, 0}, {385, 6}, {388, 0}, {389, 5}};
};

// A table is known by the header field that holds its size.
enum class Table : uint16_t {
  kRepeatExceptions = 488,
  kKeyIndex = 490,
  kFrequentWords = 492,
  kAffixes = 494,
  kCompoundIndex = 496,
  kLinks = 498,
  kAlternatives = 506,
  kLinkClasses = 508,
  kRules = 510,
  kKeySpace = 512,
  kMisspellingPairs = 514,
  kStrategies = 516,
  kFragmentTexts = 518,
  kFragmentOffsets = 520,
  kFragmentLengths = 522,
};

constexpr size_t SizeField(Table table) { return static_cast<size_t>(table); }

inline constexpr Table kTablesInFileOrder[] = {
    Table::kFrequentWords,    Table::kFragmentTexts, Table::kFragmentOffsets,
    Table::kFragmentLengths,  Table::kKeyIndex,      Table::kKeySpace,
    Table::kAffixes,          Table::kCompoundIndex, Table::kLinks,
    Table::kLinkClasses,      Table::kAlternatives,  Table::kRules,
    Table::kMisspellingPairs, Table::kStrategies,    Table::kRepeatExceptions};

inline constexpr size_t kMaxTableSize = 0xFFFF;

// An entry: a head byte, letters, a count of flag bytes, and those.
inline constexpr uint8_t kHeadDropMask = 0x3F;
inline constexpr uint8_t kHeadMixedCase = 0x40;
inline constexpr uint8_t kHeadInitialCapital = 0x80;
inline constexpr size_t kMaxFlagBytes = 3;  // Any higher byte is a letter.
inline constexpr size_t kMaxKeptLength = 63;
inline constexpr size_t kMaxHomographs = 3;

// A composite fragment packs its two 12-bit parts into its offset, left part first, and its length.
inline constexpr uint16_t kEndOfBlockCode = 0;
inline constexpr int kCompositeLeftShift = 4;
inline constexpr uint16_t kCompositeRightHighMask = 0x0F;

// The key space.
inline constexpr size_t kKeySpaceHeadSize = 6;
inline constexpr size_t kPairTableSize = 256;
inline constexpr uint8_t kLiteralPairItem = 255;

inline constexpr size_t kRulePartSize = 4;
inline constexpr size_t kRuleSize = 2 * kRulePartSize;

// The columns of the strategy table.
enum StrategyColumn : uint8_t {
  kVariantColumn = 0,
  kMethodColumn = 1,
  kWordBudgetColumns = 2,  // Four: total, vowel, general, rule.
  kLengthDifferenceColumn = 6,
  kKeyBudgetColumns = 7,  // Four again.
  kShortWordsColumn = 11,
  kStrategyColumns = 13,
};

// The frequent-word table: three arrays, of length bytes, high hash bytes and low hash bytes.
inline constexpr size_t kFrequentArrays = 3;
inline constexpr uint8_t kFrequentLengthMask = 0x1F;
inline constexpr int kFrequentEnglishShift = 5;
inline constexpr uint8_t kFrequentInitialCapital = 0x80;  // In the high hash byte.

// The two slots where a word may lie; `slot_count` is a power of two.
constexpr std::array<size_t, 2> FrequentSlots(WordHash hash, size_t slot_count) {
  const size_t mask = slot_count - 1;
  return {hash.mixed & mask, (hash.mixed + hash.low_byte() + 3) & mask};
}

// The first four letters of a word, padded with spaces. Keys compare as their texts do.
class Key {
 public:
  static constexpr size_t kLetters = 4;
  static constexpr char kPadding = ' ';

  constexpr Key() = default;
  constexpr explicit Key(std::string_view word) {
    for (size_t i = 0; i < kLetters; ++i) letters_[i] = i < word.size() ? word[i] : kPadding;
  }

  constexpr char operator[](size_t index) const { return letters_[index]; }
  constexpr std::string_view padded() const { return {letters_.data(), kLetters}; }
  constexpr std::string_view letters() const { return padded().substr(0, length()); }

  constexpr size_t length() const {
    size_t length = kLetters;
    while (length > 1 && letters_[length - 1] == kPadding) --length;
    return length;
  }

  constexpr bool operator==(const Key& other) const { return rank() == other.rank(); }
  constexpr auto operator<=>(const Key& other) const { return rank() <=> other.rank(); }

 private:
  constexpr uint32_t rank() const {
    return uint32_t{Byte(letters_[0])} << 24 | uint32_t{Byte(letters_[1])} << 16 |
           uint32_t{Byte(letters_[2])} << 8 | Byte(letters_[3]);
  }

  std::array<char, kLetters> letters_{};
};

}  // namespace qx::spell
