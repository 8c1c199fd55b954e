// Some words are spelt differently when they are broken at the end of a line: "Zucker" and
// "Zuk-ker". The dictionary lists the broken spelling as an entry with a split point.

#pragma once

#include "spell/session.h"

namespace qx::spell {

// For a compound whose first part or tail is such an entry: makes the unbroken spelling the
// correction and gives SP_ENG_CORRECTED. Gives SP_ENG_FOUND for any other compound.
SpEngineCode SpCompoundHyphenForm(Session& session);

// For a word found as it stands: puts its other spelling in `altWord`, and says whether it has one.
bool SpCompoundSuggest(Session& session);

}  // namespace qx::spell
