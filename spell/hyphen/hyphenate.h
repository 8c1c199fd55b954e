// The hyphenation engine. Words are in the internal character set. No export leads here.

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "spell/hyphen/request.h"

namespace qx::spell::hyphen {

// Runs the request's operation, and leaves the result in the request too.
Outcome SpHyphenate(std::string_view word, HyphenRequest& request);

struct BrokenWord {
  std::string before;  // Without a hyphen, unless the word has one there.
  std::string after;
};

// The word just hyphenated, as it is spelt when broken at one of its breaks.
BrokenWord BreakWord(const HyphenRequest& request, size_t position);

}  // namespace qx::spell::hyphen
