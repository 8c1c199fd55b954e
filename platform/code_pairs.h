// The generated character tables. Internal to the platform: use charmap.h and lmbcs.h.

#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/charmap.h"

namespace qx::platform {

// In these tables an LMBCS code is its group << 16 | its value.
#pragma GCC visibility push(hidden)
#include "platform/code_pairs.inc"
#pragma GCC visibility pop

inline std::optional<uint32_t> FindCode(std::span<const CodePair> table, uint32_t key) {
  const auto pair = std::ranges::lower_bound(table, key, {}, &CodePair::key);
  if (pair == table.end() || pair->key != key) return std::nullopt;
  return pair->value;
}

}  // namespace qx::platform
