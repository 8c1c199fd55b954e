/*
 * Builds the character tables during compilation and does the work on accents, case and character
 * sets that rests on them. Each byte has one 32-bit word in CharClassWords, with a bit for every
 * class it belongs to, so a class test is a single lookup. The accent functions instead use
 * parallel lists of vowels, where the same index means the same letter in the same case. Two byte
 * maps, made from one list of pairs, lead into the internal set and back.
 */
#include "spell/characters.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace qx::spell {
namespace {

using namespace std::string_view_literals;

struct ByteRange {
  uint8_t first;
  uint8_t last;
};

class ClassTable {
 public:
  constexpr void Add(CharClass kind, std::string_view members) {
    // Byte() is needed because a plain char may be signed, and would then give a negative index
    // above 0x7F.
    for (const char c : members) words_[Byte(c)] |= uint32_t{1} << static_cast<int>(kind);
  }

  constexpr void AddRanges(CharClass kind, std::initializer_list<ByteRange> ranges) {
    for (const ByteRange range : ranges) {
      // The counter is an int because a uint8_t could never pass a `last` of 0xFF.
      for (int c = range.first; c <= range.last; ++c) {
        words_[c] |= uint32_t{1} << static_cast<int>(kind);
      }
    }
  }

  constexpr const std::array<uint32_t, 256>& words() const { return words_; }

 private:
  std::array<uint32_t, 256> words_{};
};

// Each lists the vowels in the order of kPlainVowels.
constexpr std::string_view kPlainVowels = "AEIOUaeiou";
// The order of these lists is a rule: in kAcuteVowels 0xE9 has index 6, and kPlainVowels[6] is
// "e". A vowel out of place would change into another letter.
constexpr std::string_view kCircumflexVowels = "\xC2\xCA\xCE\xD4\xDB\xE2\xEA\xEE\xF4\xFB";
constexpr std::string_view kGraveVowels = "\xC0\xC8\xCC\xD2\xD9\xE0\xE8\xEC\xF2\xF9";
constexpr std::string_view kDiaeresisVowels = "\xC4\xCB\xCF\xD6\xDC\xE4\xEB\xEF\xF6\xFC";
constexpr std::string_view kAcuteVowels = "\xC1\xC9\xCD\xD3\xDA\xE1\xE9\xED\xF3\xFA";

constexpr void AddPunctuation(ClassTable& table) {
  using enum CharClass;
  constexpr std::string_view kQuotesAndBrackets = "\"'()<>[]`{}\x91\x92\x93\x94\xA1\xAB\xBB\xBF";
  constexpr std::string_view kStops = "!,.:;?";
  constexpr std::string_view kBlanks = "\t\n\v\f\r ";

  // The last list begins with a zero byte, so it needs the "sv" suffix: a plain literal would end
  // there and lose the rest.
  for (const std::string_view members : {kQuotesAndBrackets, kStops, kBlanks, "\0-\x82\x83"sv}) {
    table.Add(kTrimmable, members);
  }
  table.Add(kQuoteOrBracket, kQuotesAndBrackets);
  table.Add(kPunctuation, kQuotesAndBrackets);
  table.Add(kPunctuation, kStops);
  table.Add(kWhiteSpace, kBlanks);
  table.Add(kClosing, "\"')*,-.;>]}\x82\x83\x92\x94\xBB");
  table.Add(kOpening, "\"'(*-.<[`{\x82\x83\x91\x93\xA1\xAB\xBF");
  table.Add(kSentenceEnd, "!.:?");
  table.AddRanges(kControl, {{0x00, 0x1F}, {0x7F, 0x81}, {0x84, 0x90}, {0x95, 0x9F}});
}

constexpr void AddLettersAndDigits(ClassTable& table) {
  using enum CharClass;
  table.Add(kDigit, "0123456789\xAA\xBA\xBC\xBD");
  // These ranges must match those of kCapital 32 lower, as Lower and Raise only add or subtract
  // that distance. 0xDF alone has no partner, and Raise leaves it out.
  table.AddRanges(kSmall, {{'a', 'z'}, {0xDF, 0xEF}, {0xF1, 0xFD}});
  table.AddRanges(kCapital, {{'A', 'Z'}, {0xC0, 0xCF}, {0xD1, 0xDD}});
  table.Add(kPlainVowel, kPlainVowels);
  table.Add(kVowel, kPlainVowels);
  table.AddRanges(kVowel, {{0xC0, 0xC6}, {0xC8, 0xCF}, {0xD2, 0xDD}});
  table.AddRanges(kVowel, {{0xE0, 0xE6}, {0xE8, 0xEF}, {0xF2, 0xFD}});
  table.Add(kCircumflex, kCircumflexVowels);
  table.Add(kGrave, kGraveVowels);
  table.Add(kDiaeresis, kDiaeresisVowels);
  table.Add(kAcute, kAcuteVowels);
  table.Add(kFrontVowel, "EIei\xC8\xE8");
  table.Add(kLetterI, "Ii");
  table.Add(kLetterH, "Hh");
}

constexpr std::array<uint32_t, 256> MakeClassWords() {
  ClassTable table;
  AddPunctuation(table);
  AddLettersAndDigits(table);
  return table.words();
}

// The caller's byte and the internal one, where they differ.
constexpr std::pair<uint8_t, uint8_t> kMovedBytes[] = {
    {0x82, 0x85}, {0x85, 0x82}, {0x8C, 0xD7}, {0x9C, 0xF7}, {0xA4, 0xA8},
    {0xA6, 0xA4}, {0xA8, 0xA6}, {0xD7, 0x8C}, {0xF7, 0x9C}, {0xDD, 0xDE},
    {0xDE, 0xDD}, {0xFD, 0xFE}, {0xFE, 0xFF}, {0xFF, 0xFD}};

using ByteMap = std::array<uint8_t, 256>;

// Bytes not in kMovedBytes stand for themselves, so the pairs must have the same set of bytes on
// both sides. Otherwise two bytes would share a target and the way back would be lost. As it is,
// 0xFD goes in as 0xFE, and 0xFE comes out as 0xFD.
constexpr ByteMap MakeMap(MapDirection direction) {
  ByteMap map{};
  for (size_t byte = 0; byte < map.size(); ++byte) map[byte] = static_cast<uint8_t>(byte);
  for (const auto& [callers, internal] : kMovedBytes) {
    if (direction == MapDirection::kInward) {
      map[callers] = internal;
    } else {
      map[internal] = callers;
    }
  }
  return map;
}

constexpr ByteMap kInwardMap = MakeMap(MapDirection::kInward);
constexpr ByteMap kOutwardMap = MakeMap(MapDirection::kOutward);

}  // namespace

