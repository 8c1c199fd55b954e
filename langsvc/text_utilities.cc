// The small services: message parameters, composing, controls, blanks and key functions.

#include <array>

#include "langsvc/character_reader.h"
#include "langsvc/fetch.h"
#include "langsvc/output.h"

namespace qx::langsvc {
namespace {

// Serves small requests on text: filling parameters into a message, composing a character from a
// pair, spelling controls, skipping blanks, and reading or writing key functions and ASCII. The
// exported functions share no state beyond the record behind the handle, and check their arguments
// before they write to the caller's text. Those that take a pointer to a cursor move it only on
// success.
constexpr std::string_view kParameterMark = "^";
constexpr std::string_view kParameterNumbers = "1234";

using Parameters = std::array<const char*, kParameterNumbers.size()>;

// False when the message names a null parameter.
bool Expand(Cursor message, const Parameters& parameters, Output& output) {
  while (!message.AtEnd()) {
    const std::string_view character = message.Take();
    const std::string_view next = character == kParameterMark ? message.Take() : "";
    // The size test matters because searching for an empty text finds it at 0, which would pick
    // the first parameter. ^2 gives index 1, while ^7 is not found and is written as it stands, as
    // is ^^.
    const size_t index = next.size() == 1 ? kParameterNumbers.find(next) : parameters.size();
    if (index >= parameters.size()) {
      output.Write(character);
      output.Write(next);
    } else if (parameters[index]) {
      // Written as is, so marks inside a parameter are not expanded.
      output.Write(parameters[index]);
    } else {
      return false;
    }
  }
  return true;
}

bool CanWriteAt(char** cursor, InfoHandle handle) { return TextAt(cursor) && Resolve(handle); }

}  // namespace

extern "C" {

TxsStatus TXS_PARAM_TEXT(const char* message, TxsCount count, const char* parameter1,
                         const char* parameter2, const char* parameter3, const char* parameter4,
                         char* output, uint16_t* size, InfoHandle handle) {
  const auto text = Cursor::Characters(message, count, handle);
  auto result = Output::Like(text, output, size);
  // The text is dereferenced on the strength of a result alone, so Output::Like must give nothing
  // when there is no text.
  if (!result || !Expand(*text, {parameter1, parameter2, parameter3, parameter4}, *result)) {
    return TXS_ERR_BAD_ARGUMENT;
  }
  return result->Finish();
}

TxsStatus TXS_COMPOSE_KEY(const char* pair, char* character, InfoHandle handle) {
  const auto text = Cursor::Characters(pair, 2, handle);
  if (!text || !character) return TXS_ERR_BAD_ARGUMENT;
  const InfoRecord& record = text->record();
  const Character both = text->AtZero() ? Character{} : ReadPair(*text);
  const Lookup lookup =
      ClsLookupChar(both, TableOf(record, TABLE_COMPOSE), record, TXS_MAX_CHARACTER_SIZE);
  if (lookup.failed()) return TXS_ERR_TABLE_MISSING;
  *character = '\0';
  // The copy adds no terminator. An empty result leaves just the zero byte, and the call still
  // succeeds.
  lookup.result.view().copy(character, TXS_MAX_CHARACTER_SIZE);
  return TXS_OK;
}

TxsStatus TXS_CTRL_CHAR(uint16_t code, char* output, uint16_t* length, InfoHandle handle) {
  const InfoRecord* record = Resolve(handle);
  if (!record || !output) return TXS_ERR_BAD_ARGUMENT;
  const auto control = static_cast<uint8_t>(code);
  size_t size = 0;
  // In LMBCS a control takes two bytes, the group of controls and the shifted code; elsewhere it
  // is its own single byte.
  if (IsGroupByte(control) && record->charset == CHARSET_LMBCS) {
    output[size++] = kGroupControls;
    output[size++] = static_cast<char>(control + kControlOffset);
  } else if (IsGroupByte(control)) {
    output[size++] = static_cast<char>(control);
  }
  output[size++] = '\0';
  // The length includes the terminator: 3 for such a control in LMBCS, 2 in another charset. Codes
  // from kFirstAscii up report 0, though the terminator is written.
  Report(length, control < kFirstAscii ? size : 0);
  return TXS_OK;
}

TxsStatus TXS_SKIP_SPACES(const char** cursor, InfoHandle handle) {
  auto text = Cursor::Terminated(TextAt(cursor), handle);
  if (!text) return TXS_ERR_BAD_ARGUMENT;
  // Fetching moves the text past the character it reads, so the place behind the last blank is
  // kept apart. Otherwise the first character that is not blank would be skipped too.
  const char* after_blanks = text->position();
  while (!text->AtEnd()) {
    const std::optional<ShortText> character = ClsFetchHalfPitch(*text);
    if (!character) return TXS_ERR_TABLE_MISSING;
    if (character->view() != " ") break;
    after_blanks = text->position();
  }
  *cursor = after_blanks;
  return TXS_OK;
}

TxsStatus TXS_GET_KFUN(const char* text, TxsCount count, uint16_t* code, InfoHandle handle) {
  const auto cursor = Cursor::Characters(text, count, handle);
  if (!cursor || !code) return TXS_ERR_BAD_ARGUMENT;
  *code = 0;
  if (cursor->AtEnd()) return TXS_END_OF_STRING;
  if (cursor->First() != kGroupKeyFunctions) return TXS_NOT_FOUND;
  // The byte after the group byte is the function's number, even the terminator, which is 0.
  *code = Packed({text, sizeof(*code)});
  return TXS_OK;
}

TxsStatus TXS_PUT_KFUN(char** cursor, uint16_t code, InfoHandle handle) {
  // The high byte goes first, so 0x1234 is written as 12 34. No terminator follows.
  if (!CanWriteAt(cursor, handle) || code == 0) return TXS_ERR_BAD_ARGUMENT;
  *(*cursor)++ = static_cast<char>(code >> 8);
  *(*cursor)++ = static_cast<char>(code);
  return TXS_OK;
}

TxsStatus TXS_PUT_ASCII(char** cursor, uint16_t byte, InfoHandle handle) {
  const auto ascii = static_cast<char>(byte);
  if (!CanWriteAt(cursor, handle) || IsGroupByte(ascii) || IsHighByte(ascii)) {
    return TXS_ERR_BAD_ARGUMENT;
  }
  **cursor = ascii;
  // A zero is written without moving, so the next character put at the cursor replaces it.
  if (ascii != '\0') ++*cursor;
  return TXS_OK;
}

}  // extern "C"
}  // namespace qx::langsvc
