// Sets of characters, given as a text whose every character is one member.

#pragma once

#include <string_view>

#include "langsvc/cursor.h"

namespace qx::langsvc {

// Whether a member has exactly these bytes.
inline bool IsMember(std::string_view character, Cursor set) {
  while (!set.AtEnd()) {
    if (set.Take() == character) return true;
  }
  return false;
}

}  // namespace qx::langsvc
