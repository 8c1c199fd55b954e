// A query from OPEN_QUERY to CLOSE_QUERY. What the host holds of it is the controller's cursor.

#include <span>
#include <utility>

#include "core/column_values.h"
#include "core/parameters.h"
#include "core/runner.h"
#include "core/slots.h"
#include "core/text/pattern_numbers.h"

namespace qx::core {
namespace {

int16_t OpenQuery(CoreConnection& db, const QueryDescription& description, HostRef order_by,
                  HostRef directions, HostRef for_update, HostRef* query, int16_t switch_a,
                  int16_t switch_b, HostRef* prepared, const char* request, const char** reply) {
  Statement statement = {pattern::kQuery, CTL_FLAG_RETURNS_ROWS};
  statement.flags |= SwitchFlags(switch_a, switch_b);
  const HostRefs& refs = db.refs;
  if (!refs.IsNull(for_update)) statement.flags |= CTL_FLAG_TRANSACTION;
  statement.call[kTableSlot] = OwnTables(refs, description);
  statement.call[kColumnsSlot] = ColumnList(refs, order_by);
  statement.call[kValuesSlot] = ColumnList(refs, for_update);
  statement.call[kTestSlot] = DirectionList(refs, directions, order_by);
  statement.call[kConditionSlot] = QuerySlot(refs, description, /*keeps_scope=*/true);

  if (request != nullptr) {
    statement.RequestText(request, reply);
  } else if (query != nullptr) {
    statement.flags |= kFlagDeclared | CTL_FLAG_RELEASE;
    statement.cursor = query;
  } else {
    statement.cursor = prepared;
  }

  // The time stamp makes the text longer, and a query can do without it.
  if (db.settings.time_stamps) {
    Statement stamped = statement;
    stamped.flags |= CTL_FLAG_TIME_STAMP;
    const RunResult result = CoreRunPattern(db, std::move(stamped));
    if (!result.is_too_long) return result.code;
  }
  return CoreRunPattern(db, std::move(statement)).code;
}

int16_t OpenCursor(CoreConnection& db, HostRef query, int16_t parameter_count,
                   const ValueRecord* parameters) {
  CtlRequest* cursor = CursorAt(db, query);
  if (cursor == nullptr) return RefuseCursor(db);
  uint16_t& flags = cursor->cursor.statement_flags;
  if ((flags & kFlagNotOpen) == 0) return db.Fail(kRcCursorOpen, name::kCursorState);

  int16_t code = CoreBindParams(db, *cursor, parameters, parameter_count);
  if (code == RC_OK) code = CoreMapStatus(Call(*cursor, CTL_RUN));
  if (code == RC_OK) flags &= ~kFlagNotOpen;
  return code;
}

int16_t FetchRow(CoreConnection& db, HostRef query, ColumnSet& result, int16_t direction,
                 int32_t offset) {
  CtlRequest* cursor = CursorAt(db, query);
  if (cursor == nullptr) return RefuseCursor(db);
  CtlCursorFields& fields = cursor->cursor;
  if ((fields.statement_flags & kFlagNotOpen) != 0) {
    return db.Fail(kRcCursorClosed, name::kCursorState);
  }

  fields.fetch_direction = direction;
  fields.fetch_argument = offset;
  const int16_t status = Call(*cursor, CTL_FETCH);
  // Without a row, a positioned change is refused just as with a failed column.
  CtlRowRecord& row = fields.row;
  row.failed_count = status;
  if (status != CTL_STATUS_OK) return MapStrictly(status);

  row.matched_count = row.comparable_count;
  int16_t number = 0;
  for (ColumnDescriptor& column : DescriptorsOf(db.refs, result)) {
    FetchColumn(db, *cursor, ++number, column);
    if (!HasFailed(column)) continue;
    ++row.failed_count;
    if (IsComparable(column)) --row.matched_count;
  }
  return RC_OK;
}

// The answer is the controller's status, not a return code.
int16_t CloseCursor(CoreConnection& db, HostRef query) {
  CtlRequest* cursor = CursorAt(db, query);
  if (cursor == nullptr) return RefuseCursor(db);
  cursor->cursor.statement_flags |= kFlagNotOpen;
  return Call(*cursor, CTL_CLOSE_RESULT);
}

// A statement that was only declared a query stays until FREE_STATEMENT.
int16_t CloseQuery(CoreConnection& db, HostRef query) {
  CtlRequest* cursor = CursorAt(db, query);
  if (cursor == nullptr) return RefuseCursor(db);
  uint16_t& flags = cursor->cursor.statement_flags;
  flags &= ~kFlagDeclared;
  if ((flags & CTL_FLAG_RELEASE) == 0) return RC_OK;
  return CoreMapStatus(Call(*cursor, CTL_RELEASE_CURSOR));
}

}  // namespace

void AddQuerySlots(DatabaseOpTable& slots) {
  slots.OPEN_QUERY = kOnConnection<OpenQuery>;
  slots.OPEN_CURSOR = kOnConnection<OpenCursor>;
  slots.FETCH_ROW = kOnConnection<FetchRow>;
  slots.CLOSE_CURSOR = kOnConnection<CloseCursor>;
  slots.CLOSE_QUERY = kOnConnection<CloseQuery>;
}

}  // namespace qx::core
