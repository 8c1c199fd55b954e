// Editing text in the caller's buffer. Nothing here knows the size of that buffer.

#include <cstring>

#include "langsvc/cursor.h"

namespace qx::langsvc {
namespace {

// Some characters of a text, and the bytes after them that an edit has to move.
struct Selection {
  size_t offset = 0;
  size_t size = 0;
  size_t tail_size = 0;  // Includes the terminator, if the text has one.
};

// Selects `count` characters from the index `first`, or as many of them as there are.
Selection Select(Cursor text, size_t first, size_t count) {
  // The cursor is a copy, so the caller's does not move. In the terminated text "abcd", first 1
  // and count 2 give offset 1, size 2 and tail_size 2, for the "d" and the terminator.
  const char* const start = text.position();
  text.Skip(first);
  const char* const selected = text.position();
  text.Skip(count);
  return {.offset = static_cast<size_t>(selected - start),
          .size = static_cast<size_t>(text.position() - selected),
          .tail_size = text.Rest().size() + (text.terminated() ? 1 : 0)};
}

// Skip stops at the end. With three characters, index 2 asks for 3, passes 3 and holds, while
// index 3 asks for 4, still passes 3 and fails.
bool HasIndex(Cursor text, size_t index) { return text.Skip(index + 1) > index; }

// Nothing unless the text has every character from `first` to `last`.
std::optional<Selection> SelectRange(const Cursor& text, uint16_t first, uint16_t last) {
  // Both indexes count from 0 and are included, so first 1 and last 3 select three characters.
  // Checking last covers first, which cannot lie beyond it.
  if (last < first || !HasIndex(text, last)) return std::nullopt;
  return Select(text, first, last - first + 1);
}

// Returns the end of what was stored.
char* Store(char* place, std::string_view bytes) {
  if (!bytes.empty()) std::memmove(place, bytes.data(), bytes.size());
  return place + bytes.size();
}

// A counted text that shrinks gets nothing written over its freed end: "abcd" without its first
// character leaves "bcdd" in the buffer, so the caller has to keep track of the new length.
void Replace(char* text, const Selection& selection, std::string_view replacement) {
  char* const place = text + selection.offset;
  // The tail moves first, because a replacement longer than the selection would overwrite its
  // start. Putting "XY" for the b of a terminated "abcd" moves "cd" and the terminator from offset
  // 2 to 3, then stores "XY" at 1.
  Store(place + replacement.size(), {place + selection.size, selection.tail_size});
  Store(place, replacement);
}

// The characters of a source text, without its terminator.
std::optional<std::string_view> Source(const char* text, TxsCount count, InfoHandle handle) {
  const auto source = Cursor::Characters(text, count, handle);
  return source ? std::optional(source->Rest()) : std::nullopt;
}

// The first character of `text`, as a target with `target_count` takes it: a zero byte is a
// character in a counted target, and nothing in a terminated one.
std::optional<std::string_view> CharacterFor(TxsCount target_count, const char* text,
                                             InfoHandle handle) {
  const bool is_nothing = target_count == TXS_TERMINATED && text && *text == '\0';
  return Source(text, is_nothing ? 0 : 1, handle);
}

// Leaves the cursor just after the stored bytes. The first of them lands on the terminator, if the
// text had one, and no new one is written here.
TxsStatus Append(char** cursor, TxsCount count, std::optional<std::string_view> bytes,
                 InfoHandle handle) {
  const auto text = Cursor::Characters(TextAt(cursor), count, handle);
  if (!text || !bytes) return TXS_ERR_BAD_ARGUMENT;
  *cursor = Store(*cursor + text->Rest().size(), *bytes);
  return TXS_OK;
}

TxsStatus AppendAndTerminate(char** cursor, TxsCount count, std::optional<std::string_view> bytes,
                             InfoHandle handle) {
  const TxsStatus status = Append(cursor, count, bytes, handle);
  // The cursor stays on the new terminator and does not pass it, so the next append overwrites it
  // and the text stays in one piece.
  if (status == TXS_OK) **cursor = '\0';
  return status;
}

}  // namespace

extern "C" {

TxsStatus TXS_DELETE(char* text, TxsCount count, uint16_t* deleted, InfoHandle handle) {
  const auto target = Cursor::Characters(text, count, handle);
  if (!target) return TXS_ERR_BAD_ARGUMENT;
  const Selection first = Select(*target, 0, 1);
  Replace(text, first, {});
  Report(deleted, first.size);
  return TXS_OK;
}

TxsStatus TXS_DELETE_LAST(char* text, TxsCount count, uint16_t* length, InfoHandle handle) {
  const auto target = Cursor::Characters(text, count, handle);
  if (!target) return TXS_ERR_BAD_ARGUMENT;
  const std::string_view last = target->Last();
  // For an empty text Last gives an empty view at its start, so this only rewrites the terminator.
  // A counted text is left unchanged, and the length tells the caller how many bytes to drop.
  if (target->terminated()) text[last.data() - text] = '\0';
  Report(length, last.size());
  return TXS_OK;
}

TxsStatus TXS_DELETE_STRN(char** cursor, TxsCount count, uint16_t first, uint16_t last,
                          uint16_t* deleted, InfoHandle handle) {
  const auto target = Cursor::Characters(TextAt(cursor), count, handle);
  if (!target) return TXS_ERR_BAD_ARGUMENT;
  // An empty text succeeds with nothing deleted, whatever the indexes. In other texts a range that
  // runs past the end is an error and is not clipped.
  const auto range = target->AtEnd() ? Selection{} : SelectRange(*target, first, last);
  if (!range) return TXS_ERR_BAD_ARGUMENT;
  // Has to run before the cursor moves, as the range's offset counts from the old position.
  // Afterwards the cursor stands on what followed the range.
  Replace(*cursor, *range, {});
  *cursor += range->offset;
  Report(deleted, range->size);
  return TXS_OK;
}

TxsStatus TXS_INSERT_STRN(char* text, TxsCount count, const char* source, TxsCount source_count,
                          InfoHandle handle) {
  const auto target = Cursor::Characters(text, count, handle);
  const auto bytes = Source(source, source_count, handle);
  if (!target || !bytes) return TXS_ERR_BAD_ARGUMENT;
  Replace(text, Select(*target, 0, 0), *bytes);
  return TXS_OK;
}

TxsStatus TXS_REPLACE(char** cursor, TxsCount count, const char* character, InfoHandle handle) {
  const auto target = Cursor::Characters(TextAt(cursor), count, handle);
  const auto bytes = Source(character, 1, handle);
  if (!target || !bytes) return TXS_ERR_BAD_ARGUMENT;
  Replace(*cursor, Select(*target, 0, 1), *bytes);
  *cursor += bytes->size();
  return TXS_OK;
}

TxsStatus TXS_REPLACE_STRN(char* text, TxsCount count, const char* source, TxsCount source_count,
                           uint16_t first, uint16_t last, InfoHandle handle) {
  const auto target = Cursor::Characters(text, count, handle);
  const auto bytes = Source(source, source_count, handle);
  if (!target || !bytes) return TXS_ERR_BAD_ARGUMENT;
  // An empty text has no range to replace, so the source is dropped without an error and the
  // indexes go unchecked.
  if (target->AtEnd()) return TXS_OK;
  const std::optional<Selection> range = SelectRange(*target, first, last);
  if (!range) return TXS_ERR_BAD_ARGUMENT;
  Replace(text, *range, *bytes);
  return TXS_OK;
}

TxsStatus TXS_PUT(char** cursor, const char* character, InfoHandle handle) {
  // With a count of 0 the target has no characters, so Append stores right at the cursor, whatever
  // bytes lie there.
  return Append(cursor, 0, Source(character, 1, handle), handle);
}

TxsStatus TXS_PUT_TERM(char** cursor, const char* character, InfoHandle handle) {
  return AppendAndTerminate(cursor, 0, CharacterFor(TXS_TERMINATED, character, handle), handle);
}

TxsStatus TXS_PUT_STRN(char* text, TxsCount count, const char* source, TxsCount source_count,
                       uint16_t index, InfoHandle handle) {
  auto target = Cursor::Characters(text, count, handle);
  const auto bytes = Source(source, source_count, handle);
  // The index has to name an existing character, so this cannot append at the end. No tail moves:
  // the source overwrites what stands there, and may run on past the old end.
  if (!target || !bytes || !HasIndex(*target, index)) return TXS_ERR_BAD_ARGUMENT;
  target->Skip(index);
  char* const place = text + (target->position() - text);
  // Store writes nothing for an empty source, so this line is what makes an empty terminated
  // source cut the text off at the index.
  if (source_count == TXS_TERMINATED && bytes->empty()) *place = '\0';
  Store(place, *bytes);
  return TXS_OK;
}

TxsStatus TXS_APPEND(char** cursor, TxsCount count, const char* character, InfoHandle handle) {
  return Append(cursor, count, CharacterFor(count, character, handle), handle);
}

TxsStatus TXS_APPEND_TERM(char** cursor, TxsCount count, const char* character, InfoHandle handle) {
  return AppendAndTerminate(cursor, count, CharacterFor(count, character, handle), handle);
}

TxsStatus TXS_APPEND_STR_TERM(char** cursor, TxsCount count, const char* source,
                              TxsCount source_count, InfoHandle handle) {
  return AppendAndTerminate(cursor, count, Source(source, source_count, handle), handle);
}

}  // extern "C"
}  // namespace qx::langsvc
