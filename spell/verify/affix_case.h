// The capitals of a word that has an elided prefix or a clitic suffix.

#pragma once

#include <string>

#include "spell/session.h"

namespace qx::spell {

// Judges prefix, stem and suffix together by session.match.affixes, and writes each in its right
// capitals. Gives SP_ENG_FOUND, or SP_ENG_CORRECTED with the stem alone as the certain correction.
SpEngineCode SpCheckAffixCase(Session& session);

// Writes a prefix or suffix in a class. A mixed one counts as all capitals.
void ApplyAffixCase(std::string& affix, CaseClass kind);

}  // namespace qx::spell
