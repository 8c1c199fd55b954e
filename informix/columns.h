// The host's descriptors of a query's result columns.
#pragma once

#include "informix/connection.h"

namespace qx::informix {

int16_t IfxDescribeColumns(IfxConnection& connection, HostRef query, HostRef items,
                           HostRef select_list, ColumnSet& result, HostRef tables,
                           const char* preferred_types);
int16_t IfxSetColumnTypes(IfxConnection& connection, HostRef query, ColumnSet& result,
                          HostRef types);
int16_t IfxReleaseColumns(IfxConnection& connection, HostRef query, ColumnSet& result);

// Counts the changes of descriptors and their buffers. Every slot that allocates, retypes or frees
// them makes a new count, so that addresses taken under an older one are taken again.
uint64_t IfxColumnLayout();

// Frees the buffer that a column has for its delivered type, if any.
void FreeBuffer(const HostServices& host, ColumnDescriptor& column);

}  // namespace qx::informix
