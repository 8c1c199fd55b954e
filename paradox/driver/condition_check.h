// Which conditions the driver can evaluate.
#pragma once

#include "paradox/driver/status_frame.h"
#include "quarrix/conditions.h"

namespace qx::paradox {

// Accepts no condition at all, and any tree of at most 1,000 levels that is made of columns,
// constants and the operators of operators.h.
bool PdxCheckCondition(PdxStatusFrame& frame, const ConditionNode* nodes);

}  // namespace qx::paradox
