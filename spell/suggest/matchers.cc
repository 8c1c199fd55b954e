/*
 * Decides whether a key or a dictionary entry lies within a budget of edits of the misspelt word.
 * FindRuleCandidates first lists the replacement rules that fit somewhere in the word, and
 * RuleIndex and WordLetters are built from that list. SpMatchKey and SpMatchWord let WordLetters
 * throw out texts with too many foreign letters, then hand the rest to a recursive matcher that
 * runs along equal letters and branches at a difference. Budgets and places go down by value, so a
 * failed branch leaves nothing to undo except the steps it spent from the shared Effort.
 */
#include "spell/suggest/matchers.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "spell/characters.h"

namespace qx::spell {
namespace {

// Fits beyond this number are dropped. The search goes from the front of the word, so those
// nearest its end are the ones lost.
constexpr size_t kMaxRuleCandidates = 500;

// Stops at the end of the shorter one, so the result is a valid start for substr on both.
size_t CommonLength(std::string_view a, std::string_view b) {
  return std::ranges::mismatch(a, b).in1 - a.begin();
}

// How far a match has come in the dictionary's text and in the word.
struct Place {
  size_t text = 0;
  size_t word = 0;

  Place Ahead(size_t in_text, size_t in_word) const { return {text + in_text, word + in_word}; }
};

// What the two matchers see alike. `text` is an entry, or the letters of a key.
class Alignment {
 protected:
  Alignment(std::string_view text, const Misspelling& misspelling)
      : text_(text), word_(misspelling.word), misspelling_(misspelling) {}

  bool InText(Place at) const { return at.text < text_.size(); }
  bool InWord(Place at) const { return at.word < word_.size(); }
  bool InBoth(Place at) const { return InText(at) && InWord(at); }

  Place SkipEqual(Place at) const {
    while (InBoth(at) && text_[at.text] == word_[at.word]) at = at.Ahead(1, 1);
    return at;
  }

  // Both places must lie inside their texts, so callers test InBoth first.
  bool BothVowels(Place at) const { return IsVowel(text_[at.text]) && IsVowel(word_[at.word]); }

  static bool IsDoubled(std::string_view text, size_t index) {
    return index > 0 && text[index] == text[index - 1];
  }

  // The place after two or three letters that the word has in reverse order.
  std::optional<Place> AfterReversal(Place at) const {
    if (!InBoth(at.Ahead(1, 1))) return std::nullopt;
    const char* text = text_.data() + at.text;
    const char* word = word_.data() + at.word;
    // "form" and "from" part after the f; there "or" against "ro" moves both on by 2.
    if (text[0] == word[1] && text[1] == word[0]) return at.Ahead(2, 2);
    if (!InBoth(at.Ahead(2, 2))) return std::nullopt;
    // The middle letter has to agree, as in "abc" against "cba".
    if (text[0] == word[2] && text[1] == word[1] && text[2] == word[0]) return at.Ahead(3, 3);
    return std::nullopt;
  }

  // Tries `apply` on each rule that begins between the last edit and the first difference after it.
  // Up to the difference the text has the word's letters, so only a rule whose parts begin alike
  // can stand before it.
  template <typename Apply>
  bool AnyRule(Place from, Place difference, Apply apply) const {
    const RuleIndex& index = misspelling_.rule_index;
    for (const auto [candidate, agreement] : index.AlikeBetween(from.word, difference.word)) {
      const size_t shared = difference.word - candidate->position;
      // A rule from "able" to "abel" has first_change 2. If it begins 3 letters before the
      // difference, the text still has the word's l where the rule would put an e, so it cannot
      // apply.
      if (candidate->first_change < shared) continue;
      // The text has the word's letters up to the difference, so the right part must too.
      if (agreement < std::min(candidate->right.size(), shared)) continue;
      if (TryRule(*candidate, from, apply)) return true;
    }
    // No candidate here yields the text's next letter, so the loop below would fail on each of
    // them. Where the text has ended there is no letter to test, and the loop runs.
    if (InText(difference) && !index.MayStandAt(difference.word, text_[difference.text])) {
      return false;
    }
    for (const RuleCandidate& candidate : index.At(difference.word)) {
      if (TryRule(candidate, from, apply)) return true;
    }
    return false;
  }

