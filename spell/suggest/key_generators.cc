#include "spell/suggest/key_generators.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "spell/characters.h"

namespace qx::spell {
namespace {

// The letters that a key may begin with.
class AllowedLetters {
 public:
  void AllowFirst(char c) { first_.set(Byte(c)); }
  void AllowSecond(char c) { second_.set(Byte(c)); }
  void AllowVowelsFirst() { first_ |= Vowels(); }
  void AllowVowelsSecond() { second_ |= Vowels(); }

  bool operator()(char first, char second) const {
    return first_[Byte(first)] && second_[Byte(second)];
  }

 private:
  using LetterSet = std::bitset<256>;

  static LetterSet Vowels() {
    LetterSet vowels;
    for (size_t c = 0; c < vowels.size(); ++c) vowels[c] = IsVowel(static_cast<char>(c));
    return vowels;
  }

  LetterSet first_;
  LetterSet second_;
};

// The beginnings of some words as keys of each length, to be tested against many keys.
class Beginnings {
 public:
  explicit Beginnings(std::span<const std::string> words) {
    for (const std::string_view word : words) {
      for (size_t length = 1; length <= Key::kLetters; ++length) {
        by_length_[length].push_back(Key(word.substr(0, length)));
      }
    }
    for (std::vector<Key>& keys : by_length_) std::ranges::sort(keys);
  }

  // Whether one of the words begins with the key's letters.
  bool Include(Key key) const { return std::ranges::binary_search(by_length_[key.length()], key); }

 private:
  std::array<std::vector<Key>, Key::kLetters + 1> by_length_;
};

class KeyGenerator {
 public:
  KeyGenerator(const KeySpace& space, const Misspelling& misspelling,
               const StrategyRecord& strategy)
      : space_(space), misspelling_(misspelling), strategy_(strategy) {
    for (size_t index = 0; index < first_letters_.size(); ++index) {
      first_letters_[index] = CharAt(misspelling.word, index);
    }
  }

  // Keys that one swapped, doubled or extra letter explains.
  KeyList SpKeysByPairs() const {
    const auto takes_run = [this](char first, char second) {
      if (first == W(1) && second == W(0)) return true;
      return first == W(0) && (second == W(0) || second == W(1) || second == W(2));
    };
    return CollectKeys(space_, takes_run,
                       [this](Key key) { return HasSlipPattern(key) && WithinBudget(key); });
  }

  // Keys that share exactly `variant` letters with the word; from 3 on, at least so many.
  KeyList SpKeysByPrefix() const {
    const auto takes_run = [this](char first, char second) {
      if (strategy_.variant > 0) return RunFitsVariant(first, second);
      return first != W(0) && (second == W(0) || second == W(1) || second == W(2));
    };
    return CollectKeys(space_, takes_run,
                       [this](Key key) { return KeyFitsVariant(key) && WithinBudget(key); });
  }

  // Keys that one rule at the word's first or second letter explains.
  KeyList SpKeysByRules() const {
    const std::vector<std::string> respellings = Respellings();
    const Beginnings beginnings(respellings);
    return CollectKeys(space_, BeginningsOf(respellings), [&](Key key) {
      return beginnings.Include(key) && (key.length() == Key::kLetters || WithinBudget(key));
    });
  }

  // Keys that begin with another vowel than the word, or as a rule at its first letter has it.
  KeyList SpKeysByVowels() const {
    const AllowedLetters allowed = VowelAndRuleBeginnings();
    const Beginnings beginnings(Respellings());
    const auto takes_run = [&](char first, char second) {
      return allowed(first, second) && RunFitsVariant(first, second);
    };
    return CollectKeys(space_, takes_run, [&](Key key) {
      if (strategy_.variant == 0 && Spells(key, 0, {0, 1, 2})) return false;
      const bool both_vowels = IsVowel(key[0]) && IsVowel(W(0));
      return (both_vowels || beginnings.Include(key)) && WithinBudget(key);
    });
  }

  KeyList SpKeysForShortWords() const {
    const std::vector<std::string> respellings = Respellings();
    const Beginnings beginnings(respellings);
    AllowedLetters allowed = BeginningsOf(respellings);
    for (const char first : {W(0), W(1)}) allowed.AllowFirst(first);
    for (const char second : {W(1), W(2), '.'}) allowed.AllowSecond(second);
    return CollectKeys(space_, allowed, [&](Key key) {
      return beginnings.Include(key) ||
             DiffersByExtraLetterOrPeriods(key.letters(), misspelling_.word);
    });
  }

 private:
  // A letter of the word. Beyond its end this equals no letter of a key, nor a key's padding.
  char W(size_t index) const {
    return index < first_letters_.size() ? first_letters_[index] : CharAt(misspelling_.word, index);
  }

