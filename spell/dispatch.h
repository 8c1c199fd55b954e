// The engine's one entrance.

#pragma once

#include <string_view>

#include "spell/session.h"

namespace qx::spell {

// Runs the operation `session.op` and leaves the result in `lastCode` too. `word` is in the
// internal character set. The phases of a correction advance `op` themselves, and the first takes
// an empty word for the one verified last.
SpEngineCode SpDispatch(std::string_view word, Session& session);

}  // namespace qx::spell