  // A rule may begin before the difference. "mission" and "mision" part at 3, but the rule from
  // "s" to "ss" begins at 2. Both sides are set back to 2, the text is compared with "ss", and the
  // match resumes at 4 in the text and 3 in the word.
  template <typename Apply>
  bool TryRule(const RuleCandidate& candidate, Place from, Apply apply) const {
    const size_t offset = candidate.position - from.word;
    const Place start = from.Ahead(offset, offset);
    const std::string_view right = candidate.right;
    if (InText(start) && !right.empty() && text_[start.text] != right[0]) return false;
    // Near the end of the text, substr gives less than the whole right part. Each matcher's
    // `apply` decides whether that is enough.
    return apply(text_.substr(start.text, right.size()), right,
                 start.Ahead(right.size(), candidate.wrong.size()));
  }

  std::string_view text_;
  std::string_view word_;
  const Misspelling& misspelling_;
};

// A key has room for little: a general edit is the last one, and any other rules out a general one.
class KeyMatcher : Alignment {
 public:
  KeyMatcher(std::string_view letters, const Misspelling& misspelling)
      : Alignment(letters, misspelling) {}

  bool Match(Place from, Budget budget) const {
    if (!InText(from)) return true;
    const Place at = SkipEqual(from);
    // A full-length key that has run out may begin a longer word, so what the word has left does
    // not matter. A shorter key must still take a step for the word's leftover letters.
    if (!InText(at) && (text_.size() == Key::kLetters || !InWord(at))) return true;
    // Effort is spent at differences, so plain agreement costs none. Once it is used up, every
    // branch that meets a difference here fails.
    if (budget.total <= 0 || !misspelling_.effort.Spend()) return false;

    return Substitute(at, budget) || Reverse(at, budget) || SkipKeyLetter(at, budget) ||
           SkipWordLetter(at, budget) || ApplyRule(from, at, budget);
  }

 private:
  static Budget AfterVowelEdit(Budget b) { return {b.total - 1, b.vowel - 1, 0, b.rule}; }
  // Total 2, vowel 1, general 1 becomes 0, 1, 0. The vowel edit left over cannot be used, because
  // Match refuses at the next difference once the total is 0.
  static Budget AfterGeneralEdit(Budget b) { return {0, b.vowel, b.general - 1, b.rule}; }

  // A vowel edit is preferred while one is left. If the match then fails, the general budget is
  // not tried in its place.
  bool Edit(Place next, bool of_vowels, Budget budget) const {
    if (of_vowels && budget.vowel > 0) return Match(next, AfterVowelEdit(budget));
    return budget.general > 0 && Match(next, AfterGeneralEdit(budget));
  }

  bool Substitute(Place at, Budget budget) const {
    return InBoth(at) && Edit(at.Ahead(1, 1), BothVowels(at), budget);
  }

  bool Reverse(Place at, Budget budget) const {
    const std::optional<Place> next = AfterReversal(at);
    return next && Match(*next, budget);
  }

  bool SkipKeyLetter(Place at, Budget budget) const {
    if (!InText(at)) return false;
    const Place next = at.Ahead(1, 0);
    // Costs nothing from the total but gives up the general edit. The recursion still ends, since
    // the text moves on by one.
    if (IsDoubled(text_, at.text)) return Match(next, {budget.total, budget.vowel, 0, budget.rule});
    return Edit(next, IsVowel(text_[at.text]), budget);
  }

  // Needs no general budget.
  bool SkipWordLetter(Place at, Budget budget) const {
    if (!InWord(at)) return false;
    const Place next = at.Ahead(0, 1);
    if (IsDoubled(word_, at.word)) {
      // The vowel count pays for this whatever the letter, and the total stays. The count may drop
      // below zero, which later tests read as none left.
      return Match(next, {budget.total, budget.vowel - 1, 0, budget.rule});
    }
    const bool vowel_edit = IsVowel(word_[at.word]) && budget.vowel > 0;
    return Match(next, vowel_edit ? AfterVowelEdit(budget) : AfterGeneralEdit(budget));
  }

