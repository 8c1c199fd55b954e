#include "spell/suggest/matchers.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "spell/characters.h"

namespace qx::spell {
namespace {

constexpr size_t kMaxRuleCandidates = 500;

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

  bool BothVowels(Place at) const { return IsVowel(text_[at.text]) && IsVowel(word_[at.word]); }

  static bool IsDoubled(std::string_view text, size_t index) {
    return index > 0 && text[index] == text[index - 1];
  }

  // The place after two or three letters that the word has in reverse order.
  std::optional<Place> AfterReversal(Place at) const {
    if (!InBoth(at.Ahead(1, 1))) return std::nullopt;
    const char* text = text_.data() + at.text;
    const char* word = word_.data() + at.word;
    if (text[0] == word[1] && text[1] == word[0]) return at.Ahead(2, 2);
    if (!InBoth(at.Ahead(2, 2))) return std::nullopt;
    if (text[0] == word[2] && text[1] == word[1] && text[2] == word[0]) return at.Ahead(3, 3);
    return std::nullopt;
  }

  // Tries `apply` on each rule that begins between the last edit and the first difference after it.
  // Up to the difference the text has the word's letters, so only a rule whose parts begin alike
  // can stand before it.
  template <typename Apply>
  bool AnyRule(Place from, Place difference, Apply apply) const {
    const RuleIndex& index = misspelling_.rule_index;
    for (const RuleCandidate* candidate : index.AlikeBetween(from.word, difference.word)) {
      if (candidate->first_change < difference.word - candidate->position) continue;
      if (TryRule(*candidate, from, apply)) return true;
    }
    for (const RuleCandidate& candidate : index.At(difference.word)) {
      if (TryRule(candidate, from, apply)) return true;
    }
    return false;
  }

  template <typename Apply>
  bool TryRule(const RuleCandidate& candidate, Place from, Apply apply) const {
    const size_t offset = candidate.position - from.word;
    const Place start = from.Ahead(offset, offset);
    const std::string_view right = candidate.right;
    if (InText(start) && !right.empty() && text_[start.text] != right[0]) return false;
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
    if (!InText(at) && (text_.size() == Key::kLetters || !InWord(at))) return true;
    if (budget.total <= 0 || !misspelling_.effort.Spend()) return false;

    return Substitute(at, budget) || Reverse(at, budget) || SkipKeyLetter(at, budget) ||
           SkipWordLetter(at, budget) || ApplyRule(from, at, budget);
  }

 private:
  static Budget AfterVowelEdit(Budget b) { return {b.total - 1, b.vowel - 1, 0, b.rule}; }
  static Budget AfterGeneralEdit(Budget b) { return {0, b.vowel, b.general - 1, b.rule}; }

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
    if (IsDoubled(text_, at.text)) return Match(next, {budget.total, budget.vowel, 0, budget.rule});
    return Edit(next, IsVowel(text_[at.text]), budget);
  }

  // Needs no general budget.
  bool SkipWordLetter(Place at, Budget budget) const {
    if (!InWord(at)) return false;
    const Place next = at.Ahead(0, 1);
    if (IsDoubled(word_, at.word)) {
      return Match(next, {budget.total, budget.vowel - 1, 0, budget.rule});
    }
    const bool vowel_edit = IsVowel(word_[at.word]) && budget.vowel > 0;
    return Match(next, vowel_edit ? AfterVowelEdit(budget) : AfterGeneralEdit(budget));
  }

  bool ApplyRule(Place from, Place at, Budget budget) const {
    if (budget.rule <= 0) return false;
    const Budget rest = {budget.total - 1, budget.vowel, 0, budget.rule - 1};
    return AnyRule(from, at, [&](std::string_view found, std::string_view right, Place next) {
      return BeginsWith(right, found) && Match(next, rest);
    });
  }
};

class WordMatcher : Alignment {
 public:
  WordMatcher(std::string_view entry, const Misspelling& misspelling, bool may_reverse)
      : Alignment(entry, misspelling), may_reverse_(may_reverse) {}

