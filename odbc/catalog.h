// The catalog: a walk over a database's tables and each table's columns.
#pragma once

#include <cstdint>

#include "odbc/connection.h"

namespace qx::odbc {

int16_t OdbOpenCatalog(OdbConnection& connection, HostRef& catalog);
int16_t OdbCatalogNextTable(OdbConnection& connection, HostRef catalog, const TableRef* table);
int16_t OdbCatalogNextColumn(OdbConnection& connection, HostRef catalog, HostRef name);
int16_t OdbGetCatalogAttribute(OdbConnection& connection, HostRef catalog, int16_t attribute,
                               ValueRecord& value);
int16_t OdbCloseCatalog(OdbConnection& connection, HostRef catalog);

}  // namespace qx::odbc