  bool ApplyRule(Place from, Place at, Budget budget) const {
    if (budget.rule <= 0) return false;
    const Budget rest = {budget.total - 1, budget.vowel, 0, budget.rule - 1};
    return AnyRule(from, at, [&](std::string_view found, std::string_view right, Place next) {
      // The key may end inside the right part, so what is found need only be its beginning: a key
      // ending in "p" satisfies the right part "ph".
      return BeginsWith(right, found) && Match(next, rest);
    });
  }
};

// Unlike KeyMatcher it must use up both texts to their ends, and it may mix kinds of edits as long
// as the total and the count of each kind last.
class WordMatcher : Alignment {
 public:
  WordMatcher(std::string_view entry, const Misspelling& misspelling, bool may_reverse)
      : Alignment(entry, misspelling), may_reverse_(may_reverse) {}

  // `slack` is how much the rest of the two may differ in length.
  bool Match(Place from, Budget budget, int slack) const {
    const auto text_left = std::ssize(text_) - static_cast<ptrdiff_t>(from.text);
    const auto word_left = std::ssize(word_) - static_cast<ptrdiff_t>(from.word);
    // Drops a branch once the remaining lengths cannot be evened out. With slack 1, 6 letters of
    // entry against 5 of word pass. Skipping a letter of the word would leave 6 against 4 at slack
    // 0 and fail; skipping one of the entry leaves 5 against 5.
    if (text_left < 0 || word_left < 0 || std::abs(text_left - word_left) > slack) return false;

    const Place at = SkipEqual(from);
    if (!InText(at) && !InWord(at)) return true;
    // The free step is looked for before effort is spent, so a dead end costs none.
    if ((budget.total <= 0 && !OffersFreeStep(at)) || !misspelling_.effort.Spend()) return false;

    return (InBoth(at) && Edit(at.Ahead(1, 1), BothVowels(at), budget, slack)) ||
           Reverse(at, budget, slack) ||
           (InText(at) && Skip(text_, at.text, at.Ahead(1, 0), budget, slack)) ||
           (InWord(at) && Skip(word_, at.word, at.Ahead(0, 1), budget, slack)) ||
           ApplyRule(from, at, budget, slack);
  }

 private:
  bool Edit(Place next, bool of_vowels, Budget budget, int slack) const {
    // `budget` is this call's own copy, so the sibling branches in Match still see the full
    // counts.
    int& kind = of_vowels && budget.vowel > 0 ? budget.vowel : budget.general;
    if (budget.total <= 0 || kind <= 0) return false;
    --budget.total;
    --kind;
    return Match(next, budget, slack);
  }

  // Without edits left, the match goes on only where two neighbours changed places or a letter
  // repeats the one before it.
  bool OffersFreeStep(Place at) const {
    const std::optional<Place> reversed = AfterReversal(at);
    // A three-letter reversal is not reason enough to go on without budget, hence the test for a
    // step of exactly 2.
    return (reversed && reversed->word == at.word + 2) ||
           (InText(at) && IsDoubled(text_, at.text)) || (InWord(at) && IsDoubled(word_, at.word));
  }

  bool Reverse(Place at, Budget budget, int slack) const {
    if (!may_reverse_) return false;
    const std::optional<Place> next = AfterReversal(at);
    return next && Match(*next, budget, slack);
  }

  // Passes over a letter that only `side` has.
  bool Skip(std::string_view side, size_t index, Place next, Budget budget, int slack) const {
    // "hello" against "helo" with slack 1 passes over the second l and goes on with "o" against
    // "o" at slack 0. Starting from slack 0 this hands on -1, which no difference in length
    // satisfies.
    if (IsDoubled(side, index)) return Match(next, budget, slack - 1);
    return Edit(next, IsVowel(side[index]), budget, slack - 1);
  }

  bool ApplyRule(Place from, Place at, Budget budget, int slack) const {
    if (budget.total <= 0 || budget.rule <= 0) return false;
    --budget.total;
    --budget.rule;
    return AnyRule(from, at, [&](std::string_view found, std::string_view right, Place next) {
      // An entry is complete, so a right part cut off by its end does not count. A rule that
      // changes the length uses up no slack itself; the length test in the next Match judges the
      // result.
      return found.size() == right.size() && BeginsWith(right, found) && Match(next, budget, slack);
    });
  }

