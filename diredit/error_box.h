// The box in which DIREDIT complains.

#pragma once

#include "diredit/requests.h"

namespace qx::diredit {

void DirEdShowError(const Complaint& complaint);

}  // namespace qx::diredit
