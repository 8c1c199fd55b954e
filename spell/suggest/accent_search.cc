/*
 * Takes the accents off the word and lets rules put accents back. The rules that fit the bare word
 * become candidates, these decide which keys are scanned, and the scan adds its finds to the
 * session's suggestions. The second overload picks the strategy itself and runs the first.
 */
#include "spell/suggest/accent_search.h"

#include <algorithm>
#include <string>

#include "spell/characters.h"
#include "spell/suggest/key_generators.h"
#include "spell/suggest/matchers.h"
#include "spell/suggest/scanner.h"

namespace qx::spell {
namespace {

constexpr uint8_t kFirstAccentedLetter = 0xE0;

bool HasAccent(char c) { return Byte(c) >= kFirstAccentedLetter; }

bool IsAccentRule(const Rule& rule) {
  // Exactly one of the two letters has an accent, so a rule that swaps one accented letter for
  // another is left out.
  return rule.wrong.size() == 1 && rule.right.size() == 1 &&
         HasAccent(rule.wrong[0]) != HasAccent(rule.right[0]);
}

// The letters that may stand at `position`: the word's own, and its accented forms.
std::string LettersAt(size_t position, const Misspelling& plain) {
  // The bare letter stays in the list, as the entry may have no accent here.
  std::string letters(1, CharAt(plain.word, position));
  for (const RuleCandidate& candidate : plain.rules) {
    const char right = candidate.rule->right[0];
    if (candidate.position == position && HasAccent(right)) letters += right;
  }
  return letters;
}

bool EndOfKeyIsExplained(Key key, const Misspelling& plain) {
  // The first two letters are tested when the run is chosen, so a key of two has nothing left to
  // explain.
  if (key.length() == 2) return true;
  const auto explained = std::ranges::count_if(plain.rules, [key](const RuleCandidate& candidate) {
    const size_t position = candidate.position;
    return (position == 2 || position == 3) && candidate.rule->right[0] == key[position];
  });
  const bool third_differs = key[2] != CharAt(plain.word, 2);
  const bool fourth_differs = key.length() == Key::kLetters && key[3] != CharAt(plain.word, 3);
  // Letters that differ must not outnumber the rules that give them. With a bare third letter and
  // an accented fourth, a candidate for that fourth letter makes it 1 <= 1; without one, 1 <= 0
  // rejects the key.
  return int{third_differs} + int{fourth_differs} <= explained;
}

KeyList AccentedKeys(const KeySpace& space, const Misspelling& plain) {
  const std::string firsts = LettersAt(0, plain);
  const std::string seconds = LettersAt(1, plain);
  return CollectKeys(
      space,
      [&](char first, char second) { return Contains(firsts, first) && Contains(seconds, second); },
      [&](Key key) { return EndOfKeyIsExplained(key, plain); });
}

}  // namespace

size_t SpAccentSearch(std::string_view word, const StrategyRecord& strategy, Session& session) {
  std::string plain_word(word);
  for (char& c : plain_word) c = WithoutAccent(c);

  StrategyProgress& progress = session.engine.strategies;
  progress.rule_candidates =
      FindRuleCandidates(plain_word, session.dictionary().rules(), IsAccentRule);
  if (progress.rule_candidates.empty()) return 0;

  const Misspelling plain = {plain_word, progress.rule_candidates, progress.effort};
  ScanKeys(AccentedKeys(session.dictionary().key_space(), plain), plain, strategy, session);
  return session.suggestions.size();
}

size_t SpAccentSearch(std::string_view word, Session& session) {
  const std::vector<StrategyRecord>& strategies = session.dictionary().strategies();
  const auto strategy = std::ranges::find(strategies, Method::kAccents, &StrategyRecord::method);
  if (strategy == strategies.end()) return 0;

  // Held only for the length of this search, so that a later correction does not run with it.
  session.match.traits.Set(Trait::kBareSuggestions);
  const size_t count = SpAccentSearch(word, *strategy, session);
  session.match.traits.Clear(Trait::kBareSuggestions);
  return count;
}

}  // namespace qx::spell
