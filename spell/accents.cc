/*
 * Removes accents in place, letter by letter, as the mode directs, and guesses the accent of a
 * first letter. Both work on single-byte characters, so a text keeps its length and positions in
 * it stay valid.
 */
#include "spell/accents.h"

#include "spell/characters.h"

namespace qx::spell {
namespace {

bool IsStripped(char c, Strip mode, bool at_tail_start) {
  if (mode == Strip::kCapitals) return IsAccentedCapital(c);
  if (mode == Strip::kTailStart) return at_tail_start && IsAccented(c);
  return Is(CharClass::kGrave, c) || Is(CharClass::kAcute, c);
}

}  // namespace

void SpStripAccents(std::string& text, Strip mode, Flags<Trait>& traits, size_t tail_start) {
  for (size_t i = 0; i < text.size(); ++i) {
    // A `tail_start` at or past the end matches no letter, so kTailStart then changes nothing.
    if (!IsStripped(text[i], mode, i == tail_start)) continue;
    text[i] = WithoutAccent(text[i]);
    traits.SetIf(mode != Strip::kCapitals, Trait::kAccentsRemoved);
  }
}

std::optional<std::string> WithUsualInitialAccent(std::string_view word) {
  constexpr std::string_view kPlain = "aeio";
  constexpr std::string_view kAccented = "\xE2\xE9\xEE\xF4";
  const size_t vowel = kPlain.find(CharAt(word, 0));
  if (vowel == std::string_view::npos) return std::nullopt;
  // The two lists run in parallel: "i" is at index 2 of kPlain and takes the byte at index 2 of
  // kAccented. A word of one letter gives just that byte.
  return std::string(1, kAccented[vowel]).append(word.substr(1));
}

}  // namespace qx::spell
