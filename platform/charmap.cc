/*
 * Translates between native codes, Unicode, LMBCS and UTF-8 by looking characters up in constant
 * sorted tables. Unicode is the hub: a whole-text conversion takes one character off the front,
 * looks it up, appends the result, and gives up on the whole text at the first one that has no
 * counterpart. The maps are immutable and shared by the whole process. The euro conversions at the
 * end treat the euro sign themselves and leave the rest to the CP 1252 map; the one from UTF-8 has
 * a fast path that falls back on the general one.
 */
#include "platform/charmap.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "platform/ascii.h"
#include "platform/code_pairs.h"
#include "platform/utf8.h"

namespace qx::platform {
namespace {

constexpr uint16_t kAsciiEnd = 0x80;
constexpr int kNoCodePage = 0;

}  // namespace

constexpr CharMap::CharMap(Charset charset, int code_page, std::span<const CodePair> to_unicode,
                           std::span<const CodePair> from_unicode)
    : charset_(charset),
      code_page_(code_page),
      to_unicode_(to_unicode),
      from_unicode_(from_unicode) {}

// The maps are static and hold spans over constant tables, so what Of and ForCodePage give stays
// valid for the life of the process.
std::span<const CharMap> CharMap::All() {
  static constexpr CharMap kMaps[] = {
      {Charset::kCp437, 437, kCp437ToUnicode, kCp437FromUnicode},
      {Charset::kCp850, 850, kCp850ToUnicode, kCp850FromUnicode},
      {Charset::kCp851, 851, kCp851ToUnicode, kCp851FromUnicode},
      {Charset::kCp852, 852, kCp852ToUnicode, kCp852FromUnicode},
      {Charset::kCp860, 860, kCp860ToUnicode, kCp860FromUnicode},
      {Charset::kCp863, 863, kCp863ToUnicode, kCp863FromUnicode},
      {Charset::kCp865, 865, kCp865ToUnicode, kCp865FromUnicode},
      {Charset::kCp932, 932, kCp932ToUnicode, kCp932FromUnicode},
      {Charset::kCp1252, 1252, kCp1252ToUnicode, kCp1252FromUnicode},
      {Charset::kIso8859_1, kNoCodePage, kIso8859_1ToUnicode, kIso8859_1FromUnicode},
      {Charset::kDecMcs, kNoCodePage, kDecMcsToUnicode, kDecMcsFromUnicode},
      {Charset::kMacScript0, kNoCodePage, kMacScript0ToUnicode, kMacScript0FromUnicode},
  };
  return kMaps;
}

const CharMap& CharMap::Of(Charset charset) {
  // Dereferenced with no test for the end, so a new Charset needs its row in All() before it is
  // asked for.
  return *std::ranges::find(All(), charset, &CharMap::charset);
}

const CharMap* CharMap::ForCodePage(int code_page) {
  const auto map = std::ranges::find(All(), code_page, &CharMap::code_page);
  // Three sets share kNoCodePage, so a search for 0 would find ISO 8859-1, the first of them; the
  // test turns that into null.
  return code_page == kNoCodePage || map == All().end() ? nullptr : &*map;
}

std::optional<char32_t> CharMap::ToUnicode(uint16_t native) const {
  if (native < kAsciiEnd) return native;
  return FindCode(to_unicode_, native);
}

std::optional<uint16_t> CharMap::FromUnicode(char32_t character) const {
  if (character < kAsciiEnd) return character;
  return FindCode(from_unicode_, character);
}

std::optional<LmbcsCode> CharMap::ToLmbcs(uint16_t native) const {
  const std::optional<char32_t> character = ToUnicode(native);
  if (!character) return std::nullopt;
  if (charset_ == Charset::kCp932 && native >= kAsciiEnd) return LmbcsCode{kGroupCp932, native};
  return LmbcsFromUnicode(*character);
}

std::optional<uint16_t> CharMap::FromLmbcs(LmbcsCode code) const {
  const std::optional<char32_t> character = LmbcsToUnicode(code);
  if (!character) return std::nullopt;
  // CP 932 holds some characters twice, and the way through Unicode would merge their codes.
  if (charset_ == Charset::kCp932 && code.group == kGroupCp932) return code.value;
  return FromUnicode(*character);
}

std::optional<uint16_t> CharMap::Take(std::string_view& text) const {
  if (text.empty()) return std::nullopt;
  uint16_t native = static_cast<uint8_t>(text.front());
  if (IsLeadByte(native)) {
    // Nothing has been removed yet, so a caller can tell a lone lead byte from the end by what is
    // left in `text`.
    if (text.size() < 2) return std::nullopt;
    text.remove_prefix(1);
    native = static_cast<uint16_t>(native << 8 | static_cast<uint8_t>(text.front()));
  }
  text.remove_prefix(1);
  return native;
}

void CharMap::Append(std::string& text, uint16_t native) {
  // The reverse of Take: 0x82A0 goes out as 0x82 then 0xA0, and 0x41 as a single byte.
  if (native > 0xFF) text.push_back(static_cast<char>(native >> 8));
  text.push_back(static_cast<char>(native));
}

std::optional<std::string> CharMap::ToUtf8(std::string_view text) const {
  std::string result;
  result.reserve(text.size());
  while (!text.empty()) {
    const std::optional<uint16_t> native = Take(text);
    const std::optional<char32_t> character = native ? ToUnicode(*native) : std::nullopt;
    if (!character) return std::nullopt;
    AppendUtf8(result, *character);
  }
  return result;
}

std::optional<std::string> CharMap::FromUtf8(std::string_view text) const {
  if (std::ranges::all_of(text, IsAscii)) return std::string(text);

  std::string result;
  result.reserve(text.size());
  while (!text.empty()) {
    const std::optional<char32_t> character = TakeUtf8(text);
    const std::optional<uint16_t> native = character ? FromUnicode(*character) : std::nullopt;
    if (!native) return std::nullopt;
    Append(result, *native);
  }
  return result;
}

namespace {

constexpr std::string_view kEuroUtf8 = "\xE2\x82\xAC";
constexpr char kEuroCp1252 = '\x80';

// Converts the pieces of `text` between the separators one by one, and joins them with `joint`.
std::optional<std::string> ConvertAround(
    std::string_view text, std::string_view separator, std::string_view joint,
    std::optional<std::string> (CharMap::*convert)(std::string_view) const) {
  const CharMap& map = CharMap::Of(Charset::kCp1252);
  std::string result;
  for (;;) {
    const size_t at = text.find(separator);
    // When no separator is left, `at` is npos and the piece is the whole rest. Two separators in a
    // row, or one at either end, leave an empty piece, which converts to an empty string.
    const std::optional<std::string> piece = (map.*convert)(text.substr(0, at));
    if (!piece) return std::nullopt;
    result += *piece;
    if (at == std::string_view::npos) return result;
    result += joint;
    text.remove_prefix(at + separator.size());
  }
}

}  // namespace

std::optional<std::string> Cp1252WithEuroToUtf8(std::string_view text) {
  return ConvertAround(text, std::string_view(&kEuroCp1252, 1), kEuroUtf8, &CharMap::ToUtf8);
}

bool Cp1252WithEuroFromUtf8(std::string_view text, std::string& result) {
  // Nearly every character of the languages that write in this code page is ASCII, the euro sign
  // or one of the two-byte characters below U+0100, so those are mapped through a table made once
  // from the map; any other character takes the general way, with the whole text.
  static constexpr int16_t kUnassigned = -1;
  static const std::array<int16_t, 0x100> kLow = [] {
    const CharMap& map = CharMap::Of(Charset::kCp1252);
    std::array<int16_t, 0x100> table{};
    for (char32_t character = 0; character < table.size(); ++character) {
      const std::optional<uint16_t> native = map.FromUnicode(character);
      table[character] = native && *native <= 0xFF ? static_cast<int16_t>(*native) : kUnassigned;
    }
    return table;
  }();
  constexpr uint8_t kFirstLead = 0xC2;  // Of U+0080; 0xC0 and 0xC1 would begin overlong forms.
  constexpr uint8_t kLastLead = 0xC3;   // Of U+00FF.

  // `text` must not point into `result`, which is emptied before the first byte is read.
  result.clear();
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i]);
    if (lead < kAsciiEnd) {
      result.push_back(text[i++]);
      continue;
    }
    // Tested before the lead byte, since 0xE2 is above kLastLead and would send the whole text the
    // general way.
    if (text.substr(i, kEuroUtf8.size()) == kEuroUtf8) {
      result.push_back(kEuroCp1252);
      i += kEuroUtf8.size();
      continue;
    }
    // At the end of the text the missing byte counts as 0, which fails the trail test below.
    const auto trail = i + 1 < text.size() ? static_cast<uint8_t>(text[i + 1]) : 0;
    if (lead < kFirstLead || lead > kLastLead || (trail & 0xC0) != 0x80) {
      std::optional<std::string> converted =
          ConvertAround(text, kEuroUtf8, std::string_view(&kEuroCp1252, 1), &CharMap::FromUtf8);
      if (converted) result = std::move(*converted);
      return converted.has_value();
    }
    // The bytes 0xC3 0xA9 give 3 << 6 | 0x29, which is 0xE9. With a lead of 0xC2 or 0xC3 the index
    // runs from 0x80 to 0xFF, inside the table.
    const int16_t native = kLow[(lead & 0x1F) << 6 | (trail & 0x3F)];
    if (native == kUnassigned) return false;
    result.push_back(static_cast<char>(native));
    i += 2;
  }
  return true;
}

std::optional<std::string> Cp1252WithEuroFromUtf8(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  if (!Cp1252WithEuroFromUtf8(text, result)) return std::nullopt;
  return result;
}

}  // namespace qx::platform
