// Turns a matching entry into a suggestion.

#pragma once

#include <string_view>

#include "spell/capitals.h"
#include "spell/session.h"

namespace qx::spell {

// Adds the entry matched last, in the capitals and with the affixes of the word. Gives SP_ENG_FOUND
// when it is added, SP_ENG_NOT_FOUND when it is unfit, and SP_ENG_ERROR when the list has no room.
SpEngineCode SpOfferSuggestion(std::string_view entry, Capitals listed, Session& session);

}  // namespace qx::spell
