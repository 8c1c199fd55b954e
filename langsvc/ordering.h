// What collating and matching share.

#pragma once

#include <cstdint>

#include "langsvc/cursor.h"

namespace qx::langsvc {

// -1, 0 or 1.
template <typename T>
constexpr int16_t Order(T a, T b) {
  if (a == b) return 0;
  return a < b ? -1 : 1;
}

// The order of two texts that were equal until one of them ended: the longer sorts after. A zero
// byte in a counted text is equal to the other text's terminator.
inline int16_t OrderOfEnds(const Cursor& a, const Cursor& b) {
  if (a.CountUsedUp() || b.CountUsedUp()) return Order(!a.AtEnd(), !b.AtEnd());
  return Order(a.First(), b.First());
}

}  // namespace qx::langsvc
