// Compares the capitals of the word with those of its homographs.

#pragma once

#include <string>

#include "spell/session.h"

namespace qx::spell {

// `text` is the word in lower case. When the word's capitals fit a homograph, `text` gets them and
// the result is SP_ENG_FOUND. Otherwise the nearest right form becomes the certain correction, and
// the result is SP_ENG_CORRECTED.
SpEngineCode SpMatchCase(std::string& text, Session& session);

}  // namespace qx::spell
