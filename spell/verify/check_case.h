// A word that has been found is right only if its capitals and its surroundings are.

#pragma once

#include "spell/session.h"

namespace qx::spell {

// Judges the word against its homographs, and notes a repetition and a wrong "a" or "an" too.
// Gives SP_ENG_FOUND, SP_ENG_FLAGGED, or SP_ENG_CORRECTED with a correction in the suggestion text.
// `word` may be left in its right capitals.
SpEngineCode SpCheckCase(Session& session);

// Flags a word that repeats the previous one, and makes it the previous one.
void SpCheckRepeat(Session& session);

}  // namespace qx::spell
