// Equal letters where a first part and a tail meet, in every language but Dutch.

#pragma once

#include "spell/compound/work_area.h"
#include "spell/session.h"

namespace qx::spell {

// `tail_found` says whether a tail begins right after the part. Gives SP_ENG_FOUND,
// SP_ENG_NOT_FOUND, or SP_ENG_CORRECTED with the work area's correction.
SpEngineCode SpJunctionRules(const SplitRecord& record, bool tail_found, Session& session);

}  // namespace qx::spell
