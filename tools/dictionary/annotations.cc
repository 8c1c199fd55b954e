/*
 * Packs the named classes of a word into the flag bytes of its entry. ParseAnnotatedWord looks
 * each name up in kAnnotations, which gives its language, byte, position and largest value, and
 * combines the numbers by OR. IsAnnotated tells such fields from plain hexadecimal ones by looking
 * at the first.
 */
#include "tools/dictionary/annotations.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "spell/flags.h"

namespace qx::mkdict {
namespace {

using enum spell::Language;

constexpr std::string_view kHexDigits = "0123456789ABCDEFabcdef";

enum FlagByte : uint8_t { kFirstByte, kClassByte, kDialectByte };

// A field of an entry's flag bytes. One whose largest value is 1 is written without a number.
struct Annotation {
  std::optional<spell::Language> language;  // None: every language that has no affix classes.
  std::string_view name;
  FlagByte byte;
  int shift;
  uint8_t max;
};

// Fields that a language can combine never share bits, which is what lets them be joined by OR.
// French "verb=3" gives 3 << 4, or 0x30, and leaves the low four bits to "elision".
constexpr Annotation kAnnotations[] = {
    {kFrench, "elision", kFirstByte, 0, 8},
    {kFrench, "verb", kFirstByte, 4, 6},
    {kItalian, "elision", kFirstByte, 0, 11},
    {kItalian, "verb", kFirstByte, 4, 1},
    {kSpanish, "stress", kFirstByte, 0, 15},
    {kSpanish, "verb", kFirstByte, 4, 7},
    {kSpanish, "keeps-stress", kFirstByte, 7, 1},
    {kPortuguese, "verb", kFirstByte, 0, 4},
    {std::nullopt, "link", kFirstByte, 0, 15},
    {std::nullopt, "begins", kFirstByte, 4, 1},
    {std::nullopt, "ends", kFirstByte, 5, 1},
    {std::nullopt, "flagged", kFirstByte, 6, 1},
    {kGerman, "apart", kFirstByte, 7, 1},
    {kDutch, "keeps-hyphen", kFirstByte, 7, 1},
    {std::nullopt, "join", kClassByte, 0, 2},
    {std::nullopt, "alternatives", kClassByte, 2, 30},
    {std::nullopt, "linked-only", kClassByte, 7, 1},
    {std::nullopt, "split", kDialectByte, 0, 30},
};

// This is 31 in the field of "alternatives", whose largest number is therefore 30.
constexpr uint8_t kNoAlternatives = 0x7C;
// Tells "split=0" from no split at all, as a 0 sets no bits of its own.
constexpr uint8_t kHasSplitPoint = 0x20;

bool HasAffixClasses(spell::Language language) {
  return language == kFrench || language == kItalian || language == kSpanish ||
         language == kPortuguese;
}

const Annotation& FindAnnotation(std::string_view name, spell::Language language) {
  for (const Annotation& annotation : kAnnotations) {
    // A name can stand in the table more than once with different limits, such as "elision" with 8
    // for French and 11 for Italian, so the language has to match too. English matches no row.
    const bool applies = annotation.language ? annotation.language == language
                                             : !HasAffixClasses(language) && language != kEnglish;
    if (applies && annotation.name == name) return annotation;
  }
  throw Refusal(name, "is no annotation in this language");
}

}  // namespace

bool IsAnnotated(const Fields& fields) {
  // This works because each annotation name has a letter beyond F, such as the "n" of "ends".
  return fields.size() > 1 && fields[1].find_first_not_of(kHexDigits) != std::string_view::npos;
}

SourceWord ParseAnnotatedWord(const Fields& fields, spell::Language language) {
  std::array<uint8_t, spell::kMaxFlagBytes> bytes = {0, kNoAlternatives, 0};
  uint8_t dialects = spell::kBothDialects;
  for (size_t i = 1; i < fields.size(); ++i) {
    const std::string_view name = fields[i].substr(0, fields[i].find('='));
    // Without "=" the name is the whole field, and the bound keeps substr from starting past its
    // end, which would throw.
    const std::string_view value = fields[i].substr(std::min(name.size() + 1, fields[i].size()));
    if (name == "dialect") {
      dialects = ParseByte(value, 16);
      continue;
    }
    const Annotation& annotation = FindAnnotation(name, language);
    const bool is_switch = annotation.max == 1 && value.empty();
    const size_t number = is_switch ? 1 : ParseNumber(value, 10, 0, annotation.max);
    // The default has all five bits set and must be cleared first, or the OR below would leave it
    // at 31. "alternatives=2" then gives 0x08.
    if (name == "alternatives") bytes[kClassByte] &= ~kNoAlternatives;
    if (name == "split") bytes[kDialectByte] |= kHasSplitPoint;
    bytes[annotation.byte] |= number << annotation.shift;
  }

  SourceWord word = {std::string(fields[0]), std::string(1, static_cast<char>(bytes[kFirstByte])),
                     static_cast<uint8_t>(dialects | bytes[kDialectByte])};
  const spell::Flags<spell::CompoundBit> compound(bytes[kFirstByte]);
  // The class byte is added only to a word that can begin a compound, in a language without affix
  // classes.
  if (!HasAffixClasses(language) && compound.Has(spell::CompoundBit::kBeginsCompound)) {
    word.class_bytes += static_cast<char>(bytes[kClassByte]);
  }
  return word;
}

}  // namespace qx::mkdict