  // `slack` is how much the rest of the two may differ in length.
  bool Match(Place from, Budget budget, int slack) const {
    const auto text_left = std::ssize(text_) - static_cast<ptrdiff_t>(from.text);
    const auto word_left = std::ssize(word_) - static_cast<ptrdiff_t>(from.word);
    if (text_left < 0 || word_left < 0 || std::abs(text_left - word_left) > slack) return false;

    const Place at = SkipEqual(from);
    if (!InText(at) && !InWord(at)) return true;
    if (!misspelling_.effort.Spend()) return false;

    return (InBoth(at) && Edit(at.Ahead(1, 1), BothVowels(at), budget, slack)) ||
           Reverse(at, budget, slack) ||
           (InText(at) && Skip(text_, at.text, at.Ahead(1, 0), budget, slack)) ||
           (InWord(at) && Skip(word_, at.word, at.Ahead(0, 1), budget, slack)) ||
           ApplyRule(from, at, budget, slack);
  }

 private:
  bool Edit(Place next, bool of_vowels, Budget budget, int slack) const {
    int& kind = of_vowels && budget.vowel > 0 ? budget.vowel : budget.general;
    if (budget.total <= 0 || kind <= 0) return false;
    --budget.total;
    --kind;
    return Match(next, budget, slack);
  }

  bool Reverse(Place at, Budget budget, int slack) const {
    if (!may_reverse_) return false;
    const std::optional<Place> next = AfterReversal(at);
    return next && Match(*next, budget, slack);
  }

  // Passes over a letter that only `side` has.
  bool Skip(std::string_view side, size_t index, Place next, Budget budget, int slack) const {
    if (IsDoubled(side, index)) return Match(next, budget, slack - 1);
    return Edit(next, IsVowel(side[index]), budget, slack - 1);
  }

  bool ApplyRule(Place from, Place at, Budget budget, int slack) const {
    if (budget.total <= 0 || budget.rule <= 0) return false;
    --budget.total;
    --budget.rule;
    return AnyRule(from, at, [&](std::string_view found, std::string_view right, Place next) {
      return found.size() == right.size() && BeginsWith(right, found) && Match(next, budget, slack);
    });
  }

  bool may_reverse_;
};

size_t CommonLength(std::string_view a, std::string_view b) {
  return std::ranges::mismatch(a, b).in1 - a.begin();
}

size_t FirstChange(const Rule& rule) {
  const size_t shared = CommonLength(rule.wrong, rule.right);
  return shared < std::min(rule.wrong.size(), rule.right.size()) ? shared : std::string::npos;
}

}  // namespace

RuleIndex::RuleIndex(const RuleCandidates& rules, size_t word_length)
    : rules_(rules), starts_(word_length + 2), alike_starts_(word_length + 2) {
  size_t next = 0;
  for (size_t position = 0; position < starts_.size(); ++position) {
    starts_[position] = next;
    alike_starts_[position] = alike_.size();
    for (; next < rules.size() && rules[next].position == position; ++next) {
      if (rules[next].first_change != 0) alike_.push_back(&rules[next]);
    }
  }
}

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
  return KeyMatcher(key.letters(), misspelling).Match({}, budget);
}

bool SpMatchWord(std::string_view entry, const Misspelling& misspelling,
                 const StrategyRecord& strategy) {
  const WordMatcher matcher(entry, misspelling, strategy.method != Method::kAccents);
  return matcher.Match({}, strategy.word_budget, strategy.length_difference);
}

bool SpMatchShort(std::string_view entry, const Misspelling& misspelling) {
  const std::string_view word = misspelling.word;
  const size_t difference = CommonLength(entry, word);
  for (const RuleCandidate& candidate : misspelling.rules) {
    if (candidate.position > difference) break;
    const Rule& rule = *candidate.rule;
    if (entry == std::string(word).replace(candidate.position, rule.wrong.size(), rule.right)) {
      return true;
    }
  }
  return DiffersByExtraLetterOrPeriods(entry, word);
}

bool DiffersByExtraLetterOrPeriods(std::string_view entry, std::string_view word) {
  if (word.size() == entry.size() + 1) {
    const size_t extra = CommonLength(entry, word);
    if (entry.substr(extra) == word.substr(extra + 1)) return true;
  }
  return Without(entry, '.') == Without(word, '.');
}

}  // namespace qx::spell
