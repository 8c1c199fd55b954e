// Fetching a row and converting its values for the host.
#pragma once

#include "informix/connection.h"

namespace qx::informix {

// Always moves to the next row. Allocates nothing.
int16_t IfxFetchRow(IfxConnection& connection, HostRef query, ColumnSet& result);

}  // namespace qx::informix
