/*
 * Steps over one character and gives it back in another case or pitch. ClsFetchFolded picks the
 * route for a match mode, and table lookups on these routes go through FetchMapped. Shortcuts
 * ahead of it return characters that need no table.
 */
#include "langsvc/fetch.h"

#include "langsvc/character_reader.h"
#include "platform/ascii.h"

namespace qx::langsvc {
namespace {

bool AtDoubleByteCharacter(const Cursor& text) {
  const std::string_view character = text.Peek();
  if (IsHighByte(character[0])) return character.size() == 2;
  // Three bytes with a second group byte hold a single-byte character: 10 10 A6, a half-width
  // katakana, is not double-byte, so ClsFetchFullPitch still looks it up.
  return character.size() == 3 && !IsGroupByte(character[1]);
}

std::optional<ShortText> FetchHalfPitchUpper(Cursor& text) {
  const std::optional<ShortText> half = ClsFetchHalfPitch(text);
  if (!half) return std::nullopt;
  ShortText folded;
  // Half pitch can make two characters of one, such as a katakana and its mark, so each is mapped
  // to upper case by itself.
  for (Cursor rest(half->view(), text.record()); !rest.AtEnd();) {
    const std::optional<ShortText> upper = FetchMapped(rest, TABLE_TO_UPPER);
    if (!upper || !folded.Append(upper->view())) return std::nullopt;
  }
  return folded;
}

}  // namespace

std::optional<ShortText> FetchMapped(Cursor& text, TableClass table_class) {
  const Character character = ReadCharacter(text);
  // Has to be asked before Advance, after which the cursor looks at the following character.
  const bool is_zero = text.AtZero();
  text.Advance(character);
  if (is_zero) return ShortText(character.bytes);

  const InfoRecord& record = text.record();
  const Lookup lookup = ClsLookupChar(character, TableOf(record, table_class), record);
  if (lookup.failed()) return std::nullopt;
  return lookup.found() ? lookup.result : ShortText(character.bytes);
}

std::optional<ShortText> ClsFetchHalfPitch(Cursor& text) {
  const bool may_be_double_byte =
      IsDoubleByteGroup(text.First()) || IsDoubleByteGroup(text.record().group);
  if (text.AtAscii() || !may_be_double_byte) return ShortText(text.Take());
  return FetchMapped(text, TABLE_TO_HALF_PITCH);
}

std::optional<ShortText> ClsFetchFullPitch(Cursor& text) {
  if (AtDoubleByteCharacter(text)) return ShortText(text.Take());
  return FetchMapped(text, TABLE_TO_FULL_PITCH);
}

std::optional<ShortText> ClsFetchFolded(Cursor& text, uint16_t mode) {
  if (mode == MATCH_EXACT) return ShortText(text.Take());
  if (text.AtAscii() || text.AtZero()) {
    const char byte = text.Take().front();
    const char folded = mode == MATCH_FOLD_PITCH ? byte : AsciiUpper(byte);
    return ShortText({&folded, 1});
  }
  if (mode == MATCH_FOLD_PITCH) return ClsFetchHalfPitch(text);
  if (mode == MATCH_FOLD_CASE) return FetchMapped(text, TABLE_TO_UPPER);
  return FetchHalfPitchUpper(text);
}

}  // namespace qx::langsvc
