/*
 * Cuts the next character off a text and forms the number under which the tables list it.
 * ReadCharacter chooses among LMBCS, Unicode and native reading by the record's charset, and
 * ReadPair builds on it for two LMBCS characters. The helpers work on copies of the cursor, so the
 * caller advances by the character it gets back. A character always carries its bytes, but has no
 * code when it is cut short or too long for one.
 */
#include "langsvc/character_reader.h"

#include "platform/bytes.h"

namespace qx::langsvc {
namespace {

// A base unit and five marks.
constexpr size_t kLongestUnitSequence = 6 * kUnitSize;

Cursor After(Cursor text, const Character& character) {
  text.Advance(character);
  return text;
}

// The view runs on from the first character's bytes, so the second must lie directly behind the
// first in the same text.
std::string_view Joined(const Character& first, const Character& second) {
  return {first.bytes.data(), first.bytes.size() + second.bytes.size()};
}

// A character of `size` bytes whose code is those bytes.
Character ReadBytes(const Cursor& text, size_t size) {
  const std::string_view bytes = text.Ahead(size);
  // The text ends inside the character. What is left is returned without a code.
  if (bytes.size() < size) return {bytes};
  return {bytes, Packed(bytes)};
}

// The code is that of the character's spelling with its group byte, whichever way the text has it.
Character ReadSingleLmbcs(const Cursor& text) {
  Character character = ReadBytes(text, ClsCharBytes(text.record(), text.First()));
  // A first byte that is not high needs no group added, since the bytes as read already give the
  // full code.
  if (!character.code || !IsHighByte(text.First())) return character;
  const uint32_t group = text.record().group;
  if (character.bytes.size() == 1) *character.code |= group << 8;
  // In a double-byte group 0x10, the lone byte 0xB6 becomes 0x1010B6, and the two bytes 0x8260
  // become 0x108260.
  if (IsDoubleByteGroup(group)) *character.code |= group << 16;
  return character;
}

Character ReadLmbcs(const Cursor& text) {
  const Character character = ReadSingleLmbcs(text);
  const uint32_t code = character.code.value_or(0);
  if (code < kFirstJoiningKatakana || code > kLastJoiningKatakana) return character;

  const Cursor rest = After(text, character);
  if (rest.AtEnd()) return character;
  const Character mark = ReadSingleLmbcs(rest);
  // Anything but a sound mark stays in the text and is read as the next character.
  if (!mark.code || (*mark.code != kVoicedMark && *mark.code != kSemiVoicedMark)) return character;
  // The count of 2 lets a cursor that counts characters move past both.
  return {Joined(character, mark), JoinedKatakanaCode(code, *mark.code), 2};
}

uint16_t UnitAt(std::string_view units, size_t index) {
  return ReadLe<uint16_t>(AsBytes(units), index * kUnitSize);
}

// The bytes of the unit at the cursor and of its marks, up to one more than a sequence may have.
std::string_view ReadUnits(Cursor text) {
  const char* const start = text.position();
  size_t size = 0;
  do {
    size += kUnitSize;
    // Advances the bytes but not the count, because marks belong to the character of their base
    // unit.
    text.Advance(kUnitSize, 0);
    // A count of characters does not promise that anything follows the last one's first unit.
  } while (size <= kLongestUnitSequence && !text.AtLastCountedCharacter() && !text.AtEnd() &&
           ClsIsNonSpacingMark(text));
  return {start, size};
}

Character ReadUnicode(const Cursor& text) {
  const std::string_view first = text.Ahead(kUnitSize);
  if (first.size() < kUnitSize) return {first};

  Character character{ReadUnits(text)};
  const std::string_view units = character.bytes;
  // Six units still pass. ReadUnits may return a seventh, which shows here that the sequence is
  // too long.
  character.is_unit_sequence = units.size() <= kLongestUnitSequence;
  if (units.size() == kUnitSize) character.code = UnitAt(units, 0);
  if (units.size() == 2 * kUnitSize) {
    // The base goes into the high half: 0x0041 with the mark 0x0301 gives 0x00410301. Longer
    // sequences get no code.
    character.code = uint32_t{UnitAt(units, 0)} << 16 | UnitAt(units, 1);
  }
  return character;
}

Character ReadNative(const Cursor& text) {
  const InfoRecord& record = text.record();
  // Group 0 means that the charset has no double-byte characters, and then the lead byte table is
  // not consulted.
  const uint8_t group = DoubleByteGroupOf(record.charset);
  const bool is_lead_byte =
      group != 0 && ClsIsLeadByte(group, TableOf(record, TABLE_LEAD_BYTE), text.First());
  return ReadBytes(text, is_lead_byte ? 2 : 1);
}

}  // namespace

Character ReadCharacter(const Cursor& text) {
  const CharsetId charset = text.record().charset;
  if (IsLmbcs(charset)) return ReadLmbcs(text);
  if (IsUnicode(charset)) return ReadUnicode(text);
  return ReadNative(text);
}

Character ReadPair(const Cursor& text) {
  const Character first = ReadCharacter(text);
  const Cursor rest = After(text, first);
  // Without a usable second character the result is the first one's bytes with no code, so a table
  // of pairs finds nothing.
  if (!IsLmbcs(text.record().charset) || !first.code || rest.AtEnd() || rest.AtZero()) {
    return {first.bytes, std::nullopt, first.count};
  }
  const Character second = ReadSingleLmbcs(rest);
  Character pair{Joined(first, second), std::nullopt, first.count + 1};
  if (second.code) pair.code = PairCode(*first.code, *second.code);
  return pair;
}

bool ClsIsNonSpacingMark(const Cursor& text) {
  const std::string_view unit = text.Ahead(kUnitSize);
  if (unit.size() < kUnitSize || text.AtZero()) return false;
  return LookUpCode(UnitAt(unit, 0), TableOf(text.record(), TABLE_NONSPACING_MARKS)).Number() != 0;
}

}  // namespace qx::langsvc
