// Changing rows and tables, and ending transactions. The connection's commit mode is left as the
// data source has it, which for every source tried is to commit each statement; a transaction is
// then one that a command began.
#pragma once

#include <cstdint>

#include "odbc/connection.h"

namespace qx::odbc {

int16_t OdbInsertRow(OdbConnection& connection, const TableRef& table, HostRef items,
                     HostRef columns, HostRef values);
int16_t OdbUpdateWhere(OdbConnection& connection, const TableRef& table, HostRef condition,
                       HostRef items, HostRef columns, HostRef values);
int16_t OdbDeleteWhere(OdbConnection& connection, const TableRef& table, HostRef condition,
                       HostRef items);

// These two answer RC_NOT_SUPPORTED for a query whose cursor has no name.
int16_t OdbUpdateCurrent(OdbConnection& connection, const TableRef& table, HostRef query,
                         HostRef items, HostRef columns, HostRef values);
int16_t OdbDeleteCurrent(OdbConnection& connection, const TableRef& table, HostRef query);

// Ends the transaction with `how`, SQL_COMMIT or SQL_ROLLBACK, also one that a command began.
// Leaves the pending change as it is. Throws Failure.
int16_t OdbEndTransaction(OdbConnection& connection, SQLUSMALLINT how);

int16_t OdbCommit(OdbConnection& connection);
int16_t OdbRollback(OdbConnection& connection);

// Writes the default sizes into the host's definitions.
int16_t OdbCreateTable(OdbConnection& connection, const TableRef& table, int16_t column_count,
                       HostRef definitions, HostRef options);
int16_t OdbDropTable(OdbConnection& connection, const TableRef& table);
int16_t OdbDropView(OdbConnection& connection, const TableRef& view);

}  // namespace qx::odbc