  // Whether the key, from its letter `start` on, has the letters of the word at these indexes.
  bool Spells(Key key, size_t start, std::initializer_list<size_t> indexes) const {
    for (const size_t index : indexes) {
      if (key[start++] != W(index)) return false;
    }
    return true;
  }

  bool WithinBudget(Key key) const { return SpMatchKey(key, misspelling_, strategy_.key_budget); }

  bool HasSlipPattern(Key key) const {
    // Every pattern below of three letters or more has one of these third.
    if (key.length() > 2 && key[2] != W(1) && key[2] != W(2) && key[2] != W(3)) return false;
    const auto is = [&](std::initializer_list<size_t> indexes) { return Spells(key, 0, indexes); };
    const bool is_short = key.length() < Key::kLetters;
    const bool doubled = is({0, 0, 1, 2}) || is({0, 1, 1, 2}) || is({0, 1, 2, 2});
    const bool extra = is({1, 2, 3, 4}) || is({0, 2, 3, 4}) || is({0, 1, 3, 4}) || is({0, 1, 2, 4});
    const bool swapped = is({1, 0, 2, 3}) || is({0, 2, 1, 3}) || is({0, 1, 3, 2}) ||
                         (is_short && (is({1, 0, 2}) || is({0, 2, 1}))) ||
                         (key.length() == 2 && is({1, 0}));
    return is({0, 1, 2, 3}) || doubled || extra || swapped;
  }

  bool RunFitsVariant(char first, char second) const {
    if (strategy_.variant == 0) return true;
    return first == W(0) && (second == W(1)) == (strategy_.variant > 1);
  }

  bool KeyFitsVariant(Key key) const {
    switch (strategy_.variant) {
      case 0:
        return DiffersOnlyAtStart(key);
      case 1:
        return true;
      case 2:
        return key[2] != W(2);
      case 3:
        return key[2] == W(2);
      default:
        return Spells(key, 2, {2, 3});
    }
  }

  // Whether the word's first letter is missing, wrong or one too many.
  bool DiffersOnlyAtStart(Key key) const {
    return Spells(key, 1, {0, 1, 2}) || Spells(key, 1, {1, 2, 3}) ||
           (key.length() == 3 && Spells(key, 1, {1, 2})) || Spells(key, 0, {1, 2, 3, 4});
  }

  std::string Respelling(const RuleCandidate& candidate) const {
    std::string word(misspelling_.word);
    return word.replace(std::min(candidate.position, word.size()), candidate.rule->wrong.size(),
                        candidate.rule->right);
  }

  // The word as each rule at its first or second letter would have it.
  std::vector<std::string> Respellings() const {
    std::vector<std::string> respellings;
    for (const RuleCandidate& candidate : misspelling_.rules) {
      if (candidate.position > 1) break;
      respellings.push_back(Respelling(candidate));
    }
    return respellings;
  }

  static AllowedLetters BeginningsOf(std::span<const std::string> words) {
    AllowedLetters allowed;
    for (const std::string& word : words) {
      allowed.AllowFirst(CharAt(word, 0));
      allowed.AllowSecond(CharAt(word, 1));
    }
    return allowed;
  }

  AllowedLetters VowelAndRuleBeginnings() const {
    AllowedLetters allowed;
    if (IsVowel(W(0))) {
      allowed.AllowVowelsFirst();
      allowed.AllowSecond(W(1));
    }
    for (const RuleCandidate& candidate : misspelling_.rules) {
      if (candidate.position > 0) break;
      const std::string respelling = Respelling(candidate);
      allowed.AllowFirst(CharAt(respelling, 0));
      allowed.AllowSecond(CharAt(respelling, 1));
      if (candidate.rule->wrong.size() == 1 && IsVowel(W(1))) allowed.AllowVowelsSecond();
    }
    return allowed;
  }

  const KeySpace& space_;
  const Misspelling& misspelling_;
  const StrategyRecord& strategy_;
  std::array<char, 5> first_letters_{};  // As many as the generators mostly look at.
};

}  // namespace

KeyList GenerateKeys(const KeySpace& space, const Misspelling& misspelling,
                     const StrategyRecord& strategy) {
  const KeyGenerator generator(space, misspelling, strategy);
  switch (strategy.method) {
    case Method::kPairs:
      return generator.SpKeysByPairs();
    case Method::kPrefix:
    case Method::kPrefixOfShortWord:
      return generator.SpKeysByPrefix();
    case Method::kRules:
      return generator.SpKeysByRules();
    case Method::kVowels:
      return generator.SpKeysByVowels();
    case Method::kShortWords:
      return generator.SpKeysForShortWords();
    default:
      return {};
  }
}

}  // namespace qx::spell
