// What the user dictionaries of a session add to verification and to correction.

#pragma once

#include <string_view>

#include "spell/capitals.h"
#include "spell/position_mask.h"
#include "spell/session.h"

namespace qx::spell {

enum class UserVerdict { kNotFound, kFound, kExcluded };

struct UserMatch {
  UserVerdict verdict = UserVerdict::kNotFound;

  // Of the homograph with the word's capitals, or else of the one in the highest case class.
  Capitals capitals;
  PositionMask marks;
};

// `word` is lowered, and `written` are its capitals. Only that very form counts as excluded.
UserMatch SpUserDictsVerify(std::string_view word, Capitals written, const Session& session);

// Records a hit as the word's only homograph, and an exclusion as SP_WORD_EXCLUDED. Gives
// SP_ENG_FOUND or SP_ENG_NOT_FOUND.
SpEngineCode SpUserDictsCheck(std::string_view word, Session& session);

// Suggests the user's words that are one edit from `word`. Runs the phases from `op` on, and stops
// with SP_ENG_FOUND at the first that finds any.
SpEngineCode SpUserDictSuggest(Session& session);

}  // namespace qx::spell
