// The layout of a pattern file, for the engine and the compiler alike. See docs/hyphenation.md.

#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "spell/languages.h"
#include "spell/probe.h"
#include "spell/word_hash.h"

namespace qx::spell::hyphen {

inline constexpr size_t kBlockSize = 512;

// The file's first block. Numbers are big-endian and have 16 bits.
struct FileHeader {
  static constexpr char kMark = 'C';
  static constexpr size_t kLanguage = 386;
  static constexpr size_t kSkippedBlocks = 396;  // Between this one and the table header.
  static constexpr size_t kMode = 490;
  static constexpr char kOnlyAtHyphens = 'i';

  struct Fixed {
    size_t offset;
    uint16_t value;
  };
  static constexpr Fixed kSignature[] = {{384, 7}, {388, 2}, {390, 2}};
};

// The values of the table header. Those that follow are 0.
enum TableValue : uint8_t {
  kPairCount,
  kPairMask,
  kSequenceCount,
  kSequenceMask,
  kLettersBeforeLessOne,
  kLettersAfterLessOne,
  kPairProbes,
  kSequenceProbes,
  kExceptionBytes,
  kBlockCount,
  kTableValues = 16,
};

inline constexpr char kFrame = ' ';  // Stands before and after a word.

// An odd level allows a break between two letters, an even one forbids it, and the highest wins.
inline constexpr int kLevelBits = 3;
inline constexpr uint8_t kMaxLevel = (1 << kLevelBits) - 1;

// A pair's entry is its key and the level between its letters. A sequence has one entry for each of
// its levels: its key, and a byte with the number of letters before the level and the level.
inline constexpr size_t kPairEntrySize = 2;
inline constexpr size_t kSequenceEntrySize = 3;
inline constexpr size_t kMaxHashedLetters = 5;

constexpr uint16_t PairKey(WordHash hash) { return hash.mixed & UINT16_MAX >> kLevelBits; }

constexpr uint16_t TextKey(WordHash hash, size_t length) {
  return static_cast<uint16_t>(hash.remainder << 1 | length % 2);
}

constexpr Probe FirstProbe(WordHash hash, size_t slot_count) {
  constexpr size_t kStrideMask = 7;
  return {size_t{hash.mixed} + hash.high_byte(), hash.remainder & kStrideMask, slot_count};
}

// A longer sequence lies in a block: its length, its letters, and a level around each of them.
constexpr size_t BlockOf(std::string_view letters, size_t block_count) {
  return SpWordHash(letters.substr(0, kMaxHashedLetters + 1)).remainder % block_count;
}

// An exception is a word's key, and a byte with a kind and the position of the letter before it.
inline constexpr size_t kExceptionSize = 3;
inline constexpr int kExceptionKindShift = 6;
inline constexpr uint8_t kExceptionPositionMask = (1 << kExceptionKindShift) - 1;
enum class ExceptionKind : uint8_t { kBreak = 1, kBreakRestoringLetter = 2, kNoBreak = 3 };

constexpr bool HasExceptions(Language language) {
  using enum Language;
  return language == kEnglish || language == kGerman || language == kSwedish ||
         language == kNorwegian || language == kDutch;
}

}  // namespace qx::spell::hyphen
