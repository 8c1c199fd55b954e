// Finds the breaks of a run of letters, by patterns, exceptions and the rules of the language.

#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "spell/hyphen/pattern_file.h"
#include "spell/hyphen/request.h"

namespace qx::spell::hyphen {

struct Breaks {
  PositionMask all;
  PositionMask respelt;
  bool by_exception = false;
};

struct State {
  // A slot keeps the whole word, so that the cache cannot change an answer.
  struct CacheSlot {
    std::string word;
    Breaks breaks;
  };

  PatternFile patterns;
  Language language;
  std::array<CacheSlot, 256> cache = {};
};

// `word` is lowered. Gives nothing when a block cannot be read.
std::optional<Breaks> FindBreaks(std::string_view word, State& state, Flags<Error>& errors);

inline bool IsVowelOrY(char c) { return IsVowel(c) || c == 'y'; }

}  // namespace qx::spell::hyphen
