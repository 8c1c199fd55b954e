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

// SpCaseClass a character at a time, for a walk over the text that does more.
class CaseTally {
 public:
  void AddCapital(size_t position) {
    if (capitals_ == 0 && !has_small_) begins_with_capital_ = true;
    mask_.Set(position);
    ++capitals_;
  }
  void AddSmall() { has_small_ = true; }

  Capitals result() const {
    if (capitals_ == 0) return {};
    if (capitals_ == 1 && begins_with_capital_) return {CaseClass::kInitial, mask_};
    return {has_small_ ? CaseClass::kMixed : CaseClass::kAllCapitals, mask_};
  }

 private:
  PositionMask mask_;
  int capitals_ = 0;
  bool has_small_ = false;
  bool begins_with_capital_ = false;
};

// Raises letters of `text` as `capitals` says; the mask counts only for kMixed. A class `at_least`
// that is higher wins, unless it is kMixed.
void SpApplyCase(std::string& text, Capitals capitals, CaseClass at_least = CaseClass::kLower);

}  // namespace qx::spell
