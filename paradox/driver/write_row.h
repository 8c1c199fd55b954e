// Storing a host's values in a record.
#pragma once

#include "paradox/driver/converter.h"
#include "paradox/driver/open_table.h"

namespace qx::paradox {

// As INSERT_ROW and UPDATE_CURRENT take them.
struct RowValues {
  HostRef items;
  HostRef columns;
  HostRef values;
};

// Puts the values into `record` and flushes it. If a value or the flush is refused, the table and
// its current record stay as they were. `converter` is the database's.
bool PdxWriteRow(PdxStatusFrame& frame, PdxOpenTable& table, PendingRecord record,
                 const RowValues& row, Converter converter);

}  // namespace qx::paradox
