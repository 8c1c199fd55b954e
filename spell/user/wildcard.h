// Patterns in which '?' stands for one character and '*' for any run of them.

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qx::spell {

struct LengthBounds {
  size_t min = 0;
  size_t max = 0;
};

// The lengths of the words that can fit; a '*' counts as up to `limit` characters.
LengthBounds SpWildcardBounds(std::string_view pattern, size_t limit);

// The same pattern with one '*' in each run of wildcards, and the run's '?'s on the side that
// faces the nearer end of the pattern.
std::string SpWildcardNormalise(std::string_view pattern);

bool SpWildcardMatch(std::string_view word, std::string_view pattern);

}  // namespace qx::spell
