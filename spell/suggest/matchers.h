// Approximate matching of keys and entries against a misspelt word.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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

// A set of bytes.
class LetterSet {
 public:
  void Add(char c) { bits_[Byte(c) >> 6] |= uint64_t{1} << (Byte(c) & 63); }
  void Add(std::string_view text) {
    for (const char c : text) Add(c);
  }
  void AddAll() { bits_.fill(~uint64_t{0}); }
  bool Has(char c) const { return (bits_[Byte(c) >> 6] >> (Byte(c) & 63) & 1) != 0; }

 private:
  static constexpr uint8_t Byte(char c) { return static_cast<uint8_t>(c); }

  std::array<uint64_t, 4> bits_{};
};

// A rule candidate whose two parts begin alike, with how many letters of its right part the word
// has from its position on.
struct AlikeRule {
  const RuleCandidate* candidate;
  size_t agreement;
};

// The rule candidates by position, for the matchers, which look for them at every step.
class RuleIndex {
 public:
  RuleIndex(std::string_view word, const RuleCandidates& rules);

  // Those at `position`.
  std::span<const RuleCandidate> At(size_t position) const {
    return std::span(rules_).subspan(starts_[position], starts_[position + 1] - starts_[position]);
  }

  // Whether one of those at `position` can stand where the text has `c`: its right part begins
  // with `c` or is empty.
  bool MayStandAt(size_t position, char c) const { return first_letters_[position].Has(c); }

  // Those from `first` to before `last` whose two parts begin alike, in order.
  std::span<const AlikeRule> AlikeBetween(size_t first, size_t last) const {
    return std::span(alike_).subspan(alike_starts_[first],
                                     alike_starts_[last] - alike_starts_[first]);
  }

 private:
  const RuleCandidates& rules_;
  std::vector<size_t> starts_;  // By position: the first candidate there or after.
  std::vector<LetterSet> first_letters_;
  std::vector<AlikeRule> alike_;
  std::vector<size_t> alike_starts_;
};

// A quick test before matching. Only an edit can account for a letter of a key or an entry that
// the word does not have, unless it doubles the letter before it or a rule may bring it in; a
// substitution or a skip accounts for one such letter, and for a consonant it must be a general
// edit.
class WordLetters {
 public:
  WordLetters(std::string_view word, const RuleCandidates& rules);

  // Whether those letters of a key are too many.
  bool TooManyInKey(std::string_view key, Budget budget) const;

  // Whether those letters of an entry are too many for the budget and the difference in length
  // that the matcher allows.
  bool TooManyInEntry(std::string_view entry, Budget budget, int length_difference) const;

 private:
  enum class Cost : uint8_t { kNone, kVowel, kConsonant };

  static bool RulesApply(Budget budget) { return budget.rule > 0 && budget.total > 0; }

  size_t word_length_;
  // By byte of a text: without the rules, and with all the rules' right parts.
  std::array<Cost, 256> not_in_word_;
  std::array<Cost, 256> not_in_word_or_rules_;
  // By byte: the places in the word where a right part would have it, as a rule at `position`
  // puts letter k of its right part at `position` + k, moved by as much as the text is ahead.
  // A place beyond the mask sets every bit.
  std::array<uint64_t, 256> right_part_places_{};
};

// The word being corrected.
struct Misspelling {
  std::string_view word;
  const RuleCandidates& rules;
  Effort& effort;
  RuleIndex rule_index = RuleIndex(word, rules);
  WordLetters letters = WordLetters(word, rules);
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
