// Approximate matching of keys and entries against a misspelt word.

#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "spell/dictionary/format.h"
#include "spell/dictionary/tables.h"

namespace qx::spell {

// A rule whose wrong part stands at `position` of the word.
struct RuleCandidate {
  size_t position;
  const Rule* rule;
  // The first letter that the rule changes, counted from `position`, when it changes one before
  // either part ends; npos otherwise. Where the entry still has the word's letters there, the rule
  // cannot stand in the entry.
  size_t first_change;
  // The rule's parts, at hand for the matchers.
  std::string_view wrong;
  std::string_view right;
};

// In order of position.
using RuleCandidates = std::vector<RuleCandidate>;

// Takes only the rules that are `wanted`, if that is given.
RuleCandidates FindRuleCandidates(std::string_view word, std::span<const Rule> rules,
                                  bool (*wanted)(const Rule&) = nullptr);

// The matchers backtrack, so their work grows exponentially with budgets that come from the file.
// This bounds the work for one word, far above what a sensible strategy table needs.
class Effort {
 public:
  bool Spend() {
    if (steps_left_ == 0) return false;
    --steps_left_;
    return true;
  }

 private:
  static constexpr int kMostSteps = 10'000'000;

  int steps_left_ = kMostSteps;
};

// The rule candidates by position, for the matchers, which look for them at every step.
class RuleIndex {
 public:
  RuleIndex(const RuleCandidates& rules, size_t word_length);

  // Those at `position`.
  std::span<const RuleCandidate> At(size_t position) const {
    return std::span(rules_).subspan(starts_[position], starts_[position + 1] - starts_[position]);
  }

  // Those from `first` to before `last` whose two parts begin alike, in order.
  std::span<const RuleCandidate* const> AlikeBetween(size_t first, size_t last) const {
    return std::span(alike_).subspan(alike_starts_[first],
                                     alike_starts_[last] - alike_starts_[first]);
  }

 private:
  const RuleCandidates& rules_;
  std::vector<size_t> starts_;  // By position: the first candidate there or after.
  std::vector<const RuleCandidate*> alike_;
  std::vector<size_t> alike_starts_;
};

// The word being corrected.
struct Misspelling {
  std::string_view word;
  const RuleCandidates& rules;
  Effort& effort;
  RuleIndex rule_index = RuleIndex(rules, word.size());
};

// Whether a word that begins with `key` can be near the word.
bool SpMatchKey(Key key, const Misspelling& misspelling, Budget budget);

// Whether the strategy's edits turn the word into `entry`. Swapping letters and doubling or
// undoubling one cost nothing, but each doubling uses up some of the length difference.
bool SpMatchWord(std::string_view entry, const Misspelling& misspelling,
                 const StrategyRecord& strategy);

// For short words: one rule, one letter too many, or other periods.
bool SpMatchShort(std::string_view entry, const Misspelling& misspelling);

// Whether the two differ only by one letter that `word` has too many, or only by periods.
bool DiffersByExtraLetterOrPeriods(std::string_view entry, std::string_view word);

}  // namespace qx::spell
