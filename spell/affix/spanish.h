// A Spanish verb keeps its stress when a pronoun is attached, and so may need a written accent.

#pragma once

#include <string>

#include "spell/affix/affixes.h"
#include "spell/session.h"

namespace qx::spell {

// Gives SP_ENG_NOT_FOUND for an unknown word whose accents no pronoun can explain.
Finding SpSpanishAccents(Session& session);

// Both judge what stands before the recorded suffix: a known stem, and an unknown one that may be
// a verb with another accent or without its last "s".
SpEngineCode AcceptSpanishStem(const std::string& stem, Session& session);
Finding RepairSpanishStem(const std::string& stem, Session& session);

}  // namespace qx::spell
