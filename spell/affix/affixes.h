// What the steps of the affix analysis share: finding affixes, recording them, and answering.

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "spell/session.h"

namespace qx::spell {

// A step's engine code, or nothing when none of its rules applies and the analysis goes on.
using Finding = std::optional<SpEngineCode>;

struct Affix {
  std::string text;
  uint16_t info = 0;
};

// French and Portuguese: the suffix is an inverted or enclitic pronoun.
inline constexpr uint16_t kPronounSuffix = 0x8000;

// Italian: the prefix stands only before an "i".
inline constexpr uint16_t kPrefixNeedsI = 0x0040;

std::optional<Affix> FindPrefix(std::string_view text, const Session& session);
std::optional<Affix> FindSuffix(std::string_view text, const Session& session);

void RecordPrefix(const Affix& prefix, Session& session);
void RecordSuffix(const Affix& suffix, Session& session);

enum class AffixKind { kSuffix, kPrefix };
void SpClearAffix(Session& session, AffixKind kind);

// Whether a user dictionary or the main one has `word`, whose classes are then in the match.
bool IsKnown(std::string_view word, Session& session);

// Whether the stem found last takes the recorded prefix. A user's word takes any.
bool TakesPrefix(const Session& session);

bool BeginsWithVowelOrH(std::string_view word);

// Sets `reason` and gives SP_ENG_FLAGGED.
SpEngineCode Flag(SpWordFlag reason, Session& session);

// Makes `stem` and the recorded suffix the correction. Gives SP_ENG_CORRECTED, or SP_ENG_NOT_FOUND
// when they and the prefix are too long for a word.
SpEngineCode SpSetCorrection(std::string_view stem, Session& session);

}  // namespace qx::spell
