// Splits a word into a first part, perhaps a linking element, and a tail.

#pragma once

#include "spell/session.h"

namespace qx::spell {

// Tries the longest first part first. Gives SP_ENG_FOUND, SP_ENG_NOT_FOUND, or SP_ENG_CORRECTED
// with the work area's correction.
SpEngineCode SpCompoundSplit(Session& session);

}  // namespace qx::spell
