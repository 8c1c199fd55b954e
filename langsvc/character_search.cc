// Finding a character that is, or is not, in a set; and one that starts with a given byte.

#include "langsvc/character_set.h"
#include "langsvc/matcher.h"

namespace qx::langsvc {
namespace {

// Tests the characters of a text against a set. The flags say both which side of the set qualifies
// and, in the match mode bits, how characters are compared. The set's cursor stays at its start,
// and each test walks a copy of it.
class SetSearch {
 public:
  SetSearch(const Cursor& set, uint16_t flags)
      : set_(set), flags_(flags), matcher_(set.record(), flags & kMatchModeBits) {}

  // With no other flag, an empty set is found at once, and nothing is found outside it.
  std::optional<TxsStatus> VerdictOnEmptySet() const {
    // The flags are compared as a whole, so any further bit, such as a match mode, leaves the
    // empty set to the ordinary scan.
    if (set_.AtEnd() && flags_ == FIND_IN_SET) return TXS_OK;
    if (set_.AtEnd() && flags_ == FIND_NOT_IN_SET) return TXS_NOT_FOUND;
    return std::nullopt;
  }

  // Leaves `text` on the first character that qualifies, or at its end.
  TxsStatus Scan(Cursor& text) {
    while (!text.AtEnd() && !Qualifies(text.Peek())) text.Take();
    // The status goes through the matcher, so that trouble met while folding can take the place of
    // a plain result.
    return matcher_.StatusOr(text.AtEnd() ? TXS_NOT_FOUND : TXS_OK);
  }

 private:
  bool Qualifies(std::string_view character) {
    // With both bits set every character qualifies, and with neither none does.
    return flags_ & (Contains(character) ? FIND_IN_SET : FIND_NOT_IN_SET);
  }

  bool Contains(std::string_view character) {
    // An exact match compares the bytes as they stand and needs no folding.
    if ((flags_ & kMatchModeBits) == MATCH_EXACT) return IsMember(character, set_);
    const Matcher::Folded folded = Fold(character);
    for (Cursor members = set_; !members.AtEnd();) {
      if (Fold(members.Take()) == folded) return true;
    }
    return false;
  }

  Matcher::Folded Fold(std::string_view character) {
    // The character gets a cursor of its own with the set's record, so text and members are folded
    // by the same rules.
    return matcher_.Peek(Cursor(character, set_.record()));
  }

