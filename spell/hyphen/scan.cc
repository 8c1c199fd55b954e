/*
 * Turns a run of lowered letters into its breaks. FindBreaks gives none for a very short run and
 * looks a long one up in the state's cache before it scans. Scan takes the positions from the
 * patterns, lets exceptions and respelling change them where the language has any, and then drops
 * breaks that leave a piece too short or without a vowel.
 */
#include "spell/hyphen/scan.h"

#include <algorithm>
#include <vector>

namespace qx::spell::hyphen {
namespace {

constexpr size_t kMinScannedLength = 4;
constexpr size_t kMinCachedLength = 9;

void ApplyExceptions(const std::vector<Exception>& exceptions, Breaks& breaks) {
  if (exceptions.empty()) return;
  // A single exception discards all that the patterns gave, so a lone kNoBreak entry leaves the
  // word unbroken.
  breaks = {.by_exception = true};
  for (const Exception& exception : exceptions) {
    if (exception.kind != ExceptionKind::kNoBreak) breaks.all.Set(exception.position);
    if (exception.kind == ExceptionKind::kBreakRestoringLetter) {
      breaks.respelt.Set(exception.position);
    }
  }
}

// A German "ck" between vowels is broken as "k-k", and a Dutch diaeresis only marks a break.
void SpHyRespell(std::string_view word, const State& state, Breaks& breaks) {
  ApplyExceptions(state.patterns.SpHyExceptions(word), breaks);
  for (size_t i = 1; i + 1 < word.size(); ++i) {
    const bool is_ck = state.language == Language::kGerman && word.substr(i, 2) == "ck" &&
                       IsVowelOrY(word[i - 1]) && IsVowelOrY(CharAt(word, i + 2));
    const bool is_trema = state.language == Language::kDutch && IsVowel(word[i]) &&
                          Is(CharClass::kDiaeresis, word[i + 1]);
    if (!is_ck && !is_trema) continue;
    if (!breaks.by_exception) {
      // In "backen" i is 2: the breaks after "a" and "k" go, and one after "c" is set. Positions
      // from an exception stay as they are.
      if (is_ck) breaks.all.Clear(i - 1);
      breaks.all.Clear(i + 1);
      breaks.all.Set(i);
    }
    breaks.respelt.Set(i);
  }
}

void SpHyVowelRule(std::string_view word, const PatternFile& patterns, PositionMask& breaks) {
  size_t piece_start = 0;
  for (size_t end = 1; end < word.size(); ++end) {
    if (!breaks.Has(end - 1)) continue;
    if (end >= patterns.letters_before() && word.size() - end >= patterns.letters_after() &&
        std::ranges::any_of(word.substr(piece_start, end - piece_start), IsVowelOrY) &&
        std::ranges::any_of(word.substr(end), IsVowelOrY)) {
      // The start moves only past a break that is kept, so a dropped break joins its piece to the
      // next one.
      piece_start = end;
    } else {
      breaks.Clear(end - 1);
    }
  }
}

void RemoveAwkwardBreaks(std::string_view word, PositionMask& breaks) {
  if (IsVowel(word.back())) breaks.Clear(word.size() - 2);
  for (size_t i = 0; i + 2 < word.size(); ++i) {
    // Of two breaks around a single letter, the later one wins when a vowel follows it.
    if (breaks.Has(i + 1) && IsVowel(word[i + 2])) breaks.Clear(i);
  }
}

std::optional<Breaks> Scan(std::string_view word, const State& state, Flags<Error>& errors) {
  const std::optional<PositionMask> positions = state.patterns.SpHyPositions(word, errors);
  if (!positions) return std::nullopt;
  Breaks breaks = {*positions};
  if (HasExceptions(state.language)) SpHyRespell(word, state, breaks);
  SpHyVowelRule(word, state.patterns, breaks.all);
  if (!breaks.by_exception) RemoveAwkwardBreaks(word, breaks.all);
  return breaks;
}

State::CacheSlot& SpHyCache(std::string_view word, State& state) {
  return state.cache[SpWordHash(word).mixed % state.cache.size()];
}

}  // namespace

std::optional<Breaks> FindBreaks(std::string_view word, State& state, Flags<Error>& errors) {
  if (word.size() < kMinScannedLength) return Breaks();
  if (word.size() < kMinCachedLength) return Scan(word, state, errors);

  State::CacheSlot& slot = SpHyCache(word, state);
  if (slot.word == word) return slot.breaks;
  const std::optional<Breaks> breaks = Scan(word, state, errors);
  // The first word to fill a slot keeps it, and a failed scan is not stored, so it is tried again
  // next time.
  if (breaks && slot.word.empty()) slot = {std::string(word), *breaks};
  return breaks;
}

}  // namespace qx::spell::hyphen
