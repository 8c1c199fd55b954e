// What is kept of a query. It reads one table in that table's order, and skips the records that
// fail its condition.
#pragma once

#include <cstdint>
#include <memory_resource>
#include <string>

#include "paradox/driver/condition.h"
#include "paradox/driver/open_table.h"
#include "paradox/driver/result_columns.h"
#include "quarrix/records.h"

namespace qx::paradox {

struct PdxDatabaseState;

// What exists from DESCRIBE_COLUMNS to RELEASE_COLUMNS.
struct QueryResult {
  QueryResult(const HostServices& host, std::pmr::memory_resource* memory)
      : table_name(memory),
        preferred_types(memory),
        table(host),
        columns(host, memory),
        condition(memory) {}

  std::pmr::string table_name;
  std::pmr::string preferred_types;
  HeldTable table;
  ResultColumns columns;
  BoundCondition condition;
  bool is_bound = false;  // The condition is bound for the cursor and the types as they are now.
};

struct Cursor {
  int32_t position = 0;       // Of the record last read.
  bool has_read = false;      // Otherwise the next record is the one at `position` itself.
  bool is_delivered = false;  // The host has that record, and may change or delete it.
};

struct PdxQueryRecord {
  PdxQueryRecord(const HostServices& host, const QueryDescription& of, bool update, bool changes)
      : description(of), for_update(update), for_changes(changes), result(host) {}

  // Closes the table and frees the columns, if there are any.
  void ReleaseResult(PdxStatusFrame& frame) {
    if (!result) return;
    cursor.is_delivered = false;
    result->table.Close(frame);
    result->columns.Release(frame);
    frame.Release(result);
  }

  QueryDescription description;  // The blocks that it names stay the host's.
  bool for_update;   // It has a FOR UPDATE list; otherwise the host may only read its rows.
  bool for_changes;  // Its table is opened for changes: for an update, or since a lock changed.
  HostBox<QueryResult> result;
  Cursor cursor;
};

// Binds the description's condition to the table of `result`.
bool BindCondition(PdxStatusFrame& frame, const PdxDatabaseState& db,
                   const QueryDescription& description, QueryResult& result);

// Moves to a record that passes the condition, and delivers it. The query's table must be open.
bool Fetch(PdxStatusFrame& frame, PdxDatabaseState& db, PdxQueryRecord& query, int16_t direction,
           int32_t offset);

}  // namespace qx::paradox
