// Finding a pattern in a text, without allocating and in time linear in both.
//
// A window as long as the pattern slides over the folded text, and only a window with the pattern's
// hash is compared. The hash leaves out the first character, because a match may start at the mark
// of a katakana that folding takes as one character with its mark.

#include "langsvc/matcher.h"

namespace qx::langsvc {
namespace {

// Any large odd number will do.
constexpr uint64_t kHashBase = 0x9E3779B97F4A7C15;

constexpr uint64_t Extended(uint64_t hash, Matcher::Folded character) {
  return hash * kHashBase + character;
}

// Where the pattern matches, among the characters from `text` to `end`; else null.
const char* FirstMatch(Matcher& matcher, Cursor text, const char* end, const Cursor& pattern) {
  for (; text.position() < end && !text.AtEnd(); text.Take()) {
    Cursor candidate = text;
    if (matcher.TakePrefix(candidate, pattern)) return text.position();
  }
  return nullptr;
}

// Neither the text nor the pattern is empty.
const char* Search(Matcher& matcher, Cursor text, const Cursor& pattern) {
  Cursor window_end = text;
  Cursor pattern_rest = pattern;
  matcher.Take(window_end);
  matcher.Take(pattern_rest);

  uint64_t window_hash = 0;
  uint64_t pattern_hash = 0;
  uint64_t leaving_weight = 1;
  while (!pattern_rest.AtEnd()) {
    if (window_end.AtEnd()) return nullptr;
    window_hash = Extended(window_hash, matcher.Take(window_end));
    pattern_hash = Extended(pattern_hash, matcher.Take(pattern_rest));
    leaving_weight *= kHashBase;
  }

  while (!matcher.failed()) {
    const Cursor window = text;
    matcher.Take(text);
    if (window_hash == pattern_hash) {
      if (const char* match = FirstMatch(matcher, window, text.position(), pattern)) return match;
    }
    if (window_end.AtEnd()) break;
    window_hash = Extended(window_hash, matcher.Take(window_end));
    window_hash -= matcher.Peek(text) * leaving_weight;
  }
  return nullptr;
}

}  // namespace

extern "C" {

TxsStatus TXS_FIND_MATCHING_SUBSTR(const char** cursor, TxsCount count, const char* pattern,
                                   TxsCount pattern_count, uint16_t mode, InfoHandle handle) {
  const auto text = Cursor::Characters(TextAt(cursor), count, handle);
  const auto wanted = Cursor::Characters(pattern, pattern_count, handle);
  if (!text || !wanted) return TXS_ERR_BAD_ARGUMENT;
  if (text->AtEnd()) return TXS_NOT_FOUND;
  if (wanted->AtEnd()) return TXS_OK;

  // Here every mode that folds asks for the pitch table, even the one that folds only case.
  mode &= kMatchModeBits;
  if (mode != MATCH_EXACT && !TableOf(text->record(), TABLE_TO_HALF_PITCH)) {
    return TXS_ERR_TABLE_MISSING;
  }
  Matcher matcher(text->record(), mode);
  const char* match = Search(matcher, *text, *wanted);
  if (!match || matcher.failed()) return matcher.StatusOr(TXS_NOT_FOUND);
  *cursor = match;
  return TXS_OK;
}

TxsStatus TXS_FIND_SUBSTR(const char** cursor, TxsCount count, const char* pattern,
                          TxsCount pattern_count, InfoHandle handle) {
  return TXS_FIND_MATCHING_SUBSTR(cursor, count, pattern, pattern_count, MATCH_EXACT, handle);
}

TxsStatus TXS_FIND_ASCIIZ_FORCED(const char** cursor, uint16_t byte, InfoHandle handle) {
  const char pattern[] = {static_cast<char>(byte), '\0'};
  return TXS_FIND_MATCHING_SUBSTR(cursor, TXS_TERMINATED, pattern, 1, MATCH_FOLD, handle);
}

}  // extern "C"
}  // namespace qx::langsvc
