// Second chances for a word that is neither listed nor a compound as it stands. Each gives
// SP_ENG_FOUND, SP_ENG_NOT_FOUND or SP_ENG_CORRECTED, and leaves `word` as it was.

#pragma once

#include "spell/session.h"

namespace qx::spell {

// Accepts a hyphen after an abbreviation, and corrects one that a compound does not need.
SpEngineCode SpHyphenatedCompound(Session& session);

// German: "ss" for the sharp s, leading digits, and entries that must be written as two words.
SpEngineCode SpCompoundRetries(Session& session);

}  // namespace qx::spell
