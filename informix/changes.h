// The slots that change rows and definitions.
#pragma once

#include "informix/connection.h"

namespace qx::informix {

// `definition` is not const because it can be written to: the host may find a scale filled in
// afterwards.
int16_t IfxAlterTable(IfxConnection& connection, const TableRef& table, const SelectItem* column,
                      int16_t action, ColumnDefinition* definition);
// `options` has no effect on the index. Any nonzero `unique` asks for a unique one.
int16_t IfxCreateIndex(IfxConnection& connection, HostRef name, const TableRef& table,
                       int16_t unique, HostRef items, HostRef columns, const char* options,
                       HostRef directions);
int16_t IfxCreateTable(IfxConnection& connection, const TableRef& table, int16_t column_count,
                       HostRef definitions, HostRef options);
int16_t IfxCreateView(IfxConnection& connection, const TableRef& view, int16_t column_count,
                      HostRef definitions, const QueryDescription& query, int16_t check_option);
int16_t IfxCreateSynonym(IfxConnection& connection, HostRef name, const TableRef& table);
int16_t IfxDropIndex(IfxConnection& connection, const TableRef& index);
int16_t IfxDropTable(IfxConnection& connection, const TableRef& table);
int16_t IfxDropView(IfxConnection& connection, const TableRef& view);
int16_t IfxDropSynonym(IfxConnection& connection, HostRef name);

// A null `table` is answered with RC_OK and changes nothing. Otherwise `query` must have an open
// statement, whose cursor marks the row.
int16_t IfxDeleteCurrent(IfxConnection& connection, const TableRef* table, HostRef query);
int16_t IfxDeleteWhere(IfxConnection& connection, const TableRef& table, HostRef condition,
                       HostRef items);
// Takes no condition, since the row comes from the cursor of `query`, which must be open.
int16_t IfxUpdateCurrent(IfxConnection& connection, const TableRef& table, HostRef query,
                         HostRef items, HostRef columns, HostRef values);
int16_t IfxUpdateWhere(IfxConnection& connection, const TableRef& table, HostRef condition,
                       HostRef items, HostRef columns, HostRef values);
// A failure with the status SQLCODE_BLOB_LITERAL reaches the caller with kBlobLiteral in its
// place.
int16_t IfxInsertRow(IfxConnection& connection, const TableRef& table, HostRef items,
                     HostRef columns, HostRef values);

// Runs the host's own text. One that is null or blank is answered with RC_OK without reaching the
// database, and one too long after translation fails with kRcBadCommandText.
int16_t IfxExecuteCommand(IfxConnection& connection, HostRef command);

}  // namespace qx::informix
