// Turns the caller's text into the word to look up.

#pragma once

#include <cstddef>
#include <string_view>

#include "spell/flags.h"
#include "spell/session.h"

namespace qx::spell {

// Always keeps a character of `text`, which must not be empty.
Trimmed SpTrimPunctuation(std::string_view text);

// Makes `word`, the checked part, the trim flags, the position masks and the word's capitals from
// session.written. Gives SP_ENG_NOT_FOUND when the word is ready to be looked up, SP_ENG_ACCEPTED
// when there is nothing to look up, or SP_ENG_WILDCARD. A word that cannot be right is left empty.
// With an affix table a verification has its lookup here too, and gives what that does.
SpEngineCode SpPrepareWord(Session& session);

}  // namespace qx::spell