// The extern declaration in the header gives this constant external linkage; without it, constexpr
// would keep the table private to this file.
constexpr std::array<uint32_t, 256> CharClassWords = MakeClassWords();

char WithoutAccent(char c) {
  for (const std::string_view accented :
       {kCircumflexVowels, kGraveVowels, kDiaeresisVowels, kAcuteVowels}) {
    const size_t index = accented.find(c);
    if (index != std::string_view::npos) return kPlainVowels[index];
  }
  return c;
}

// `accent` must be one of the four accent classes, since it picks the list by testing the letter
// found there. A vowel that already has an accent is not in kPlainVowels and comes back unchanged.
char WithAccent(CharClass accent, char c) {
  const size_t index = kPlainVowels.find(c);
  if (index == std::string_view::npos) return c;
  for (const std::string_view accented :
       {kCircumflexVowels, kGraveVowels, kDiaeresisVowels, kAcuteVowels}) {
    if (Is(accent, accented[index])) return accented[index];
  }
  return c;
}

std::string SpLowerCopy(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = Lower(c);
  return lowered;
}

std::string SpMapCharset(std::string_view text, MapDirection direction) {
  // The string gets its full size first, because the overload below writes only as far as `out`
  // reaches.
  std::string mapped(text.size(), '\0');
  SpMapCharset(text, direction, mapped);
  return mapped;
}

// The result points into `out`, and text beyond its size is cut off without notice.
std::string_view SpMapCharset(std::string_view text, MapDirection direction, std::span<char> out) {
  const ByteMap& map = direction == MapDirection::kInward ? kInwardMap : kOutwardMap;
  const size_t length = std::min(text.size(), out.size());
  for (size_t i = 0; i < length; ++i) out[i] = static_cast<char>(map[Byte(text[i])]);
  return {out.data(), length};
}

std::string SpMapOut(std::string_view text) {
  std::string mapped;
  for (const char c : text) {
    // Ligatures are tested as internal bytes, before the outward map moves them.
    if (c == kSmallOe) {
      mapped += "oe";
    } else if (c == kCapitalOe) {
      mapped += "OE";
    } else {
      mapped += static_cast<char>(kOutwardMap[Byte(c)]);
    }
  }
  // Each ligature adds a byte, so a word of full length can grow past the limit and lose its end.
  // The minimum keeps resize from padding shorter words with zeros.
  mapped.resize(std::min(mapped.size(), kMaxWordLength));
  return mapped;
}

}  // namespace qx::spell
