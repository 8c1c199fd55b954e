// Looks a word up in the word blocks of the main dictionary.

#pragma once

#include <string_view>

#include "spell/session.h"

namespace qx::spell {

// Records the entries that have the letters of the lowered `word` as the homographs, up to the one
// with the word's own capitals. Gives SP_ENG_FOUND or SP_ENG_NOT_FOUND.
SpEngineCode SpMainLookup(std::string_view word, Session& session);

}  // namespace qx::spell
