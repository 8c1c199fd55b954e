/*
 * Answers what kind of character stands at a position, as a word of property bits. ASCII
 * characters get their basic classes from code, the rest from the record's property table. Most
 * public tests go through IsInClass, which tries the ASCII shortcut, then through HasProperty to
 * TXS_QUERY_PROPERTY and PropertyWord. The two At functions serve callers that already hold a
 * cursor.
 */
#include "langsvc/properties.h"

#include "langsvc/character_reader.h"
#include "platform/ascii.h"

namespace qx::langsvc {
namespace {

constexpr uint16_t kAlphabetic = PROPERTY_UPPER | PROPERTY_LOWER;
constexpr uint16_t kAlphanumeric = kAlphabetic | PROPERTY_DIGIT;
constexpr char kDelete = 0x7F;

// The classes that an ASCII character has in every locale, known without a table.
constexpr uint16_t AsciiClasses(char c) {
  if (IsAsciiDigit(c)) return PROPERTY_DIGIT | PROPERTY_HEX_DIGIT;
  if (IsAsciiLetter(c)) {
    const uint16_t letter_case = IsAsciiUpper(c) ? PROPERTY_UPPER : PROPERTY_LOWER;
    // Upper-casing first lets one comparison cover both cases: 'f' is lower case and a hex digit,
    // 'g' just lower case.
    return AsciiUpper(c) <= 'F' ? letter_case | PROPERTY_HEX_DIGIT : letter_case;
  }
  if (c == ' ') return PROPERTY_SPACE;
  return c == kDelete ? PROPERTY_CONTROL : PROPERTY_PUNCTUATION;
}

// 0 when the table lacks the character, or fails.
uint16_t PropertyWord(const Cursor& text) {
  // A terminator gets its fixed answer without a lookup.
  if (text.AtZero()) return TXS_NUL_CHARACTER;
  const InfoRecord& record = text.record();
  const T3Table* table = TableOf(record, TABLE_PROPERTY);
  return ClsLookupChar(ReadCharacter(text), table, record, sizeof(uint16_t)).Number();
}

// Only the characters of double-byte groups can force a break.
bool MayForceBreak(const Cursor& text) {
  // Either the character's own first byte names a double-byte group, or the record's group is one
  // and applies to it.
  return !text.AtAscii() &&
         (IsDoubleByteGroup(text.First()) || IsDoubleByteGroup(text.record().group));
}

TxsStatus Answer(bool holds) { return holds ? TXS_OK : TXS_FALSE; }

TxsStatus HasProperty(const char* text, uint16_t mask, InfoHandle handle) {
  uint16_t property = 0;
  const TxsStatus status = TXS_QUERY_PROPERTY(text, &property, handle);
  // Any one bit of the mask is enough. A failed query is passed on as it is, so callers must tell
  // TXS_FALSE from an error.
  return status == TXS_OK ? Answer(property & mask) : status;
}

// The first byte of a Unicode unit is ASCII only when the unit is.
bool AtAsciiCharacter(const Cursor& text) {
  if (!IsUnicode(text.record().charset)) return text.AtAscii();
  // In little-endian units 'A' is 41 00. The bytes 41 30 begin the same way but are a different
  // character, so the second byte must be checked too.
  return IsAsciiByte(text.First()) && text.position()[1] == 0;
}

TxsStatus IsInClass(const char* text, uint16_t mask, InfoHandle handle) {
  const auto cursor = Cursor::Terminated(text, handle);
  // ASCII is answered before any table is needed, so these tests work for it even when the record
  // has no property table. A bad handle or text makes no cursor and falls through to HasProperty,
  // which reports the error.
  if (cursor && AtAsciiCharacter(*cursor)) return Answer(AsciiClasses(*text) & mask);
  return HasProperty(text, mask, handle);
}

template <typename Test>
TxsStatus TestProperty(const char* text, uint16_t* result, InfoHandle handle, Test test) {
  if (!result) return TXS_ERR_BAD_ARGUMENT;
  uint16_t property = 0;
  const TxsStatus status = TXS_QUERY_PROPERTY(text, &property, handle);
  *result = status == TXS_OK && test(property);
  return status;
}

}  // namespace

bool AtWordCharacter(const Cursor& text) {
  // Must come first, since the tests that follow read the character at the cursor.
  if (text.AtEnd()) return false;
  return (text.AtAscii() ? AsciiClasses(text.First()) : PropertyWord(text)) & kAlphanumeric;
}

bool AtBreakCharacter(const Cursor& text) {
  // The cheap group test comes before the table lookup, so most text without double-byte groups
  // avoids the lookup.
  return !text.AtEnd() && MayForceBreak(text) && (PropertyWord(text) & PROPERTY_FORCES_BREAK);
}

extern "C" {

TxsStatus TXS_QUERY_PROPERTY(const char* text, uint16_t* property, InfoHandle handle) {
  auto cursor = Cursor::Terminated(text, handle);
  if (!cursor || !property) return TXS_ERR_BAD_ARGUMENT;
  // A missing table is an error, whereas a table that lacks the character gives property 0 with
  // TXS_OK.
  if (!TableOf(cursor->record(), TABLE_PROPERTY)) return TXS_ERR_TABLE_MISSING;
  // Has to happen before the read below, so that Unicode text is looked up by units.
  cursor->UseUnitsForUnicode();
  *property = PropertyWord(*cursor);
  return TXS_OK;
}

TxsStatus TXS_TEST_PROPERTY(const char* text, uint16_t mask, uint16_t* result, InfoHandle handle) {
  // One common bit is enough here, while TXS_TEST_PROPERTY_EQUAL wants the whole word: a word with
  // PROPERTY_UPPER and PROPERTY_HEX_DIGIT passes a mask of PROPERTY_UPPER but does not equal it.
  return TestProperty(text, result, handle, [=](uint16_t word) { return (word & mask) != 0; });
}

TxsStatus TXS_TEST_PROPERTY_EQUAL(const char* text, uint16_t value, uint16_t* result,
                                  InfoHandle handle) {
  return TestProperty(text, result, handle, [=](uint16_t word) { return word == value; });
}

TxsStatus TXS_ISALPHA(const char* text, InfoHandle handle) {
  return IsInClass(text, kAlphabetic, handle);
}

TxsStatus TXS_ISALNUM(const char* text, InfoHandle handle) {
  return IsInClass(text, kAlphanumeric, handle);
}

TxsStatus TXS_ISCNTRL(const char* text, InfoHandle handle) {
  return IsInClass(text, PROPERTY_CONTROL, handle);
}

TxsStatus TXS_ISDIGIT(const char* text, InfoHandle handle) {
  return IsInClass(text, PROPERTY_DIGIT, handle);
}

TxsStatus TXS_ISLOWER(const char* text, InfoHandle handle) {
  return IsInClass(text, PROPERTY_LOWER, handle);
}

TxsStatus TXS_ISPUNCT(const char* text, InfoHandle handle) {
  return IsInClass(text, PROPERTY_PUNCTUATION, handle);
}

TxsStatus TXS_ISSPACE(const char* text, InfoHandle handle) {
  return IsInClass(text, PROPERTY_SPACE, handle);
}

TxsStatus TXS_ISUPPER(const char* text, InfoHandle handle) {
  return IsInClass(text, PROPERTY_UPPER, handle);
}

TxsStatus TXS_ISXDIGIT(const char* text, InfoHandle handle) {
  return IsInClass(text, PROPERTY_HEX_DIGIT, handle);
}

TxsStatus TXS_ISARITH(const char* text, InfoHandle handle) {
  // Asks the table even for ASCII. AsciiClasses does not set the arithmetic or pitch bits, so the
  // shortcut of IsInClass would answer TXS_FALSE for every ASCII character.
  return HasProperty(text, PROPERTY_ARITHMETIC, handle);
}

TxsStatus TXS_ISFULLP(const char* text, InfoHandle handle) {
  return HasProperty(text, PROPERTY_FULL_PITCH, handle);
}

TxsStatus TXS_ISHALFP(const char* text, InfoHandle handle) {
  return HasProperty(text, PROPERTY_HALF_PITCH, handle);
}

TxsStatus TXS_ISFORCEBRK(const char* text, InfoHandle handle) {
  const auto cursor = Cursor::Terminated(text, handle);
  // Characters that cannot force a break are answered without a property table. Bad arguments go
  // on to HasProperty for their error.
  if (cursor && !MayForceBreak(*cursor)) return TXS_FALSE;
  return HasProperty(text, PROPERTY_FORCES_BREAK, handle);
}

TxsStatus TXS_ISLEADBYTE(const char* byte, InfoHandle handle) {
  const InfoRecord* record = Resolve(handle);
  if (!record || !byte) return TXS_ERR_BAD_ARGUMENT;
  // Looks at a single byte in the record's group, without reading the text around it. A zero byte
  // gives TXS_FALSE.
  return Answer(ClsIsLeadByte(record->group, TableOf(*record, TABLE_LEAD_BYTE), *byte));
}

}  // extern "C"
}  // namespace qx::langsvc
