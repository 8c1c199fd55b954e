// Between LMBCS and the other charsets.

#include "langsvc/encoding.h"
#include "tools/langtables/bodies.h"
#include "tools/langtables/body_builder.h"

namespace qx::langsvc {
namespace {

using platform::CharMap;
using platform::Charset;

constexpr uint32_t kFirstControlCode = kGroupControls << 8 | kControlOffset;
constexpr CodeRange kHighBytes = {kFirstHighByte, 0xFF};

BodyBuilder ToLmbcsBuilder() { return {kFormatOneCharacter, NotFoundAction::kFail}; }
BodyBuilder FromLmbcsBuilder() { return {kFormatByte, NotFoundAction::kFail}; }

Entries ControlsToLmbcs() {
  Entries entries;
  for (uint32_t control = 0; control < kFirstAscii; ++control) {
    entries[control] = Spelling(kFirstControlCode + control);
  }
  return entries;
}

// What every native set has below 0x80.
BodyBuilder LowHalfToLmbcs() {
  return ToLmbcsBuilder()
      .Ranges(kEightBitEntry, ControlsToLmbcs())
      .Arithmetic(kAsciiCodes, Operation::kIdentity);
}

Entries LowHalfFromLmbcs() {
  Entries entries;
  for (const CodedCharacter& character : EightBitCharacters()) {
    if (character.point < kFirstHighByte) entries[character.code] = Spelling(character.point);
  }
  return entries;
}

Bytes EightBitToLmbcs(const CharMap& map) {
  if (map.charset() == Charset::kCp850) {
    return LowHalfToLmbcs()
        .Arithmetic(kHighBytes, Operation::kOr, kFormatUint16, kGroupCp850 << 8)
        .Build();
  }
  Entries entries = ControlsToLmbcs();
  for (uint16_t byte = kFirstAscii; byte <= kHighBytes.last; ++byte) {
    const std::optional<platform::LmbcsCode> code = map.ToLmbcs(byte);
    entries[byte] = code ? Spelling(CodeOf(*code)) : Bytes();
  }
  return ToLmbcsBuilder().Ranges(kEightBitEntry, entries).Build();
}

Bytes EightBitFromLmbcs(const CharMap& map) {
  Entries entries;
  for (const CodedCharacter& character : AllCharacters()) {
    if (const auto byte = map.FromUnicode(character.point)) {
      entries[character.code] = Spelling(*byte);
    }
  }
  return FromLmbcsBuilder().Ranges(kFormatByte, entries).Build();
}

// A unit and its mark form one code when they are read, so each such pair needs a record.
void AddUnitsWithMarks(Entries& pairs, const CodedCharacter& character) {
  const std::u32string_view parts = FactsOf(character.point).decomposed;
  if (parts.size() != 2) return;
  pairs[parts[0] << 16 | parts[1]] = Spelling(PreferredCode(character.point));
}

Bytes UnicodeToLmbcs() {
  Entries latin1 = ControlsToLmbcs();
  Entries others;
  Entries pairs;
  for (const CodedCharacter& character : AllCharacters()) {
    Entries& entries = character.point <= kHighBytes.last ? latin1 : others;
    entries[character.point] = Spelling(PreferredCode(character.point));
    AddUnitsWithMarks(pairs, character);
  }
  return ToLmbcsBuilder()
      .Ranges(kEightBitEntry, latin1)
      .List(kAnyCharacterEntry, pairs)
      .List(kAnyCharacterEntry, others, kUnitSize)
      .Build();
}

Bytes UnicodeFromLmbcs() {
  Entries units;
  for (const CodedCharacter& character : AllCharacters()) {
    units[character.code] = LittleEndian<uint16_t>(character.point);
  }
  Entries joined;
  for (uint32_t katakana = kFirstJoiningKatakana; katakana <= kLastJoiningKatakana; ++katakana) {
    for (const uint32_t mark : {kVoicedMark, kSemiVoicedMark}) {
      Bytes& both = joined[JoinedKatakanaCode(katakana, mark)] = units.at(katakana);
      Append(both, units.at(mark));
    }
  }
  return BodyBuilder(kFormatAsEntry, NotFoundAction::kFail)
      .Ranges(kFormatUint16, units)
      .List(2 * kUnitSize, joined)
      .Build();
}

struct Fallback {
  char replacement;
  std::u32string_view characters;
};

constexpr Fallback kFallbacks[] = {
    {' ', U"\u00A0"},   {'!', U"¡"},         {'"', U"“”„«»¨˝"}, {'#', U"▀▄█▌▐░▒▓■"},
    {'\'', U"‘’´"},     {'*', U"•∙·†‡"},     {',', U"‚¸"},      {'-', U"–—\u00AD─¯"},
    {'.', U"…˙"},       {'/', U"⁄÷"},        {'<', U"‹"},       {'=', U"═"},
    {'>', U"›"},        {'?', U"¿"},         {'^', U"ˆ"},       {'_', U"‗"},
    {'|', U"¦│║"},      {'~', U"˜≈"},        {'1', U"¹"},       {'2', U"²"},
    {'3', U"³"},        {'x', U"×"},         {'f', U"ƒ"},       {'+', U"┌┐└┘├┤┬┴┼╔╗╚╝╠╣╦╩╬"},
    {'A', U"ÀÁÂÃÄÅĂĄ"}, {'a', U"àáâãäåăąª"}, {'C', U"ÇĆČ"},     {'c', U"çćč¢"},
    {'D', U"ÐĎĐ"},      {'d', U"ðďđ"},       {'E', U"ÈÉÊËĘĚ"},  {'e', U"èéêëęě"},
    {'I', U"ÌÍÎÏ"},     {'i', U"ìíîïı"},     {'L', U"ĹĽŁ"},     {'l', U"ĺľł"},
    {'N', U"ÑŃŇ"},      {'n', U"ñńň"},       {'O', U"ÒÓÔÕÖØŐ"}, {'o', U"òóôõöøőº"},
    {'R', U"ŔŘ"},       {'r', U"ŕř"},        {'S', U"ŚŞŠ"},     {'s', U"śşš"},
    {'T', U"ŢŤ"},       {'t', U"ţť"},        {'U', U"ÙÚÛÜŮŰ"},  {'u', U"ùúûüůűµ"},
    {'Y', U"ÝŸ"},       {'y', U"ýÿ"},        {'Z', U"ŹŻŽ"},     {'z', U"źżž"},
};

}  // namespace

TranslateBodies EightBitTranslation(Charset charset) {
  const CharMap& map = CharMap::Of(charset);
  return {EightBitToLmbcs(map), EightBitFromLmbcs(map)};
}

TranslateBodies AsciiTranslation() {
  return {LowHalfToLmbcs().Build(),
          FromLmbcsBuilder().Ranges(kFormatByte, LowHalfFromLmbcs()).Build()};
}

// The group is the charset, so only the group byte comes and goes.
TranslateBodies DoubleByteTranslation(uint8_t group) {
  BodyBuilder to_lmbcs = LowHalfToLmbcs();
  to_lmbcs.Arithmetic({kFirstHighByte, 0xFFFF}, Operation::kAddGroup, kFormatUint32, group);

  BodyBuilder from_lmbcs = FromLmbcsBuilder();
  from_lmbcs.Arithmetic(DoubleByteCodes(group), Operation::kRemoveGroup)
      .Arithmetic(SingleByteCodes(group), Operation::kRemoveGroup)
      .Ranges(kFormatByte, LowHalfFromLmbcs());
  if (group == kGroupCp932) from_lmbcs.Arithmetic(kJoinedKatakanaCodes, Operation::kRemoveGroup);
  return {to_lmbcs.Build(), from_lmbcs.Build()};
}

TranslateBodies UnicodeTranslation() { return {UnicodeToLmbcs(), UnicodeFromLmbcs()}; }

Bytes FallbackBody() {
  Entries entries;
  for (const CodedCharacter& character : EightBitCharacters()) {
    for (const Fallback& fallback : kFallbacks) {
      if (fallback.characters.find(character.point) == std::u32string_view::npos) continue;
      entries[character.code] = Spelling(fallback.replacement);
    }
  }
  return ToLmbcsBuilder().List(kFormatByte, entries).Build();
}

}  // namespace qx::langsvc
