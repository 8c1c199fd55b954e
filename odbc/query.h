// Queries and prepared statements.
//
// A statement is dropped by CLOSE_CURSOR of a query that reads it, or else with the connection.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "odbc/connection.h"
#include "odbc/result_columns.h"

namespace qx::odbc {

struct OdbQuery {
  HostRef statement = 0;
  bool is_for_update = false;
  // Empty unless the cursor was opened while positioned changes were announced.
  std::array<char, kNameSize> cursor_name = {};
  size_t total_width = 0;
  std::optional<ColumnItems> items;  // These outlast the columns.
  std::optional<ResultColumns> columns;
};

// Refuses the null value.
OdbQuery& QueryAt(OdbConnection& connection, HostRef query);

int16_t OdbOpenQuery(OdbConnection& connection, const QueryDescription* description,
                     HostRef order_by, HostRef directions, HostRef for_update, HostRef* query,
                     int16_t switch_a, int16_t switch_b, HostRef* statement);
int16_t OdbPrepareSql(OdbConnection& connection, HostRef sql, HostRef* statement,
                      const char* request, void* column_count);
int16_t OdbExecuteStatement(OdbConnection& connection, HostRef statement);
int16_t OdbDeclareCursor(OdbConnection& connection, HostRef statement, HostRef* query);
int16_t OdbDescribeColumns(OdbConnection& connection, HostRef query, HostRef items,
                           HostRef select_list, ColumnSet* result, HostRef tables,
                           const char* preferred_types);
int16_t OdbOpenCursor(OdbConnection& connection, HostRef query);

// Takes the next row, whatever direction the host asks for.
int16_t OdbFetchRow(OdbConnection& connection, HostRef query);

int16_t OdbCloseCursor(OdbConnection& connection, HostRef query);
int16_t OdbReleaseColumns(OdbConnection& connection, HostRef query, ColumnSet& result);
int16_t OdbCloseQuery(OdbConnection& connection, HostRef query);

}  // namespace qx::odbc
