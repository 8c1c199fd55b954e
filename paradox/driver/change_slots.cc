// Inserting, updating and deleting rows.

#include <optional>

#include "paradox/driver/slots.h"
#include "paradox/driver/write_row.h"

namespace qx::paradox {
namespace {

// Null unless the host has the record that the query read last, and the query was opened for
// update: one without a FOR UPDATE list is read-only.
PdxQueryRecord* FindQueryOnRow(DatabaseCall& call, HostRef query) {
  PdxQueryRecord* record = FindQuery(call, query);
  if (record == nullptr) return nullptr;
  if (!record->cursor.is_delivered) {
    call.frame.Fail(PdxStatus::kNoCurrentRecord);
    return nullptr;
  }
  if (!record->for_update) {
    call.frame.Fail(PdxStatus::kReadOnlyTable, record->result->table->path());
    return nullptr;
  }
  return record;
}

}  // namespace

bool InsertRow(DatabaseCall& call, const TableRef& table, HostRef items, HostRef columns,
               HostRef values) {
  ++call.db.driver.rows_processed;
  const std::optional<TableSite> site = call.db.FindSite(call.frame, table.name);
  PdxOpenTable& open = call.db.inserted_table;
  if (!site || !open.TakeUpOrOpen(call.frame, *site, OpenFor::kInserting)) return false;
  PdxWriteRow(call.frame, open, open.PdxNewRecord(), {items, columns, values}, call.db.converter);
  return open.SetAside(call.frame);
}

bool UpdateCurrent(DatabaseCall& call, const TableRef* /*table*/, HostRef query, HostRef items,
                   HostRef columns, HostRef values) {
  PdxQueryRecord* record = FindQueryOnRow(call, query);
  if (record == nullptr) return false;
  PdxOpenTable& open = *record->result->table;
  return PdxWriteRow(call.frame, open, open.EditCurrentRecord(), {items, columns, values},
                     call.db.converter);
}

bool DeleteCurrent(DatabaseCall& call, const TableRef* /*table*/, HostRef query) {
  PdxQueryRecord* record = FindQueryOnRow(call, query);
  if (record == nullptr || !record->result->table->PdxDeleteCurrentRecord(call.frame)) return false;
  // The following record has moved up, and is the next one.
  record->cursor = {.position = record->cursor.position};
  return true;
}

}  // namespace qx::paradox
