// Verifies a word of a language that elides articles and attaches pronouns.

#pragma once

#include "spell/session.h"

namespace qx::spell {

// Looks the prepared word up, as it stands and then without its affixes. Gives SP_ENG_FOUND,
// SP_ENG_NOT_FOUND, SP_ENG_FLAGGED or SP_ENG_CORRECTED.
//
// The affixes are left in `prefix` and `suffix`, their capitals in the match, and `word` and the
// checked part are narrowed to the stem. A known Italian or Spanish stem keeps its suffix there.
SpEngineCode SpAnalyseAffixes(Session& session);

}  // namespace qx::spell