  bool may_reverse_;
};

// From "able" to "abel" gives 2. From "s" to "ss" gives npos, since the shorter part runs out
// before a letter changes, and so does an empty right part.
size_t FirstChange(const Rule& rule) {
  const size_t shared = CommonLength(rule.wrong, rule.right);
  return shared < std::min(rule.wrong.size(), rule.right.size()) ? shared : std::string::npos;
}

}  // namespace

// `rules` must be in order of position, since a single pass deals the candidates out. The index
// keeps a reference to that vector and pointers into it, so the vector must outlive the index and
// stay unchanged.
RuleIndex::RuleIndex(std::string_view word, const RuleCandidates& rules)
    : rules_(rules),
      starts_(word.size() + 2),
      first_letters_(word.size() + 2),
      alike_starts_(word.size() + 2) {
  size_t next = 0;
  // There is a slot for each letter, one for the word's end, which a difference can reach, and one
  // more because At also reads the following slot. With candidates at 0, 0 and 2 in a word of 3
  // letters the starts are 0, 2, 2, 3, 3, so At(2) gives the third candidate.
  for (size_t position = 0; position < starts_.size(); ++position) {
    starts_[position] = next;
    alike_starts_[position] = alike_.size();
    for (; next < rules.size() && rules[next].position == position; ++next) {
      const RuleCandidate& candidate = rules[next];
      if (candidate.right.empty()) {
        // An empty right part says nothing about the text's next letter, so every byte has to pass
        // MayStandAt.
        first_letters_[position].AddAll();
      } else {
        first_letters_[position].Add(candidate.right[0]);
      }
      // A rule that changes its very first letter can only begin at the difference itself, where
      // At finds it.
      if (candidate.first_change == 0) continue;
      const std::string_view rest = word.substr(std::min(position, word.size()));
      alike_.push_back({&candidate, CommonLength(candidate.right, rest)});
    }
  }
}

namespace {

// The enum is a template parameter because it is private to WordLetters and cannot be named out
// here.
template <typename Cost>
std::array<Cost, 256> CostsOfAllBytes() {
  std::array<Cost, 256> costs;
  for (size_t byte = 0; byte < costs.size(); ++byte) {
    costs[byte] = IsVowel(static_cast<char>(byte)) ? Cost::kVowel : Cost::kConsonant;
  }
  return costs;
}

// Counts the letters that need an edit each, until they are too many.
class EditCount {
 public:
  explicit EditCount(Budget budget) : budget_(budget) {}

  template <typename Cost>
  bool TooMany(Cost cost) {
    // A vowel is charged to the total alone, since a vowel edit or a general one may pay for it.
    // With total 2 and general 1, a second consonant is too many although the total has just
    // reached 0.
    --budget_.total;
    if (cost == Cost::kConsonant) --budget_.general;
    return budget_.total < 0 || budget_.general < 0;
  }

