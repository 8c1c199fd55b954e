// The catalog slots, which walk a copy of the system tables' rows.
#pragma once

#include "informix/connection.h"

namespace qx::informix {

int16_t IfxOpenCatalog(IfxConnection& connection, HostRef& catalog);
int16_t IfxCatalogNextTable(IfxConnection& connection, HostRef catalog, const TableRef* table);
int16_t IfxCatalogNextColumn(IfxConnection& connection, HostRef catalog, HostRef name);
int16_t IfxGetCatalogAttribute(IfxConnection& connection, HostRef catalog, int16_t attribute,
                               ValueRecord& value);
int16_t IfxCloseCatalog(IfxConnection& connection, HostRef catalog);

}  // namespace qx::informix
