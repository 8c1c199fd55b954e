#include "spell/user/wildcard.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace qx::spell {

LengthBounds SpWildcardBounds(std::string_view pattern, size_t limit) {
  LengthBounds bounds;
  for (const char c : pattern) {
    if (c == '*') {
      bounds.max = limit;
    } else {
      ++bounds.min;
      ++bounds.max;
    }
  }
  return bounds;
}

std::string SpWildcardNormalise(std::string_view pattern) {
  // Each run becomes its '?'s and then one '*'.
  std::string normal;
  std::vector<size_t> stars;
  for (const char c : pattern) {
    if (normal.ends_with('*') && c == '?') {
      normal.insert(stars.back()++, 1, '?');
    } else if (!normal.ends_with('*') || c != '*') {
      if (c == '*') stars.push_back(normal.size());
      normal += c;
    }
  }
  // The runs of the second half are turned round.
  for (size_t run = (stars.size() + 1) / 2; run < stars.size(); ++run) {
    std::swap(normal[normal.find_last_not_of('?', stars[run] - 1) + 1], normal[stars[run]]);
  }
  return normal;
}

bool SpWildcardMatch(std::string_view word, std::string_view pattern) {
  // On a mismatch it is enough to let the latest '*' take one character more.
  struct Retry {
    size_t in_pattern;
    size_t in_word;
  };
  std::optional<Retry> retry;
  size_t in_pattern = 0;
  for (size_t in_word = 0; in_word < word.size();) {
    const std::string_view rest = pattern.substr(in_pattern);
    if (rest.starts_with('*')) {
      retry = Retry{++in_pattern, in_word};
    } else if (rest.starts_with('?') || rest.starts_with(word[in_word])) {
      ++in_pattern;
      ++in_word;
    } else if (retry) {
      in_pattern = retry->in_pattern;
      in_word = ++retry->in_word;
    } else {
      return false;
    }
  }
  return pattern.find_first_not_of('*', in_pattern) == std::string_view::npos;
}

}  // namespace qx::spell
