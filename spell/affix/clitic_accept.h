// Whether a stem sounds right beside the affixes of the word.

#pragma once

#include <string_view>

#include "spell/affix/affixes.h"
#include "spell/session.h"

namespace qx::spell {

// Whether the lowered `stem` may be offered between the recorded prefix and suffix.
bool SpCliticAccept(std::string_view stem, const Session& session);

// Judges a known French stem and its suffix. Gives `so_far` when they agree.
SpEngineCode SpFrenchInversion(std::string_view stem, SpEngineCode so_far, Session& session);

// In capitals the French pronoun "-la" looks like the adverb with a grave accent.
bool MayBePronounLa(const Session& session);

}  // namespace qx::spell
