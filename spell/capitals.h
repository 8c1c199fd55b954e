// How a word is capitalised.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "spell/position_mask.h"

namespace qx::spell {

// The order matters: short of kMixed, a word may be written in a higher class than its entry.
enum class CaseClass : uint8_t { kLower = 0, kInitial = 1, kAllCapitals = 2, kMixed = 3 };

struct Capitals {
  CaseClass kind = CaseClass::kLower;
  PositionMask mask;

  // The capitals that any class but kMixed implies for a word of `length` letters.
  static Capitals Uniform(CaseClass kind, size_t length);

  bool any() const { return kind != CaseClass::kLower; }
  bool operator==(const Capitals&) const = default;
};

Capitals SpCaseClass(std::string_view text);

// Raises letters of `text` as `capitals` says; the mask counts only for kMixed. A class `at_least`
// that is higher wins, unless it is kMixed.
void SpApplyCase(std::string& text, Capitals capitals, CaseClass at_least = CaseClass::kLower);

}  // namespace qx::spell
