/*
 * Finds a character in a table and returns the bytes that the table holds for it. The public
 * lookups pick a table body and pass it to SearchSections, which tries the sections in order and
 * writes the first hit in the body's output format. When nothing covers the character, the table's
 * own not-found action may supply a result instead. No state is kept between calls, and a bad
 * table or too little room comes back as a status with an empty result.
 */
#include "langsvc/lookup.h"

#include <algorithm>

#include "langsvc/encoding.h"
#include "langsvc/resources.h"
#include "langsvc/table.h"
#include "langsvc/table_output.h"
#include "platform/bytes.h"

namespace qx::langsvc {
namespace {

using namespace std::string_view_literals;

// A list with wider keys than this is keyed by sequences of Unicode units.
constexpr size_t kWidestCodeKey = 4;

// The unit at `offset`, or the terminator where `units` has ended.
uint16_t UnitAt(std::string_view units, size_t offset) {
  return Holds(AsBytes(units), offset, kUnitSize) ? ReadLe<uint16_t>(AsBytes(units), offset) : 0;
}

// Compares unit by unit as numbers, because the bytes are little-endian: 0x00FF (FF 00) must sort
// before 0x0100 (00 01), which a plain byte comparison would reverse. A sequence that is a prefix
// of the other sorts first, since its end reads as 0.
std::strong_ordering CompareUnits(std::string_view a, std::string_view b) {
  size_t offset = 0;
  while (UnitAt(a, offset) != 0 && UnitAt(a, offset) == UnitAt(b, offset)) offset += kUnitSize;
  return UnitAt(a, offset) <=> UnitAt(b, offset);
}

const char* FindInList(TableSection list, const Character& character) {
  // Wide keys are compared with the character's bytes, narrow ones with its code. A character that
  // lacks the form a list needs is simply not in that list.
  if (list.key_width() > kWidestCodeKey) {
    if (!character.is_unit_sequence) return nullptr;
    return list.FindRecord(
        [&](std::string_view key) { return CompareUnits(key, character.bytes); });
  }
  if (!character.code) return nullptr;
  // Keeps the low bytes that a key can hold: a width of 2 gives 0xFFFF. The shift is done in 64
  // bits because a width of 4 shifts by 32.
  const uint64_t key_mask = (uint64_t{1} << 8 * list.key_width()) - 1;
  const uint64_t wanted = *character.code & key_mask;
  return list.FindRecord([&](std::string_view key) { return Packed<uint64_t>(key) <=> wanted; });
}

// The section's data for the character, or null when the section does not cover it.
const char* FindEntry(TableSection section, const Character& character) {
  if (section.type() == SECTION_LIST) return FindInList(section, character);
  if (!character.code || !section.Covers(*character.code)) return nullptr;
  // A range holds one entry per code: with first code 0x40 and entries of 2 bytes, code 0x43 is at
  // offset 6. The other types have one block of data for the whole section.
  if (section.type() != SECTION_RANGE) return section.data();
  return section.data() + (*character.code - section.first_code()) * section.entry_size();
}

// The first section that covers the character decides.
Lookup SearchSections(TableBody body, const Character& character, OptimizationGroup group) {
  const Format format = body.output_format();
  for (auto section = body.FirstSection(); section; section = section->Next()) {
    // An unknown section type spoils the whole table; skipping it could let a later section answer
    // wrongly.
    if (section->type() > SECTION_ARITHMETIC) return {LOOKUP_BAD_TABLE};
    const char* entry = FindEntry(*section, character);
    if (!entry) continue;
    if (section->type() != SECTION_ARITHMETIC) {
      return {LOOKUP_FOUND, ClsWriteOutput(entry, section->entry_size(), format, group)};
    }
    // The code is present here, because FindEntry returns data for an arithmetic section only when
    // there is one.
    const std::optional<ShortText> result = Calculate(*section, *character.code, format, group);
    return result ? Lookup{LOOKUP_FOUND, *result} : Lookup{LOOKUP_BAD_TABLE};
  }
  return {LOOKUP_NOT_FOUND};
}

// Fixed results have the width of the value they stand for. The literals are string views, so
// their zero bytes count; as plain C strings they would end at the first zero and come out empty.
Lookup ApplyNotFoundAction(TableBody body, const Character& character) {
  switch (body.not_found_action()) {
    case NotFoundAction::kCopy:
      return {LOOKUP_FOUND, ShortText(character.bytes)};
    case NotFoundAction::kFalse:
    case NotFoundAction::kEmptyText:
      return {LOOKUP_FOUND, ShortText("\0"sv)};
    case NotFoundAction::kTrue:
      return {LOOKUP_FOUND, ShortText("\1"sv)};
    case NotFoundAction::kZeroUint16:
      return {LOOKUP_FOUND, ShortText("\0\0"sv)};
    case NotFoundAction::kZeroUint32:
      return {LOOKUP_FOUND, ShortText("\0\0\0\0"sv)};
    default:
      return {LOOKUP_NOT_FOUND};
  }
}

Lookup SearchTable(const T3Table* table, const Character& character, OptimizationGroup group,
                   size_t room) {
  if (!IsUsable(table)) return {LOOKUP_BAD_TABLE};
  const TableBody body = TableHeader(table).Body();
  // Too little room for the format fails before any search, even if the character is not in the
  // table. The check at the end is still needed, as the actual result, such as a copied character,
  // can be longer than that.
  if (room < SizeOf(body.output_format())) return {LOOKUP_OUTPUT_SMALL};
  Lookup lookup = SearchSections(body, character, group);
  if (lookup.status == LOOKUP_NOT_FOUND) lookup = ApplyNotFoundAction(body, character);
  return lookup.result.size() <= room ? lookup : Lookup{LOOKUP_OUTPUT_SMALL};
}

// A translate table marks the gaps in its ranges with zeros.
bool IsGap(std::string_view result, Format format) {
  const std::string_view first = result.substr(0, format == kFormatAsEntry ? kUnitSize : 1);
  return Packed(first) == 0;
}

}  // namespace

// Uses at most the first four bytes: 34 12 reads as 0x1234.
uint32_t Lookup::Number() const {
  const ByteView bytes = AsBytes(result.view());
  return static_cast<uint32_t>(ReadLeUnsigned(bytes, 0, std::min(bytes.size(), sizeof(uint32_t))));
}

Lookup ClsLookupChar(const Character& character, const T3Table* table, const InfoRecord& record,
                     size_t room) {
  // For a double-byte charset the room must hold the longest possible character, whatever this
  // table would write.
  if (DoubleByteGroupOf(record.charset) != 0 && room < TXS_MAX_CHARACTER_SIZE) {
    return {LOOKUP_OUTPUT_SMALL};
  }
  return SearchTable(table, character, record.group, room);
}

// The character has a code but no bytes, so a table whose not-found action is a copy yields a
// found but empty result.
Lookup LookUpCode(uint32_t code, const T3Table* table) {
  return SearchTable(table, {.code = code}, 0, ShortText::kCapacity);
}

Lookup LookUpTranslation(const Character& character, const T3Table* table, CharsetId source,
                         OptimizationGroup target_group) {
  if (!IsUsable(table)) return {LOOKUP_BAD_TABLE};
  const TableHeader header(table);
  const TableBody body = header.charset() == source ? header.ToLmbcsBody() : header.FromLmbcsBody();
  Lookup lookup = SearchSections(body, character, target_group);
  // Unlike in SearchTable, the not-found action also replaces a result that was found but is zero.
  if (!lookup.failed() && IsGap(lookup.result.view(), body.output_format())) {
    lookup = ApplyNotFoundAction(body, character);
  }
  return lookup;
}

bool ClsIsLeadByte(uint8_t group, const T3Table* table, uint8_t byte) {
  // A null table is replaced by the built-in one for double-byte groups alone; a table that the
  // caller passes is asked about any group. The key is the group above the byte, so group 0x10 and
  // byte 0x81 look up 0x1081. A failed lookup has no result and counts as no lead byte.
  if (byte == 0 || (!table && !IsDoubleByteGroup(group))) return false;
  const Lookup lookup = LookUpCode(group << 8 | byte, table ? table : AsTable(kLeadByteResource));
  return static_cast<uint8_t>(lookup.Number()) != 0;
}

}  // namespace qx::langsvc
