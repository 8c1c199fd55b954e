/*
 * Compares texts character by character after folding case, pitch, both or neither, with optional
 * wildcards in the pattern. CompareAlong advances two cursors to the first difference, the first
 * end or a *, and its callers judge from where the cursors stand. Table failures are collected in
 * the matcher, so each entry point checks failed() after the comparison and before it writes any
 * output.
 */
#include "langsvc/matcher.h"

#include "langsvc/fetch.h"
#include "langsvc/ordering.h"

namespace qx::langsvc {
namespace {

constexpr char kAnyRest = '*';
constexpr char kAnyCharacter = '?';
// A katakana and its mark, both with their group bytes.
constexpr size_t kLongestFolded = 2 * TXS_MAX_CHARACTER_SIZE;

bool IsMatchMode(uint16_t mode) { return mode <= MATCH_EXACT || mode == MATCH_WILDCARDS; }

// Other modes than these three need no table and pass with both missing.
bool HasTablesFor(const InfoRecord& record, uint16_t fold_mode) {
  const bool folds_case = fold_mode == MATCH_FOLD || fold_mode == MATCH_FOLD_CASE;
  const bool folds_pitch = fold_mode == MATCH_FOLD || fold_mode == MATCH_FOLD_PITCH;
  return (!folds_case || TableOf(record, TABLE_TO_UPPER)) &&
         (!folds_pitch || TableOf(record, TABLE_TO_HALF_PITCH));
}

}  // namespace

// The missing-table check reads fold_mode_, which therefore has to be declared before failed_ in
// the class. Masking the mode also gives a wildcard mode its folding.
Matcher::Matcher(const InfoRecord& record, uint16_t mode)
    : fold_mode_(mode & kMatchModeBits),
      has_wildcards_(mode == MATCH_WILDCARDS),
      failed_(!HasTablesFor(record, fold_mode_)) {}

Matcher::Folded Matcher::Take(Cursor& text) {
  const std::optional<ShortText> folded = ClsFetchFolded(text, fold_mode_);
  if (!folded || folded->size() > kLongestFolded) {
    failed_ = true;
    return 0;
  }
  // The length sits above the bytes, so comparing two of these numbers compares lengths first: any
  // two-byte result is greater than any one-byte result. Anything longer than kLongestFolded would
  // run into the length, hence the check above.
  return Folded{folded->size()} << 8 * kLongestFolded | Packed<Folded>(folded->view());
}

int16_t Matcher::CompareAlong(Cursor& text, Cursor& pattern) {
  while (!text.AtEnd() && !pattern.AtEnd()) {
    if (AtWildcard(pattern)) {
      // The * is not consumed, so the caller can still see it with AtWildcard and treat the
      // remaining text as matched. A ? takes one character from each side, unfolded.
      if (pattern.First() == kAnyRest) break;
      text.Take();
      pattern.Take();
    } else if (const int16_t order = Order(Take(text), Take(pattern))) {
      return order;
    }
  }
  return 0;
}

bool Matcher::AtWildcard(const Cursor& pattern) const {
  return has_wildcards_ && !pattern.AtEnd() &&
         (pattern.First() == kAnyRest || pattern.First() == kAnyCharacter);
}

bool Matcher::TakePrefix(Cursor& text, Cursor pattern) {
  // Runs on a copy, so the caller's cursor stays put on a mismatch.
  Cursor rest = text;
  if (CompareAlong(rest, pattern) != 0) return false;
  // The loop also ends when the text runs out. Pattern left over at that point is a mismatch,
  // unless it stands at a wildcard.
  if (!pattern.AtEnd() && !AtWildcard(pattern)) return false;
  text = rest;
  return true;
}

extern "C" {

TxsStatus TXS_STRCMP_MATCHING(const char* text, TxsCount count, const char* pattern,
                              TxsCount pattern_count, int16_t* order, uint16_t mode,
                              InfoHandle handle) {
  auto a = Cursor::Characters(text, count, handle);
  auto b = Cursor::Characters(pattern, pattern_count, handle);
  if (!a || !b || !order || !IsMatchMode(mode)) return TXS_ERR_BAD_ARGUMENT;
  Matcher matcher(a->record(), mode);
  const int16_t difference = matcher.CompareAlong(*a, *b);
  if (matcher.failed()) return TXS_ERR_TABLE_MISSING;
  *order = difference != 0 || matcher.AtWildcard(*b) ? difference : OrderOfEnds(*a, *b);
  return TXS_OK;
}

TxsStatus TXS_GOTO_MATCHING_SUBSTR_END(const char** cursor, TxsCount count, const char* pattern,
                                       TxsCount pattern_count, int16_t* mismatch, uint16_t mode,
                                       InfoHandle handle) {
  auto text = Cursor::Characters(TextAt(cursor), count, handle);
  const auto prefix = Cursor::Characters(pattern, pattern_count, handle);
  if (!text || !prefix || !mismatch || !IsMatchMode(mode)) return TXS_ERR_BAD_ARGUMENT;
  Matcher matcher(text->record(), mode);
  const bool matches = matcher.TakePrefix(*text, *prefix);
  if (matcher.failed()) return TXS_ERR_TABLE_MISSING;
  *mismatch = matches ? 0 : 1;
  *cursor = text->position();
  return matches ? TXS_OK : TXS_NOT_FOUND;
}

}  // extern "C"
}  // namespace qx::langsvc
