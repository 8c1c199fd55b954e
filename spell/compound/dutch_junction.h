// Dutch keeps the vowels of two parts from running together with a hyphen or a diaeresis.

#pragma once

#include "spell/compound/work_area.h"
#include "spell/session.h"

namespace qx::spell {

enum class JoinPath { kDirect, kLinked };

// Whether the part's linking class is one whose element is a vowel, which then meets the tail.
bool LinksWithVowel(const SplitRecord& record);

// `tail_found` says whether a tail begins right after the part and any linking element. Gives
// SP_ENG_FOUND, SP_ENG_NOT_FOUND, or SP_ENG_CORRECTED with the work area's correction.
SpEngineCode SpDutchJunction(const SplitRecord& record, bool tail_found, JoinPath path,
                             Session& session);

}  // namespace qx::spell
