// In France, capitals are written without their accents.

#pragma once

#include <string_view>

#include "spell/session.h"

namespace qx::spell {

// Gives SP_ENG_FOUND when the lowered `word` lacks only the accents under its capitals. Uses the
// suggestion list for the search.
SpEngineCode SpFrenchCapitals(std::string_view word, Session& session);

}  // namespace qx::spell
