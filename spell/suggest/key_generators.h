// Chooses the keys under which words near a misspelt one may lie, so that only their blocks need
// scanning.

#pragma once

#include <cstddef>
#include <vector>

#include "spell/dictionary/format.h"
#include "spell/dictionary/tables.h"
#include "spell/suggest/matchers.h"

namespace qx::spell {

// In ascending order.
using KeyList = std::vector<Key>;

inline constexpr size_t kMaxKeys = 500;

// The first keys that `takes_key` accepts among those whose first two letters `takes_run` accepts.
template <typename RunFilter, typename KeyFilter>
KeyList CollectKeys(const KeySpace& space, RunFilter takes_run, KeyFilter takes_key) {
  KeyList keys;
  for (const KeyRun& run : space) {
    if (!takes_run(run.first, run.second)) continue;
    for (const Key key : run.keys) {
      if (takes_key(key)) keys.push_back(key);
      if (keys.size() == kMaxKeys) return keys;
    }
  }
  return keys;
}

// Runs the generator of the strategy's method. A method that has none gives no keys.
KeyList GenerateKeys(const KeySpace& space, const Misspelling& misspelling,
                     const StrategyRecord& strategy);

}  // namespace qx::spell
