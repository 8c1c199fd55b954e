// The tables that turn a character into another form of itself: case, accents and pitch.

#include <map>
#include <vector>

#include "langsvc/encoding.h"
#include "tools/langtables/bodies.h"
#include "tools/langtables/body_builder.h"

namespace qx::langsvc {
namespace {

using Mapping = char32_t (*)(const CodedCharacter&);

// Only true pairs count: the micro sign has no capital, although Unicode gives it the Greek one.
char32_t Upper(char32_t point) {
  const char32_t upper = FactsOf(point).upper;
  // A capital that LMBCS cannot express does not count, and the letter stays as it is.
  const bool exists = platform::LmbcsFromUnicode(upper).has_value();
  // The final sigma needs a case of its own: its capital Σ leads back to σ, so the test for a true
  // pair would leave it unchanged.
  return exists && (FactsOf(upper).lower == point || point == U'ς') ? upper : point;
}

// The same round trip as in Upper, without an exception: a capital whose small letter belongs to
// another capital stays as it is.
char32_t Lower(char32_t point) {
  const char32_t lower = FactsOf(point).lower;
  const bool exists = platform::LmbcsFromUnicode(lower).has_value();
  return exists && FactsOf(lower).upper == point ? lower : point;
}

// The marks of kana are not accents, so group 0x10 is left alone.
char32_t WithoutAccent(const CodedCharacter& character) {
  const UnicodeFacts& facts = FactsOf(character.point);
  if (character.group == kGroupCp932 || !facts.IsIn("L")) return character.point;
  // Ø and ø have no decomposition that would yield the plain letter, so both are named. For the
  // other letters the first character of the decomposition is the base, as e is for é.
  if (character.point == U'Ø') return 'O';
  return character.point == U'ø' ? U'o' : facts.decomposed[0];
}

// A character stays in its group where it can, so that texts that differ only in case fold to the
// same bytes.
uint32_t CodeNear(const CodedCharacter& source, char32_t point) {
  return CodeInGroup(point, source.group).value_or(PreferredCode(point));
}

// ASCII gets an entry for every character, changed or not, in a range with one byte each. Other
// characters are listed only if they change, and kCopy returns the rest as they are. For ASCII the
// mapped point serves directly as the code, so `map` must keep ASCII within ASCII; a longer
// spelling would not fit the byte and would throw.
Bytes MappingBody(Mapping map) {
  Entries ascii;
  Entries others;
  for (const CodedCharacter& character : AllCharacters()) {
    const char32_t mapped = map(character);
    if (character.group == platform::kGroupAscii) {
      ascii[character.code] = Spelling(mapped);
    } else if (mapped != character.point) {
      others[character.code] = Spelling(CodeNear(character, mapped));
    }
  }
  return BodyBuilder(kFormatOneCharacter, NotFoundAction::kCopy)
      .Ranges(kFormatByte, ascii)
      .List(kAnyCharacterEntry, others)
      .Build();
}

// The characters that can be typed for each combining accent.
const std::map<char32_t, std::u32string_view> kAccentKeys = {
    {U'\u0300', U"`"}, {U'\u0301', U"'´"}, {U'\u0302', U"^ˆ"},  {U'\u0303', U"~˜"},
    {U'\u0306', U"˘"}, {U'\u0307', U".˙"}, {U'\u0308', U"\"¨"}, {U'\u030A', U"*°˚"},
    {U'\u030B', U"˝"}, {U'\u030C', U"ˇ"},  {U'\u0327', U",¸"},  {U'\u0328', U"˛"},
};

// Gives one code for each group in which EightBitCharacters lists a point, so the result can hold
// several codes for one point, or none.
std::vector<uint32_t> CodesOf(std::u32string_view points) {
  std::vector<uint32_t> codes;
  for (const CodedCharacter& character : EightBitCharacters()) {
    if (points.find(character.point) != std::u32string_view::npos) codes.push_back(character.code);
  }
  return codes;
}

// A character of full pitch, and the one or two of half pitch that stand for it.
struct PitchPair {
  // A Unicode character, whereas the two halves below are LMBCS codes.
  char32_t full;
  uint32_t half;
  // Zero means that one half-pitch character is enough.
  uint32_t half_mark = 0;
};

constexpr char32_t kCombiningVoicedMark = 0x3099;
constexpr char32_t kCombiningSemiVoicedMark = 0x309A;

// The half-width characters of group 0x10, by their ordinary forms.
std::map<char32_t, uint32_t> HalfWidthCodes() {
  std::map<char32_t, uint32_t> codes = {{U'゛', kVoicedMark}, {U'゜', kSemiVoicedMark}};
  for (const CodedCharacter& character : AllCharacters()) {
    if (character.group == kGroupCp932 && !character.IsDoubleByte()) {
      codes[FactsOf(character.point).width_twin] = character.code;
    }
  }
  return codes;
}

// Looks for a direct twin first, as full-width Ａ has in A. Otherwise it splits the character: ガ
// decomposes into カ and U+3099, so it yields the half-width カ with kVoicedMark, and パ yields ハ
// with kSemiVoicedMark. A character whose first part has no half-width form has no pair.
std::optional<PitchPair> PairFor(const CodedCharacter& character) {
  // Built on the first call and then kept, since collecting it walks through all characters.
  static const std::map<char32_t, uint32_t> half_widths = HalfWidthCodes();
  if (!character.IsDoubleByte()) return std::nullopt;
  const UnicodeFacts& facts = FactsOf(character.point);
  if (facts.width_twin != 0) return PitchPair{facts.point, PreferredCode(facts.width_twin)};

  const std::u32string_view parts = facts.decomposed;
  if (!half_widths.contains(parts[0])) return std::nullopt;
  PitchPair pair{facts.point, half_widths.at(parts[0])};
  if (parts.ends_with(kCombiningVoicedMark)) pair.half_mark = kVoicedMark;
  if (parts.ends_with(kCombiningSemiVoicedMark)) pair.half_mark = kSemiVoicedMark;
  return pair;
}

}  // namespace

Bytes UpperCaseBody() {
  return MappingBody([](const CodedCharacter& character) { return Upper(character.point); });
}

Bytes FrenchUpperCaseBody() {
  return MappingBody(
      [](const CodedCharacter& character) { return Upper(WithoutAccent(character)); });
}

Bytes LowerCaseBody() {
  return MappingBody([](const CodedCharacter& character) { return Lower(character.point); });
}

Bytes StripAccentsBody() { return MappingBody(WithoutAccent); }

Bytes ComposeBody() {
  Entries entries;
  for (const CodedCharacter& character : EightBitCharacters()) {
    const std::u32string_view parts = FactsOf(character.point).decomposed;
    // Only a letter with a single known accent qualifies. A character that does not decompose, or
    // that carries two marks, is passed over.
    if (parts.size() != 2 || !kAccentKeys.contains(parts[1])) continue;
    const Bytes composed = Spelling(PreferredCode(character.point));
    for (const uint32_t letter : CodesOf(parts.substr(0, 1))) {
      for (const uint32_t accent : CodesOf(kAccentKeys.at(parts[1]))) {
        // Both orders are entered, so a followed by ¨ composes ä just as ¨ followed by a does. A
        // character found in two groups writes the same entries again, because PreferredCode
        // depends on the point alone.
        entries[PairCode(letter, accent)] = composed;
        entries[PairCode(accent, letter)] = composed;
      }
    }
  }
  return BodyBuilder(kFormatOneCharacter, NotFoundAction::kEmptyText)
      .List(kEightBitEntry, entries)
      .Build();
}

Bytes FullPitchBody() {
  Entries entries;
  for (const CodedCharacter& character : AllCharacters()) {
    const std::optional<PitchPair> pair = PairFor(character);
    if (!pair) continue;
    const uint32_t half =
        pair->half_mark != 0 ? JoinedKatakanaCode(pair->half, pair->half_mark) : pair->half;
    // The result is always taken from group 0x10, whichever double-byte group the character came
    // from, so repeated pairs agree. A full-pitch character without a code there makes value()
    // throw and ends the run.
    entries[half] = Spelling(CodeInGroup(pair->full, kGroupCp932).value());
  }
  return BodyBuilder(kFormatOneCharacter, NotFoundAction::kCopy)
      .List(kAnyCharacterEntry, entries)
      .Build();
}

Bytes HalfPitchBody() {
  Entries entries;
  for (const CodedCharacter& character : AllCharacters()) {
    const std::optional<PitchPair> pair = PairFor(character);
    if (!pair) continue;
    // Keyed by the character's own code, so the same character has an entry in each double-byte
    // group that holds it, unlike in FullPitchBody.
    Bytes& half = entries[character.code] = Spelling(pair->half);
    // The mark follows its letter: ガ is written as the half-width カ and then the voiced mark.
    Append(half, Spelling(pair->half_mark));
  }
  return BodyBuilder(kFormatTwoCharacters, NotFoundAction::kCopy)
      .List(kTwoCharacterEntry, entries)
      .Build();
}

}  // namespace qx::langsvc
