// The road that a prepared word takes to its engine code.

#pragma once

#include "spell/session.h"

namespace qx::spell {

// `prepared` is what SpPrepareWord gave. Gives SP_ENG_FOUND, SP_ENG_NOT_FOUND, SP_ENG_FLAGGED or
// SP_ENG_CORRECTED.
SpEngineCode VerifyWord(SpEngineCode prepared, Session& session);

// For a word that has nothing to look up: gives SP_ENG_ACCEPTED unless a user dictionary knows the
// word or the preparation has corrected it.
SpEngineCode VerifyWithoutLookup(Session& session);

}  // namespace qx::spell
