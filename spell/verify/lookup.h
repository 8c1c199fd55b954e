// Looks a lowered word up wherever it may be, the cheapest place first.

#pragma once

#include <string_view>

#include "spell/session.h"

namespace qx::spell {

// Leaves the word's homographs in ascending case class. Gives SP_ENG_FOUND, SP_ENG_NOT_FOUND,
// SP_ENG_FLAGGED, or SP_ENG_CORRECTED when only a variant is known.
SpEngineCode SpLookupWord(std::string_view word, Session& session);

// In the user dictionaries and then in the word blocks. For callers that need all that an entry
// says, which the cache and the frequent words do not keep.
SpEngineCode SpLookupAnywhere(std::string_view word, Session& session);

}  // namespace qx::spell
