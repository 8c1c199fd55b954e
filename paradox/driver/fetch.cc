// Moving a query's cursor.

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "paradox/driver/driver_state.h"
#include "paradox/driver/query.h"

namespace qx::paradox {
namespace {

// A condition sees a column in the type in which the host gets it. But once the query has more
// items than result columns, all are described apart, and SET_COLUMN_TYPES does not reach them.
std::optional<Column> PdxFindConditionColumn(PdxStatusFrame& frame, const PdxDatabaseState& db,
                                             std::span<const SelectItem> items, int16_t index,
                                             QueryResult& result) {
  if (index < 0 || index >= std::ssize(items)) {
    frame.Fail(PdxStatus::kNoSuchColumnNumber, std::to_string(index) + " among the select items");
    return std::nullopt;
  }
  const std::span<const Column> delivered = result.columns.columns();
  // The first result column stands for the table of the whole query, so there must be at least
  // one. NO_TABLE passes without the comparison.
  if (items[index].table != NO_TABLE && items[index].table != delivered.front().table) {
    frame.Fail(PdxStatus::kBadArgument, "the condition has a column of another table");
    return std::nullopt;
  }
  const PdxField* field = result.table->FieldOf(frame, items[index], db.converter);
  if (field == nullptr) return std::nullopt;

  const auto same = std::ranges::find(delivered, field->index, &Column::field);
  // With 2 items and 2 result columns, a condition on a delivered field sees its delivered type.
  // With 3 items and 2 columns, even a delivered field is described anew below, from the preferred
  // types.
  if (same != delivered.end() && delivered.size() >= items.size()) return *same;
  return DescribeColumn(frame, *field, result.preferred_types, db.driver.long_text_width);
}

// Where one step leads. It may lie outside the table.
std::optional<int64_t> Target(const Cursor& cursor, int16_t direction, int32_t offset,
                              int32_t record_count) {
  // Held in 64 bits, because a position plus an offset can leave the 32-bit range: 2000000000 +
  // 2000000000 is still a target that Step can compare and refuse.
  const int64_t position = cursor.position;
  switch (direction) {
    case DIRECTION_NEXT:
      // Before the first read the position itself is the target, so that its record is not
      // skipped.
      return cursor.has_read ? position + 1 : position;
    case DIRECTION_PRIOR:
      return position - 1;
    case DIRECTION_FIRST:
      return 0;
    case DIRECTION_LAST:
      // An empty table gives -1 here, which Step tells as the end of the data.
      return record_count - 1;
    case DIRECTION_RELATIVE:
      return position + offset;
    case DIRECTION_ABSOLUTE:
      return offset;
    default:
      return std::nullopt;
  }
}

// Reads the record that one step leads to.
bool Step(PdxStatusFrame& frame, PdxOpenTable& table, Cursor& cursor, int16_t direction,
          int32_t offset) {
  const std::optional<int64_t> target = Target(cursor, direction, offset, table.record_count());
  if (!target) return frame.Fail(PdxStatus::kBadArgument, "there is no such direction to fetch in");
  // A target outside leaves the cursor as it was. In a table of 10 records, DIRECTION_ABSOLUTE
  // with 10 fails with kPositionOutOfRange, while DIRECTION_NEXT after record 9 fails with
  // kEndOfData.
  if (*target < 0 || *target >= table.record_count()) {
    const bool has_offset = direction == DIRECTION_RELATIVE || direction == DIRECTION_ABSOLUTE;
    return has_offset ? frame.Fail(PdxStatus::kPositionOutOfRange, std::to_string(*target))
                      : frame.Fail(PdxStatus::kEndOfData);
  }
  cursor.is_delivered = false;
  const auto position = static_cast<int32_t>(*target);
  if (!table.PdxReadRecordAt(frame, position)) return false;
  cursor = {.position = position, .has_read = true};
  return true;
}

// The read lock stays meanwhile.
bool ReopenForChanges(PdxStatusFrame& frame, PdxDatabaseState& db, PdxQueryRecord& query) {
  QueryResult& result = *query.result;
  // A copy, because the close below releases the array that fields() shows.
  const std::vector<PdxField> before(result.table->fields().begin(), result.table->fields().end());
  query.for_changes = true;
  query.cursor.is_delivered = false;
  if (!result.table->PdxCloseTableRecord(frame) ||
      !result.table->PdxOpenTableRecord(frame, db.SiteOf(result.table_name), OpenFor::kChanging)) {
    return false;
  }
  // A table that is not shared has no lock to keep others from replacing it in that moment.
  if (std::ranges::equal(before, result.table->fields(), {}, &PdxField::type, &PdxField::type)) {
    return true;
  }
  frame.Fail(PdxStatus::kGeneralFailure, "the table has been replaced");
  // The close returns frame.ok(), so the failure just told makes the result false even if the
  // close itself succeeds.
  return result.table->PdxCloseTableRecord(frame);
}

}  // namespace

bool BindCondition(PdxStatusFrame& frame, const PdxDatabaseState& db,
                   const QueryDescription& description, QueryResult& result) {
  const HostMemory memory = frame.memory();
  const auto items =
      memory.Array<const SelectItem>(description.items, std::max<int>(description.item_count, 0));
  const auto find_column = [&](int16_t index) {
    return PdxFindConditionColumn(frame, db, items, index, result);
  };
  // Cleared first, so that an old binding no longer counts if an exception leaves Bind early.
  result.is_bound = false;
  result.is_bound = result.condition.Bind(
      frame, memory.Lock<const ConditionNode>(description.where), db.converter, find_column);
  return result.is_bound;
}

bool Fetch(PdxStatusFrame& frame, PdxDatabaseState& db, PdxQueryRecord& query, int16_t direction,
           int32_t offset) {
  if (std::exchange(db.table_lock_changed, false) && !ReopenForChanges(frame, db, query)) {
    return false;
  }
  QueryResult& result = *query.result;
  // Column names are looked up through the converter, so a condition that was bound with another
  // one is bound again.
  const bool is_bound = result.is_bound && result.condition.converter() == db.converter;
  if (!is_bound && !BindCondition(frame, db, query.description, result)) return false;

  // The other directions try a single record, and do not search on if the condition turns it down.
  // A relative offset of 0 would read the same record for ever. An offset of 3 from record 0 tries
  // 3, 6 and 9, and in a table of 10 records then fails at 12 with kPositionOutOfRange.
  const bool goes_on = direction == DIRECTION_NEXT || direction == DIRECTION_PRIOR ||
                       (direction == DIRECTION_RELATIVE && offset != 0);
  PdxOpenTable& table = *result.table;
  do {
    if (!Step(frame, table, query.cursor, direction, offset)) return false;
    ++db.driver.rows_processed;
    if (result.condition.PdxEvaluateCondition(frame, table)) {
      query.cursor.is_delivered = result.columns.Deliver(frame, table, db.converter);
      return query.cursor.is_delivered;
    }
  } while (goes_on && frame.ok());
  return frame.Fail(PdxStatus::kEndOfData);
}

}  // namespace qx::paradox
