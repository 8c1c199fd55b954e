// Elided articles and pronouns: "l'homme", "dell'anno". None of these shortens `word` by a prefix.

#pragma once

#include "spell/affix/affixes.h"
#include "spell/session.h"

namespace qx::spell {

// For a word that ends in an apostrophe. When that means nothing, it is taken off the word.
Finding SpApostropheWord(Session& session);

// Records the prefix that the word begins with, and judges the rest as a stem.
Finding SpElisionSplit(Session& session);

// French and Italian: corrects an apostrophe too many ("c'hose") or too few ("lhomme"). Gives
// SP_ENG_CORRECTED or SP_ENG_NOT_FOUND.
SpEngineCode RepairElision(Session& session);

}  // namespace qx::spell
