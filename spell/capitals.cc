/*
 * Finds how a word is capitalised and gives another text the same capitals.
 */
#include "spell/capitals.h"

#include <algorithm>

#include "spell/characters.h"

namespace qx::spell {

Capitals Capitals::Uniform(CaseClass kind, size_t length) {
  if (kind == CaseClass::kInitial) return {kind, PositionMask::At(0)};
  if (kind == CaseClass::kAllCapitals) return {kind, PositionMask::First(length)};
  return {kind, {}};
}

// Characters that are neither capital nor small do not count: "1A" is kInitial, with position 1 in
// its mask.
Capitals SpCaseClass(std::string_view text) {
  CaseTally tally;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsCapital(text[i])) {
      tally.AddCapital(i);
    } else if (IsSmall(text[i])) {
      tally.AddSmall();
    }
  }
  return tally.result();
}

// Letters are only raised, never lowered, so `text` should come in small letters.
void SpApplyCase(std::string& text, Capitals capitals, CaseClass at_least) {
  switch (at_least == CaseClass::kMixed ? capitals.kind : std::max(capitals.kind, at_least)) {
    case CaseClass::kLower:
      break;
    case CaseClass::kInitial:
      // The first letter need not be the first character, as after an apostrophe.
      if (const auto first = std::ranges::find_if(text, IsLetter); first != text.end()) {
        *first = Raise(*first);
      }
      break;
    case CaseClass::kAllCapitals:
      for (char& c : text) c = Raise(c);
      break;
    case CaseClass::kMixed:
      for (size_t i = 0; i < text.size(); ++i) {
        if (capitals.mask.Has(i)) text[i] = Raise(text[i]);
      }
      break;
  }
}

}  // namespace qx::spell
