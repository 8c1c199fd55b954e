// Collation keys. Different characters get different keys, so that collating also tests equality.

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "langsvc/encoding.h"
#include "tools/langtables/bodies.h"
#include "tools/langtables/body_builder.h"

namespace qx::langsvc {
namespace {

constexpr uint8_t kControlPrimary = 0x01;
constexpr uint8_t kGreekPrimary = 0x70;
// The other signs follow those of ASCII, and end before the double-byte characters begin.
constexpr CollationKey kFirstOtherSign = MakeKey(kSignPrimary, kFirstHighByte);
constexpr CollationKey kNextSign = MakeKey(0, 1);
// Puts a contraction after every form of its first letter. The secondary weight keeps that place
// when case and accents are ignored; the tertiary one says it with them.
constexpr CollationKey kContractionWeight = MakeKey(0, 1) | 0x0400;

// Small letters that do not decompose, with the letter under which they sort.
const std::map<char32_t, char32_t> kHiddenBases = {
    {U'ª', 'a'}, {U'æ', 'a'}, {U'ð', 'd'}, {U'đ', 'd'}, {U'ƒ', 'f'},
    {U'ﬁ', 'f'}, {U'ﬂ', 'f'}, {U'ı', 'i'}, {U'ł', 'l'}, {U'º', 'o'},
    {U'ø', 'o'}, {U'œ', 'o'}, {U'ß', 's'}, {U'þ', 't'}, {U'ς', U'σ'},
};

// The letters that can collate as two, with the second.
const std::map<char32_t, char> kSecondLetters = {
    {U'ä', 'e'}, {U'Ä', 'e'}, {U'ö', 'e'}, {U'Ö', 'e'}, {U'ü', 'e'}, {U'Ü', 'e'},
    {U'ß', 's'}, {U'æ', 'e'}, {U'Æ', 'E'}, {U'œ', 'e'}, {U'Œ', 'E'},
};

constexpr std::string_view kSpanishContractions[] = {"ch", "cH", "Ch", "CH",
                                                     "ll", "lL", "Ll", "LL"};

bool StartsContraction(char32_t point) {
  return std::ranges::any_of(kSpanishContractions, [&](std::string_view pair) {
    return static_cast<char32_t>(pair.front()) == point;
  });
}

// Where a letter sorts, whatever its case.
struct Place {
  CollationKey letter;
  // Orders the forms of one letter. It is empty for the plain form.
  std::u32string accent;
};

std::optional<Place> PlaceAfterZ(char32_t small, std::u32string_view after_z) {
  const size_t at = after_z.find(small);
  if (at == std::u32string_view::npos) return std::nullopt;
  const auto index = std::ranges::count(after_z.substr(0, at), U' ');
  return Place{MakeKey('Z' + 1 + index), std::u32string(at, U' ')};
}

// Nothing for a character that is not a Latin or Greek letter.
std::optional<Place> PlaceOf(char32_t point, const Alphabet& alphabet) {
  const char32_t small = FactsOf(point).lower;
  if (!FactsOf(point).IsIn("L")) return std::nullopt;
  if (auto place = PlaceAfterZ(small, alphabet.after_z)) return place;

  std::u32string parts = FactsOf(small).decomposed;
  if (kHiddenBases.contains(small)) parts = {kHiddenBases.at(small), small};
  const char32_t base = parts.front();
  if (base >= 'a' && base <= 'z') {
    return Place{MakeKey(AsciiUpper(static_cast<char>(base))), parts.substr(1)};
  }
  if (base >= U'α' && base <= U'ω') {
    return Place{MakeKey(kGreekPrimary, base - U'α'), parts.substr(1)};
  }
  return std::nullopt;
}

// The key of each character of ASCII and the 8-bit groups.
std::map<char32_t, CollationKey> KeysFor(const Alphabet& alphabet) {
  std::map<char32_t, std::optional<Place>> places;
  std::map<CollationKey, std::set<std::u32string>> accents_of_letter;
  for (const CodedCharacter& character : EightBitCharacters()) {
    const auto& place = places[character.point] = PlaceOf(character.point, alphabet);
    if (place) accents_of_letter[place->letter].insert(place->accent);
  }

  std::map<char32_t, CollationKey> keys;
  CollationKey next_sign = kFirstOtherSign;
  for (const auto& [point, place] : places) {
    if (place) {
      const std::set<std::u32string>& accents = accents_of_letter.at(place->letter);
      const CollationKey rank = std::distance(accents.begin(), accents.find(place->accent));
      keys[point] = place->letter | rank << kAccentShift |
                    (FactsOf(point).IsIn("Lu") ? alphabet.upper_case_weight : kLowerCaseWeight);
    } else if (point >= kAsciiCodes.first && point <= kAsciiCodes.last) {
      keys[point] = AsciiKey(static_cast<char>(point), alphabet.upper_case_weight);
    } else if (FactsOf(point).IsIn("Cc")) {
      keys[point] = MakeKey(kControlPrimary, point);
    } else {
      keys[point] = next_sign;
      next_sign += kNextSign;
    }
  }
  return keys;
}

// The characters of the double-byte groups sort by their bytes, which become the top of the key.
void AddDoubleByteKeys(BodyBuilder& builder) {
  for (const uint8_t group : {kGroupCp932, kGroupKs, kGroupBig5}) {
    builder.Arithmetic(DoubleByteCodes(group), Operation::kShiftLeft, kFormatByte, kSecondaryShift);
    builder.Arithmetic(SingleByteCodes(group), Operation::kShiftLeft, kFormatByte, kPrimaryShift);
  }
  builder.Arithmetic(kJoinedKatakanaCodes, Operation::kShiftLeft, kFormatByte, kSecondaryShift);
}

}  // namespace

Bytes CollationBody(const Alphabet& alphabet) {
  const std::map<char32_t, CollationKey> keys = KeysFor(alphabet);
  Entries entries;
  for (const CodedCharacter& character : EightBitCharacters()) {
    CollationKey key = keys.at(character.point);
    if (alphabet.has_flags && StartsContraction(character.point)) key |= kStartsContraction;
    if (alphabet.has_flags && kSecondLetters.contains(character.point)) key |= kExpands;
    entries[character.code] = LittleEndian<CollationKey>(key);
  }
  BodyBuilder builder(kFormatUint32, NotFoundAction::kZeroUint32);
  AddDoubleByteKeys(builder.Ranges(kFormatUint32, entries));
  return builder.Build();
}

Bytes ExpansionBody(std::u32string_view letters) {
  Entries entries;
  for (const char32_t letter : letters) {
    const CollationKey second = AsciiKey(kSecondLetters.at(letter), kUpperCaseWeight);
    entries[PreferredCode(letter)] = LittleEndian<CollationKey>(second);
  }
  return BodyBuilder(kFormatUint32, NotFoundAction::kZeroUint32)
      .List(kFormatUint32, entries)
      .Build();
}

Bytes SpanishContractionBody() {
  Entries entries;
  for (const std::string_view pair : kSpanishContractions) {
    const CollationKey key = AsciiKey(pair[0], kUpperCaseWeight) | kContractionWeight;
    entries[PairCode(pair[0], pair[1])] = LittleEndian<CollationKey>(key);
  }
  return BodyBuilder(kFormatUint32, NotFoundAction::kFail).List(kFormatUint32, entries).Build();
}

}  // namespace qx::langsvc
