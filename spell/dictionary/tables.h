// The tables that steer corrections, parsed. A parser gives nothing for a table that cannot be
// used; an absent table is an empty one.

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "spell/dictionary/format.h"

namespace qx::spell {

// All keys of the dictionary that share their first two letters, in ascending order.
struct KeyRun {
  char first;
  char second;
  std::vector<Key> keys;
};

using KeySpace = std::vector<KeyRun>;

std::optional<KeySpace> ParseKeySpace(ByteView table);

// Whether ParseKeySpace would give a key space, found without building one.
bool IsKeySpace(ByteView table);

// A misspelt word may have `wrong` where the entry has `right`.
struct Rule {
  std::string wrong;
  std::string right;
};

std::vector<Rule> ParseRules(ByteView table);

struct MisspellingPair {
  std::string misspelling;
  std::string correction;
};

std::optional<std::vector<MisspellingPair>> ParseMisspellingPairs(ByteView table);

enum class Method : uint8_t {
  kPairs = 1,
  kPrefix = 2,
  kRules = 3,
  kAccents = 4,
  kMisspellings = 5,
  kVowels = 6,
  kPrefixOfShortWord = 7,
  kShortWords = 8,
};

// How many edits a matcher may make: in all, and of each kind. Only what is above 0 is left.
struct Budget {
  int total = 0;
  int vowel = 0;
  int general = 0;
  int rule = 0;
};

struct StrategyRecord {
  int variant = 0;  // How many leading letters of a key must be the word's.
  Method method{};
  Budget word_budget;
  int length_difference = 0;
  Budget key_budget;
  bool takes_short_words = false;
};

std::vector<StrategyRecord> ParseStrategies(ByteView table);

}  // namespace qx::spell
