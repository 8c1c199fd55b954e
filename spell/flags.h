// Every flag bit of the engine. Those that a host can see are named in quarrix/spelling.h.

#pragma once

#include <cstdint>

#include "quarrix/spelling.h"

namespace qx::spell {

// A word of bits that accepts only the flags of one enumeration.
template <typename Flag>
class Flags {
 public:
  constexpr Flags() = default;
  constexpr explicit Flags(uint16_t bits) : bits_(bits) {}

  constexpr uint16_t bits() const { return bits_; }
  constexpr bool Has(Flag flag) const { return (bits_ & static_cast<uint16_t>(flag)) != 0; }
  constexpr void Set(Flag flag) { bits_ |= static_cast<uint16_t>(flag); }
  constexpr void Clear(Flag flag) { bits_ &= ~static_cast<uint16_t>(flag); }

  template <typename... More>
  constexpr bool HasAny(More... flags) const {
    return (Has(flags) || ...);
  }

  constexpr void SetIf(bool condition, Flag flag) {
    if (condition) Set(flag);
  }

 private:
  uint16_t bits_ = 0;
};

// The flag word of a dictionary entry. Bits 8 and up also carry what its affix class says.
enum class EntryFlag : uint16_t {
  kFlagged = 0x0001,      // Known, but not right on its own.
  kKeepsStress = 0x0002,  // Spanish: takes certain clitics without a written accent.
  kBeginsCompound = 0x0004,
  kEndsCompound = 0x0008,
  kFlaggedLowerCase = 0x0010,  // German: kFlagged when the word has no capitals.
  kTwoWords = 0x0020,          // Must be written apart.
  kHasSplitPoint = 0x0040,
  kKeepsHyphen = 0x0080,  // Dutch: in compounds.
  kTakesPrefix = 0x0100,
  kTakesSuffix = 0x0200,
  kSplitCodeAllSet = 0x0400,  // The low six bits of its dialect byte are set.
  kOnlyVerifies = 0x0800,     // Verifies a word, but is never offered as a correction.
};

// The first flag byte of an entry in a dictionary with compound tables.
enum class CompoundBit : uint8_t {
  kBeginsCompound = 0x10,
  kEndsCompound = 0x20,
  kFlagged = 0x40,
  kSpecial = 0x80,  // German: two words. Dutch: keeps its hyphen.
};

// The first flag byte of an English entry.
enum class EnglishBit : uint8_t {
  kTakesAn = 0x01,
  kTakesEitherArticle = 0x02,
  kNeverSuggested = 0x20,
};

inline constexpr uint8_t kArticleBits = static_cast<uint8_t>(EnglishBit::kTakesAn) |
                                        static_cast<uint8_t>(EnglishBit::kTakesEitherArticle);

// Where a word was found, and what came of it.
enum class Route : uint8_t {
  kCached = 0x01,  // It has just been put in the cache.
  kFlagged = 0x02,
  kCorrection = 0x04,  // A correction heads the suggestion text.
  kCompound = 0x08,
  kUserDictionary = 0x10,
  kCache = 0x20,
  kMainDictionary = 0x40,
  kFrequentWords = 0x80,
};

// What preparing and analysing a word have learnt about it.
enum class Trait : uint16_t {
  kOrdinal = 0x0001,
  kFoundAsVariant = 0x0002,  // With other accents.
  kWrongAccent = 0x0004,
  kSeveralAcutes = 0x0008,
  kAccentsRemoved = 0x0010,
  kAccentedCapital = 0x0020,
  kDoubleS = 0x0040,  // German: its "ss" may stand for a sharp s.
  kSuffixFound = 0x0080,
  kPrefixFound = 0x0100,
  kBareSuggestions = 0x0200,  // Suggestions go without the word's prefix and suffix.
  kApostrophe = 0x0400,
};

// What the analysis of a compound has made of the word.
enum class CompoundFlag : uint16_t {
  kNotBeforeHyphen = 0x0001,  // A first part that needs its linking element there.
  kLinkWasMissing = 0x0002,
  kInsertsLink = 0x0008,
  kHyphenDropped = 0x0010,
  kInsertsThirdLetter = 0x0020,
  kInsertsHyphen = 0x0080,
  kAlternative = 0x0100,  // The dictionary lists it with another linking element.
  kJoined = 0x0200,       // Accepted as a first part and a tail.
  kPartBeforeHyphen = 0x0400,
  kTailAfterHyphen = 0x0800,
  kHasTwoLetters = 0x1000,  // Of three equal ones at the junction; the correction has all.
  kHasThreeLetters = 0x2000,
  kDiffersByDiaeresis = 0x4000,
  kOtherSpelling = 0x8000,  // The word is right too, so the correction goes to `altWord`.
};

// What trimming its punctuation has found beside a word.
enum class TrimFlag : uint8_t {
  kOddPunctuation = 0x01,  // Of a kind that does not belong on that side.
  kTrailingPeriod = 0x02,
  kTrailingHyphen = 0x04,  // A single one, as is the next.
  kLeadingHyphen = 0x08,
  kTrailingApostrophe = 0x10,
  kLeadingApostrophe = 0x20,
};

// Bits of a dialect word and of an entry's dialect byte.
inline constexpr uint8_t kFirstDialect = 0x80;  // American English, France French, and so on.
inline constexpr uint8_t kSecondDialect = 0x40;
inline constexpr uint8_t kBothDialects = kFirstDialect | kSecondDialect;

}  // namespace qx::spell
