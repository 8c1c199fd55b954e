// Second chances for a word that is not in any dictionary as it stands. Each gives SP_ENG_NOT_FOUND
// when it does not apply. One that does also keeps the words on either side of this one
// from counting as a repetition.

#pragma once

#include "spell/session.h"

namespace qx::spell {

// An English ordinal number: found when its ending is right, else corrected.
SpEngineCode SpCheckOrdinal(Session& session);

// Corrects "N.A.T.O." to the dictionary's "NATO". `word` must include its last period.
SpEngineCode CheckDottedAbbreviation(Session& session);

// Corrects a word that is known without its hyphens, and flags one whose parts are all known.
// Either sets SP_LOOKUP_HYPHEN_PARTS.
SpEngineCode SpCheckHyphenParts(Session& session);

}  // namespace qx::spell
