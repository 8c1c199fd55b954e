// Verifies a word of a language that writes compounds as one word.

#pragma once

#include "spell/session.h"

namespace qx::spell {

// Looks the prepared word up, as it stands and then as a compound. Gives SP_ENG_FOUND,
// SP_ENG_NOT_FOUND, SP_ENG_FLAGGED or SP_ENG_CORRECTED. A word that is right may have another
// spelling in `altWord`.
SpEngineCode SpCompoundVerify(Session& session);

}  // namespace qx::spell
