// Reading characters, moving by characters, and measuring texts.

#include <algorithm>

#include "langsvc/character_reader.h"
#include "langsvc/cursor.h"

namespace qx::langsvc {
namespace {

// Hands a character to the caller, or a zero byte and `if_none` when there is none.
TxsStatus Deliver(std::string_view character, char* output, TxsStatus if_none) {
  if (character.empty()) {
    *output = '\0';
    return if_none;
  }
  std::ranges::copy(character, output);
  return TXS_OK;
}

// Leaves the Cursor itself where it was and moves the caller's pointer by the length of the next
// character.
uint16_t StepForward(const char** cursor, const Cursor& text) {
  return MoveTo(cursor, text.position() + text.Peek().size());
}

// A non-spacing mark belongs to the character before it.
size_t CountUnicodeCharacters(Cursor text) {
  size_t count = 0;
  while (!text.AtEnd() && text.Ahead(kUnitSize).size() == kUnitSize) {
    // A mark at the very start has no character to belong to and counts as one itself. A letter, a
    // mark and a letter give 2; a mark and a letter also give 2. A single byte left at the end is
    // not counted.
    if (count == 0 || !ClsIsNonSpacingMark(text)) ++count;
    text.Advance(kUnitSize, 1);
  }
  return count;
}

TxsStatus ReportTotal(size_t total, uint16_t* output) {
  *output = Saturated(total);
  // A total too large for 16 bits does not equal what was stored, which is how the overflow is
  // noticed. The caller gets the reduced value along with the error.
  return *output == total ? TXS_OK : TXS_ERR_TRUNCATED;
}

}  // namespace

extern "C" {

TxsStatus TXS_GET(const char** cursor, TxsCount count, char* character, InfoHandle handle) {
  auto text = Cursor::Characters(TextAt(cursor), count, handle);
  if (!text || !character) return TXS_ERR_BAD_ARGUMENT;
  const TxsStatus status = Deliver(text->Take(), character, TXS_END_OF_STRING);
  *cursor = text->position();
  return status;
}

TxsStatus TXS_PEEK(const char* text, TxsCount count, char* character, InfoHandle handle) {
  // The pointer is this function's own copy, so the move that TXS_GET makes is lost and the
  // caller's text pointer stays.
  return TXS_GET(&text, count, character, handle);
}

TxsStatus TXS_GET_PREV(const char** cursor, const char* start, char* character, InfoHandle handle) {
  const auto before = Cursor::Between(start, TextAt(cursor), handle);
  if (!before || !character) return TXS_ERR_BAD_ARGUMENT;
  // The view also supplies the new position. At the start it is empty, but its data pointer is
  // still stored, so it has to point into the text.
  const std::string_view previous = before->Last();
  *cursor = previous.data();
  return Deliver(previous, character, TXS_AT_START);
}

TxsStatus TXS_GOTO_NEXT(const char** cursor, TxsCount count, uint16_t* length, InfoHandle handle) {
  const auto text = Cursor::Characters(TextAt(cursor), count, handle);
  if (!text) return TXS_ERR_BAD_ARGUMENT;
  Report(length, StepForward(cursor, *text));
  // The cursor was not advanced, so this asks whether the text was at its end before the step.
  // Stepping over the last character returns TXS_OK, and the call after that returns
  // TXS_END_OF_STRING.
  return text->AtEnd() ? TXS_END_OF_STRING : TXS_OK;
}

uint16_t TXS_B_GOTO_NEXTC(const char** cursor, TxsCount byte_count, InfoHandle handle) {
  const auto text = Cursor::Bytes(TextAt(cursor), byte_count, handle);
  // 0 stands for bad arguments as well as for no movement; this function has no way to tell the
  // caller which.
  return text ? StepForward(cursor, *text) : 0;
}

uint16_t TXS_GOTO_NEXT2(const char** cursor, InfoHandle handle) {
  const auto text = Cursor::Characters(TextAt(cursor), 1, handle);
  return text ? StepForward(cursor, *text) : 0;
}

TxsStatus TXS_GOTO_POSITION(const char** cursor, TxsCount count, uint16_t position, uint16_t* moved,
                            InfoHandle handle) {
  // This move stops at a zero byte even when the text is counted.
  auto text = Cursor::Terminated(TextAt(cursor), handle);
  if (!text || position > count) return TXS_ERR_BAD_ARGUMENT;
  const size_t passed = text->Skip(position);
  // With a count, a text that ends early is no error: for "abc", count 5 and position 5, the
  // pointer moves 3 characters and the result is TXS_OK. The same move in a terminated text fails
  // here, before the caller's pointer is touched.
  if (count == TXS_TERMINATED && passed < position) return TXS_ERR_BAD_ARGUMENT;
  Report(moved, MoveTo(cursor, text->position()));
  // Reports the end when a move was asked for but not even one character could be passed.
  return position > 0 && passed == 0 ? TXS_END_OF_STRING : TXS_OK;
}

TxsStatus TXS_GOTO_PREV(const char** cursor, const char* start, uint16_t* length,
                        InfoHandle handle) {
  const auto before = Cursor::Between(start, TextAt(cursor), handle);
  if (!before) return TXS_ERR_BAD_ARGUMENT;
  Report(length, MoveTo(cursor, before->Last().data()));
  // The cursor covers the text from start up to the caller's position, so being at its end means
  // that nothing precedes the position.
  return before->AtEnd() ? TXS_AT_START : TXS_OK;
}

uint16_t TXS_GOTO_PREVC(const char** cursor, const char* start, InfoHandle handle) {
  uint16_t length = 0;
  // The status is dropped; on bad arguments the length keeps its initial 0.
  TXS_GOTO_PREV(cursor, start, &length, handle);
  return length;
}

uint16_t TXS_ALIGN_ON_CHAR_BOUNDARY(const char* pointer, const char* start, InfoHandle handle) {
  const auto before = Cursor::Between(start, pointer, handle);
  if (!before || before->AtEnd()) return 0;
  const std::string_view last = before->Last();
  // Cutting the text at the pointer shows whether it splits a character. Just after the first byte
  // of a two-byte character, the last piece has 1 byte where its first byte calls for 2, so the
  // answer is 1, the distance back to the boundary. After both bytes the sizes agree and the
  // answer is 0.
  const bool is_whole = last.size() == ClsCharBytes(before->record(), last.front());
  return is_whole ? 0 : last.size();
}

TxsStatus TXS_STRING_CHARS(const char* text, TxsCount byte_count, uint16_t* characters,
                           InfoHandle handle) {
  auto cursor = Cursor::Bytes(text, byte_count, handle);
  if (!cursor || !characters) return TXS_ERR_BAD_ARGUMENT;
  cursor->UseUnitsForUnicode();
  // Unicode text goes on to the slower count, which needs the table of non-spacing marks to join
  // marks to their letters. Other text is counted by skipping to its end.
  if (!cursor->wide()) return ReportTotal(cursor->Skip(Cursor::kUnlimited), characters);
  if (!TableOf(cursor->record(), TABLE_NONSPACING_MARKS)) return TXS_ERR_BAD_ARGUMENT;
  return ReportTotal(CountUnicodeCharacters(*cursor), characters);
}

TxsStatus TXS_STRING_BYTES(const char* text, TxsCount count, uint16_t* bytes, InfoHandle handle) {
  auto cursor = Cursor::Characters(text, count, handle);
  if (!cursor || !bytes) return TXS_ERR_BAD_ARGUMENT;
  // A counted text reports its own bytes alone. A terminated one includes the terminator: "abc" in
  // a charset with a one-byte terminator gives 4, but 3 when passed with a count.
  if (!cursor->terminated()) return ReportTotal(cursor->Rest().size(), bytes);
  cursor->UseUnitsForUnicode();
  return ReportTotal(cursor->Rest().size() + TerminatorSize(cursor->record().charset), bytes);
}

}  // extern "C"
}  // namespace qx::langsvc
