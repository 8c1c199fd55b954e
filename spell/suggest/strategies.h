// Runs the dictionary's correction strategies, in the order of its table.

#pragma once

#include "spell/session.h"

namespace qx::spell {

// The first call for a word stops at the first strategy that finds something and gives
// SP_ENG_FOUND. The next runs a few strategies more, and gives SP_ENG_NOT_FOUND like every call
// that leaves nothing to run.
SpEngineCode SpRunStrategies(Session& session);

}  // namespace qx::spell
