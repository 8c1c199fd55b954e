// Handing the host's parameter values to the controller.
#pragma once

#include <cstdint>

#include "core/connection.h"

namespace qx::core {

// Binds value i to parameter i + 1, up to the first failure. Each goes in the output type that is
// its class.
int16_t CoreBindParams(CoreConnection& db, CtlRequest& cursor, const ValueRecord* values,
                       int16_t count);

}  // namespace qx::core
