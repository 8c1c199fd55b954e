// Taking accents off and putting them on.

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "spell/flags.h"

namespace qx::spell {

enum class Strip {
  kCapitals,       // Every capital vowel.
  kTailStart,      // The letter at `tail_start`.
  kGraveAndAcute,  // Every vowel that has one of those.
};

// The last two modes set Trait::kAccentsRemoved when they remove one.
void SpStripAccents(std::string& text, Strip mode, Flags<Trait>& traits, size_t tail_start = 0);

// A French word with the accent that its first letter most likely lost by being a capital. Nothing
// unless that letter is a, e, i or o.
std::optional<std::string> WithUsualInitialAccent(std::string_view word);

}  // namespace qx::spell