 private:
  Budget budget_;
};

}  // namespace

WordLetters::WordLetters(std::string_view word, const RuleCandidates& rules)
    : word_length_(word.size()) {
  static const std::array<Cost, 256> all_costs = CostsOfAllBytes<Cost>();
  not_in_word_ = all_costs;
  for (const char c : word) not_in_word_[Byte(c)] = Cost::kNone;
  not_in_word_or_rules_ = not_in_word_;

  constexpr size_t kPlaces = 64;
  for (const RuleCandidate& candidate : rules) {
    for (size_t k = 0; k < candidate.right.size(); ++k) {
      const uint8_t c = Byte(candidate.right[k]);
      not_in_word_or_rules_[c] = Cost::kNone;
      const size_t place = candidate.position + k;
      right_part_places_[c] |= place < kPlaces ? uint64_t{1} << place : ~uint64_t{0};
    }
  }
}

bool WordLetters::TooManyInKey(std::string_view key, Budget budget) const {
  // A letter of any right part is free here, wherever its rule stands; TooManyInEntry looks at the
  // places as well.
  const std::array<Cost, 256>& costs = RulesApply(budget) ? not_in_word_or_rules_ : not_in_word_;
  EditCount count(budget);
  for (size_t i = 0; i < key.size(); ++i) {
    const Cost cost = costs[Byte(key[i])];
    if (cost == Cost::kNone || (i > 0 && key[i] == key[i - 1])) continue;
    if (count.TooMany(cost)) return true;
  }
  return false;
}

bool WordLetters::TooManyInEntry(std::string_view entry, Budget budget,
                                 int length_difference) const {
  const bool rules_apply = RulesApply(budget);
  // The matcher keeps the text within `length_difference` of being as far ahead of the word as
  // it is longer, so a rule's letter at place a of the word lands in the entry at a + ahead.
  const auto longer = static_cast<int>(entry.size()) - static_cast<int>(word_length_);
  EditCount count(budget);
  for (size_t i = 0; i < entry.size(); ++i) {
    const uint8_t c = Byte(entry[i]);
    const Cost cost = not_in_word_[c];
    if (cost == Cost::kNone || (i > 0 && entry[i] == entry[i - 1])) continue;
    if (rules_apply && right_part_places_[c] != 0) {
      // For an entry of 8 letters, a word of 7 and a difference of 1, letter i = 4 may come from
      // places 2 to 4. The mask below is then ~0 >> 61, three bits wide.
      const int lowest = std::max(static_cast<int>(i) - longer - length_difference, 0);
      const int highest = static_cast<int>(i) - longer + length_difference;
      // Places from 64 on have no bit of their own, so the letter is let through for the matcher
      // to judge.
      if (highest >= 64) continue;
      // A window that ends before place 0 is empty. Testing this first also keeps the shift below
      // 64, from where on C++ leaves it undefined.
      if (highest >= lowest &&
          (right_part_places_[c] >> lowest & ~uint64_t{0} >> (63 - (highest - lowest))) != 0) {
        continue;
      }
    }
    if (count.TooMany(cost)) return true;
  }

  return false;
}

// Positions on the outside give the order that RuleIndex and SpMatchShort rely on; at one position
// the rules keep their order in the table. Candidates point into `rules`, which must outlive them.
RuleCandidates FindRuleCandidates(std::string_view word, std::span<const Rule> rules,
                                  bool (*wanted)(const Rule&)) {
  RuleCandidates candidates;
  for (size_t position = 0; position < word.size(); ++position) {
    for (const Rule& rule : rules) {
      if (rule.wrong.empty() || !word.substr(position).starts_with(rule.wrong)) continue;
      if (wanted != nullptr && !wanted(rule)) continue;
      if (candidates.size() == kMaxRuleCandidates) return candidates;
      candidates.push_back({position, &rule, FirstChange(rule), rule.wrong, rule.right});
    }
  }
  return candidates;
}

bool SpMatchKey(Key key, const Misspelling& misspelling, Budget budget) {
  if (misspelling.letters.TooManyInKey(key.letters(), budget)) return false;
  return KeyMatcher(key.letters(), misspelling).Match({}, budget);
}

bool SpMatchWord(std::string_view entry, const Misspelling& misspelling,
                 const StrategyRecord& strategy) {
  if (misspelling.letters.TooManyInEntry(entry, strategy.word_budget, strategy.length_difference)) {
    return false;
  }
  // The accents method does without reversals, so swapped letters need ordinary edits there.
  const WordMatcher matcher(entry, misspelling, strategy.method != Method::kAccents);
  return matcher.Match({}, strategy.word_budget, strategy.length_difference);
}

bool SpMatchShort(std::string_view entry, const Misspelling& misspelling) {
  const std::string_view word = misspelling.word;
  const size_t difference = CommonLength(entry, word);
  for (const RuleCandidate& candidate : misspelling.rules) {
    // A later rule would leave the word's own letter at the first difference, where the entry has
    // another. As the list is in order of position, the rest would fail too.
    if (candidate.position > difference) break;
    const Rule& rule = *candidate.rule;
    // "wen" with a rule from "e" to "he" at 1 becomes "when".
    if (entry == std::string(word).replace(candidate.position, rule.wrong.size(), rule.right)) {
      return true;
    }
  }
  return DiffersByExtraLetterOrPeriods(entry, word);
}

bool DiffersByExtraLetterOrPeriods(std::string_view entry, std::string_view word) {
  if (word.size() == entry.size() + 1) {
    // "hello" and "helllo" part at 4; without the word's letter there, "o" is left on both sides.
    const size_t extra = CommonLength(entry, word);
    if (entry.substr(extra) == word.substr(extra + 1)) return true;
  }
  return Without(entry, '.') == Without(word, '.');
}

}  // namespace qx::spell
