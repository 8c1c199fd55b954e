// A connection for the generator that needs no driver.
#pragma once

#include "sqlgen/dialect.h"

namespace qx::sqlgen {

// Its source speaks Windows text, and names a few types as Informix does.
Connection TestConnection(const HostServices& host, int16_t host_product = 0);

}  // namespace qx::sqlgen
