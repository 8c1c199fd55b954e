// Moving by words, and to the next place where a line may be broken.
//
// A word is a run of letters and digits, or one character that forces a break.

#include "langsvc/character_set.h"
#include "langsvc/cursor.h"
#include "langsvc/properties.h"

namespace qx::langsvc {
namespace {

// Moves to the place sought and returns true, or returns false with the cursor anywhere.
using Step = bool (*)(Cursor&);

void SkipSeparators(Cursor& text) {
  while (!text.AtEnd() && !AtWordCharacter(text)) text.Take();
}

// Steps over the word at the cursor, if there is one.
void SkipWord(Cursor& text) {
  if (AtBreakCharacter(text)) {
    text.Take();
    return;
  }
  while (AtWordCharacter(text) && !AtBreakCharacter(text)) text.Take();
}

// Moves to the first word from here on, if there is one.
bool ToWord(Cursor& text) {
  if (!AtBreakCharacter(text)) SkipSeparators(text);
  return !text.AtEnd();
}

bool ToNextWordEnd(Cursor& text) {
  if (!ToWord(text)) return false;
  SkipWord(text);
  return true;
}

bool ToNextWordStart(Cursor& text) {
  SkipWord(text);
  return ToWord(text);
}

// The last place before the end of `text` that repeating `step` reaches; else its start.
Cursor LastStop(Cursor text, Step step) {
  Cursor last = text;
  while (step(text) && !text.AtEnd()) last = text;
  return last;
}

bool ToLastWordEnd(Cursor& text) {
  text = LastStop(text, ToNextWordEnd);
  return true;
}

bool ToLastWordStart(Cursor& text) {
  text = LastStop(text, ToNextWordStart);
  return AtWordCharacter(text);
}

// A line may not end after an opening mark, nor start with a closing one.
struct BreakRules {
  std::string_view opening;
  std::string_view closing;
};

constexpr BreakRules kRulesInGroup10 = {
    .opening = "([{\xA2\x81\x69\x81\x6B\x81\x6D\x81\x6F\x81\x71\x81\x73\x81\x75\x81\x77\x81\x79",
    .closing =
        "),.]}\xA1\xA3\xA4\xB0\xDE\xDF\x81\x41\x81\x42\x81\x43\x81\x44\x81\x4A\x81\x4B\x81\x5B"
        "\x81\x6A\x81\x6C\x81\x6E\x81\x70\x81\x72\x81\x74\x81\x76\x81\x78\x81\x7A",
};

constexpr BreakRules kRulesInOtherGroups = {
    .opening =
        "([{\x10\x10\xA2\x10\x81\x69\x10\x81\x6B\x10\x81\x6D\x10\x81\x6F\x10\x81\x71\x10\x81\x73"
        "\x10\x81\x75\x10\x81\x77\x10\x81\x79",
    .closing =
        "),.]}\x10\x10\xA1\x10\x10\xA3\x10\x10\xA4\x10\x10\xB0\x10\x10\xDE\x10\x10\xDF"
        "\x10\x81\x41\x10\x81\x42\x10\x81\x43\x10\x81\x44\x10\x81\x4A\x10\x81\x4B\x10\x81\x5B"
        "\x10\x81\x6A\x10\x81\x6C\x10\x81\x6E\x10\x81\x70\x10\x81\x72\x10\x81\x74\x10\x81\x76"
        "\x10\x81\x78\x10\x81\x7A",
};

void SkipMarks(Cursor& text, std::string_view marks) {
  const Cursor set(marks, text.record());
  while (!text.AtEnd() && IsMember(text.Peek(), set)) text.Take();
}

bool ToNextBreak(Cursor& text) {
  const BreakRules& rules =
      text.record().group == kGroupCp932 ? kRulesInGroup10 : kRulesInOtherGroups;
  if (!AtWordCharacter(text)) SkipMarks(text, rules.opening);
  if (AtWordCharacter(text)) {
    SkipWord(text);
  } else {
    text.Take();
  }
  SkipMarks(text, rules.closing);
  return !text.AtEnd();
}

TxsStatus Move(const char** cursor, std::optional<Cursor> text, Step step, uint16_t* moved) {
  if (!text || !TableOf(text->record(), TABLE_PROPERTY)) return TXS_ERR_BAD_ARGUMENT;
  const bool found = step(*text);
  Report(moved, found ? MoveTo(cursor, text->position()) : 0);
  return found ? TXS_OK : TXS_NOT_FOUND;
}

// Finding no place to go back to is not a failure.
TxsStatus MoveBack(const char** cursor, const char* start, Step step, uint16_t* moved,
                   InfoHandle handle) {
  const TxsStatus status =
      Move(cursor, Cursor::Between(start, TextAt(cursor), handle), step, moved);
  if (status == TXS_NOT_FOUND) return TXS_OK;
  return status;
}

uint16_t Distance(const char** cursor, const std::optional<Cursor>& text, Step step) {
  uint16_t moved = 0;
  Move(cursor, text, step, &moved);
  return moved;
}

}  // namespace

extern "C" {

TxsStatus TXS_GOTO_NEXT_WORD_END(const char** cursor, TxsCount count, uint16_t* moved,
                                 InfoHandle handle) {
  return Move(cursor, Cursor::Characters(TextAt(cursor), count, handle), ToNextWordEnd, moved);
}

TxsStatus TXS_GOTO_NEXT_WORD_START(const char** cursor, TxsCount count, uint16_t* moved,
                                   InfoHandle handle) {
  return Move(cursor, Cursor::Characters(TextAt(cursor), count, handle), ToNextWordStart, moved);
}

TxsStatus TXS_GOTO_PREV_WORD_END(const char** cursor, const char* start, uint16_t* moved,
                                 InfoHandle handle) {
  return MoveBack(cursor, start, ToLastWordEnd, moved, handle);
}

TxsStatus TXS_GOTO_PREV_WORD_START(const char** cursor, const char* start, uint16_t* moved,
                                   InfoHandle handle) {
  return MoveBack(cursor, start, ToLastWordStart, moved, handle);
}

uint16_t TXS_B_GOTO_NEXT_WORD_ENDC(const char** cursor, TxsCount byte_count, InfoHandle handle) {
  return Distance(cursor, Cursor::Bytes(TextAt(cursor), byte_count, handle), ToNextWordEnd);
}

uint16_t TXS_B_GOTO_NEXT_WORD_STARTC(const char** cursor, TxsCount byte_count, InfoHandle handle) {
  return Distance(cursor, Cursor::Bytes(TextAt(cursor), byte_count, handle), ToNextWordStart);
}

uint16_t TXS_GOTO_PREV_WORD_ENDC(const char** cursor, const char* start, InfoHandle handle) {
  return Distance(cursor, Cursor::Between(start, TextAt(cursor), handle), ToLastWordEnd);
}

uint16_t TXS_GOTO_PREV_WORD_STARTC(const char** cursor, const char* start, InfoHandle handle) {
  return Distance(cursor, Cursor::Between(start, TextAt(cursor), handle), ToLastWordStart);
}

TxsStatus TXS_B_GOTO_NEXT_BREAK(const char** cursor, TxsCount byte_count, uint16_t* moved,
                                InfoHandle handle) {
  return Move(cursor, Cursor::Bytes(TextAt(cursor), byte_count, handle), ToNextBreak, moved);
}

}  // extern "C"
}  // namespace qx::langsvc
