/*
 * Works through the dictionary's table of strategies for one misspelt word, over several calls.
 * The next row, the last row allowed and the rule candidates stay in the session, so a later call
 * goes on where the earlier one stopped. A row is adjusted to the word and language and checked
 * against the word's length. Unless it is an accent row or a listed misspelling settles it, the
 * row then generates keys, scans the blocks under them and ranks what is new.
 */
#include "spell/suggest/strategies.h"

#include <algorithm>
#include <cstddef>

#include "spell/suggest/accent_search.h"
#include "spell/suggest/key_generators.h"
#include "spell/suggest/ranking.h"
#include "spell/suggest/scanner.h"

namespace qx::spell {
namespace {

// Rows of the strategy table that the engine treats specially.
constexpr size_t kFirstRowWithRules = 2;
constexpr size_t kEarliestLastRow = 8;
constexpr size_t kFirstWideRow = 12;
constexpr size_t kRowWithoutGeneralEdit = 14;

constexpr size_t kRowsAfterFirstFind = 4;

// Word lengths.
constexpr size_t kMinLengthUnlessShort = 4;
constexpr size_t kMinLengthForTwoGeneralEdits = 9;
constexpr size_t kMaxLengthForShortPrefix = 6;

// The strategy of a row, as it applies to this word in this language.
StrategyRecord AdjustedStrategy(size_t row, const Session& session) {
  StrategyRecord strategy = session.dictionary().strategies()[row];
  int& general = strategy.word_budget.general;
  const bool two_are_too_many =
      !session.suggestions.empty() || session.word.size() < kMinLengthForTwoGeneralEdits;
  // The order of these two steps matters: in row 14 a budget of 2 that is too many falls to 1 and
  // then to 0.
  if (general == 2 && two_are_too_many) general = 1;
  if (general == 1 && row == kRowWithoutGeneralEdit) general = 0;
  if (session.Speaks(Language::kEnglish) || session.Speaks(Language::kFrench)) return strategy;

  if (strategy.method == Method::kPairs) {
    strategy.length_difference = 3;
  } else if (strategy.method != Method::kShortWords && strategy.length_difference != 0 &&
             row < kRowWithoutGeneralEdit) {
    // Rows 0 to 11 get 1, rows 12 and 13 get 2. A difference of 0 in the table is kept.
    strategy.length_difference = row < kFirstWideRow ? 1 : 2;
  }
  return strategy;
}

bool SuitsLength(const StrategyRecord& strategy, size_t length) {
  // This holds besides the method's own range: a word of 3 letters needs `takes_short_words` even
  // for kPrefixOfShortWord, which takes 2 to 6 letters.
  if (length < kMinLengthUnlessShort && !strategy.takes_short_words) return false;
  if (strategy.method == Method::kPrefixOfShortWord) {
    return length >= 2 && length <= kMaxLengthForShortPrefix;
  }
  return strategy.method != Method::kShortWords || length <= Key::kLetters;
}

bool SpMisspellingPairs(Session& session) {
  const std::vector<MisspellingPair>& pairs = session.dictionary().misspelling_pairs();
  const auto pair = std::ranges::find(pairs, session.word, &MisspellingPair::misspelling);
  // Also false when the correction is already listed or finds no room; the row then goes on to
  // generate keys.
  return pair != pairs.end() && session.suggestions.SpAddSuggestion(pair->correction);
}

// Gives false when the list has no room for more.
bool RunKeyStrategy(const StrategyRecord& strategy, Session& session) {
  StrategyProgress& progress = session.engine.strategies;
  const Misspelling misspelling = {session.word, progress.rule_candidates, progress.effort};
  const KeyList keys = GenerateKeys(session.dictionary().key_space(), misspelling, strategy);

  const size_t first_new = session.suggestions.size();
  if (!ScanKeys(keys, misspelling, strategy, session)) return false;
  // Only the new suggestions are ranked, so those of earlier rows stay ahead of them.
  SpRankSuggestions(first_new, session);
  return !session.suggestions.full();
}

bool HasRowsLeft(const Session& session) {
  const StrategyProgress& progress = session.engine.strategies;
  return progress.next < session.dictionary().strategies().size() &&
         (!progress.last || progress.next <= *progress.last);
}

}  // namespace

SpEngineCode SpRunStrategies(Session& session) {
  StrategyProgress& progress = session.engine.strategies;
  const size_t count_at_entry = session.suggestions.size();
  while (!session.word.empty() && HasRowsLeft(session)) {
    const size_t row = progress.next++;
    if (row == kFirstRowWithRules) {
      // Done before the length check, so that later rows have the candidates even when this row is
      // skipped.
      progress.rule_candidates = FindRuleCandidates(session.word, session.dictionary().rules());
    }
    const StrategyRecord strategy = AdjustedStrategy(row, session);
    if (!SuitsLength(strategy, session.word.size())) continue;

    if (strategy.method == Method::kAccents) {
      if (!session.Speaks(Language::kEnglish)) SpAccentSearch(session.word, strategy, session);
      continue;
    }
    if (strategy.method == Method::kMisspellings && SpMisspellingPairs(session)) {
      // `last` and `delivered_once` stay as they are, so a find of this kind does not limit the
      // rows of later calls.
      return SP_ENG_FOUND;
    }
    if (!RunKeyStrategy(strategy, session)) break;
    if (session.suggestions.size() == count_at_entry) continue;

    // A first find in row 2 gives max(6, 8) = 8, one in row 7 gives 11. HasRowsLeft still lets
    // that last row run.
    if (count_at_entry == 0) progress.last = std::max(row + kRowsAfterFirstFind, kEarliestLastRow);
    if (!progress.delivered_once) {
      progress.delivered_once = true;
      return SP_ENG_FOUND;
    }
  }
  return SP_ENG_NOT_FOUND;
}

}  // namespace qx::spell