  Cursor set_;
  uint16_t flags_;
  Matcher matcher_;
};

// The text is a copy, so the caller's cursor moves only at the end: on a hit, or to the end of the
// text if FIND_STOP_AT_END asks for it. Any other status leaves it where it was.
TxsStatus Find(const char** cursor, Cursor text, const Cursor& set, uint16_t flags) {
  SetSearch search(set, flags);
  const std::optional<TxsStatus> verdict = search.VerdictOnEmptySet();
  const TxsStatus status = verdict ? *verdict : search.Scan(text);
  if (status == TXS_OK || (status == TXS_NOT_FOUND && (flags & FIND_STOP_AT_END))) {
    *cursor = text.position();
  }
  return status;
}

// Leaves `text` on the first character that starts with the low byte of `byte`, or at its end.
void ScanForByte(Cursor& text, uint16_t byte) {
  while (!text.AtEnd() && text.First() != static_cast<uint8_t>(byte)) text.Take();
}

}  // namespace

extern "C" {

TxsStatus TXS_FIND(const char** cursor, TxsCount count, const char* set, uint16_t flags,
                   InfoHandle handle) {
  const auto text = Cursor::Characters(TextAt(cursor), count, handle);
  const auto members = Cursor::Terminated(set, handle);
  if (!text || !members) return TXS_ERR_BAD_ARGUMENT;
  return Find(cursor, *text, *members, flags);
}

TxsStatus TXS_FIND_NEXT(const char** cursor, TxsCount count, const char* set, uint16_t flags,
                        InfoHandle handle) {
  auto text = Cursor::Characters(TextAt(cursor), count, handle);
  const auto members = Cursor::Terminated(set, handle);
  if (!text || !members) return TXS_ERR_BAD_ARGUMENT;
  // Steps over the current character, so that a match there is not found again.
  if (text->Take().empty()) return TXS_NOT_FOUND;
  // Find writes to this local pointer, which keeps FIND_STOP_AT_END from moving the caller's
  // cursor when nothing is found.
  const char* found = nullptr;
  const TxsStatus status = Find(&found, *text, *members, flags);
  if (status == TXS_OK) *cursor = found;
  return status;
}

TxsStatus TXS_FIND_PREV(const char** cursor, const char* start, const char* set, uint16_t flags,
                        InfoHandle handle) {
  const auto members = Cursor::Terminated(set, handle);
  if (!members || !TextAt(cursor) || !start) return TXS_ERR_BAD_ARGUMENT;
  auto before = Cursor::Between(start, *cursor, handle);
  if (!before) return TXS_NOT_FOUND;

  SetSearch search(*members, flags);
  const std::optional<TxsStatus> verdict = search.VerdictOnEmptySet();
  // The order of these tests matters: an empty text at the start gives not found even for an empty
  // set, while a verdict on the set outranks having nothing before the cursor.
  if ((before->AtEnd() && !verdict) || *start == '\0') return TXS_NOT_FOUND;
  if (verdict) return *verdict;

  const char* last = nullptr;
  TxsStatus status = search.Scan(*before);
  // Characters vary in length, so the text is read forwards from the start and the last hit is
  // kept. For the set a and the text abcab before the cursor, the hits are at 0 and 3, and 3
  // remains. Taking the hit also moves the scan past it.
  for (; status == TXS_OK; status = search.Scan(*before)) last = before->Take().data();
  // The loop should end by running out of text. Any other status is returned as it is, and the
  // cursor stays.
  if (!last || status != TXS_NOT_FOUND) return status;
  *cursor = last;
  return TXS_OK;
}

TxsStatus TXS_B_FIND(const char** cursor, TxsCount byte_count, const char* set, uint16_t flags,
                     InfoHandle handle) {
  const auto text = Cursor::Bytes(TextAt(cursor), byte_count, handle);
  const auto members = Cursor::Terminated(set, handle);
  // Just the two plain searches are accepted here, without match modes or FIND_STOP_AT_END.
  if (!text || !members || (flags != FIND_IN_SET && flags != FIND_NOT_IN_SET)) {
    return TXS_ERR_BAD_ARGUMENT;
  }
  // Asked before MATCH_EXACT is added, since the verdict depends on the flags holding nothing
  // else. The cursor does not move for it.
  if (const auto verdict = SetSearch(*members, flags).VerdictOnEmptySet()) return *verdict;
  return Find(cursor, *text, *members, flags | MATCH_EXACT);
}

TxsStatus TXS_FIND_ASCII(const char** cursor, TxsCount byte_count, uint16_t byte,
                         InfoHandle handle) {
  auto text = Cursor::Bytes(TextAt(cursor), byte_count, handle);
  if (!text) return TXS_ERR_BAD_ARGUMENT;
  // Steps by whole characters, so a later byte of a multibyte character is never taken for the one
  // sought.
  ScanForByte(*text, byte);
  if (text->AtEnd()) return TXS_NOT_FOUND;
  *cursor = text->position();
  return TXS_OK;
}

uint16_t TXS_FIND_ASCIIZ(const char** cursor, uint16_t byte, InfoHandle handle) {
  auto text = Cursor::Terminated(TextAt(cursor), handle);
  // The cursor stays unchanged here, unlike after a search that finds nothing, which leaves it at
  // the end of the text.
  if (!text) return 0;
  ScanForByte(*text, byte);
  *cursor = text->position();
  // The byte at which the scan stopped, so a caller can tell a hit from the end of the text
  // without another status.
  return text->First();
}

void TXS_FIND_ASCII2(const char** cursor, uint16_t byte, InfoHandle handle) {
  TXS_FIND_ASCIIZ(cursor, byte, handle);
}

}  // extern "C"
}  // namespace qx::langsvc
