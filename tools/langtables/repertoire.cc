#include "tools/langtables/repertoire.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "langsvc/encoding.h"
#include "platform/charmap.h"

namespace qx::langsvc {
namespace {

constexpr UnicodeFacts kFacts[] = {
#include "tools/langtables/unicode_facts.inc"
};

void AddGroup(std::vector<CodedCharacter>& characters, uint8_t group, CodeRange values) {
  for (uint32_t value = values.first; value <= values.last; ++value) {
    const platform::LmbcsCode code{group, static_cast<uint16_t>(value)};
    if (const auto point = platform::LmbcsToUnicode(code)) {
      characters.push_back({CodeOf(code), group, *point});
    }
  }
}

std::vector<CodedCharacter> ListEightBitCharacters() {
  std::vector<CodedCharacter> characters;
  AddGroup(characters, platform::kGroupAscii, kAsciiCodes);
  for (uint8_t group = kGroupCp850; group <= kGroupControls; ++group) {
    AddGroup(characters, group, {0x01, 0xFF});
  }
  return characters;
}

std::vector<CodedCharacter> ListAllCharacters() {
  std::vector<CodedCharacter> characters = EightBitCharacters();
  AddGroup(characters, kGroupCp932, {kFirstHighByte, 0xFFFF});
  return characters;
}

}  // namespace

const UnicodeFacts& FactsOf(char32_t point) {
  const auto* facts = std::ranges::lower_bound(kFacts, point, {}, &UnicodeFacts::point);
  if (facts == std::end(kFacts) || facts->point != point) {
    throw std::out_of_range("LMBCS lacks the code point " + std::to_string(uint32_t{point}));
  }
  return *facts;
}

bool CodedCharacter::IsDoubleByte() const {
  return IsDoubleByteGroup(group) && code >= DoubleByteCodes(group).first;
}

const std::vector<CodedCharacter>& EightBitCharacters() {
  static const std::vector<CodedCharacter> characters = ListEightBitCharacters();
  return characters;
}

const std::vector<CodedCharacter>& AllCharacters() {
  static const std::vector<CodedCharacter> characters = ListAllCharacters();
  return characters;
}

uint32_t CodeOf(platform::LmbcsCode code) {
  std::string spelling;
  platform::AppendLmbcs(spelling, code, platform::kGroupAscii);
  return Packed(spelling);
}

uint32_t PreferredCode(char32_t point) { return CodeOf(platform::LmbcsFromUnicode(point).value()); }

std::optional<uint32_t> CodeInGroup(char32_t point, uint8_t group) {
  if (group == kGroupCp932) {
    const auto native = platform::CharMap::Of(platform::Charset::kCp932).FromUnicode(point);
    if (!native || *native < kFirstHighByte) return std::nullopt;
    return CodeOf({group, *native});
  }
  for (const CodedCharacter& character : EightBitCharacters()) {
    if (character.point == point && character.group == group) return character.code;
  }
  return std::nullopt;
}

Bytes Spelling(uint32_t code) {
  Bytes bytes;
  AppendBe<uint32_t>(bytes, code);
  std::erase(bytes, std::byte{0});
  return bytes;
}

}  // namespace qx::langsvc
