// The life of a query, from OPEN_QUERY to CLOSE_QUERY.

#include <algorithm>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "paradox/driver/condition_check.h"
#include "paradox/driver/slots.h"
#include "paradox/driver/table_files.h"
#include "platform/path.h"
#include "support/kit/common_slots.h"

namespace qx::paradox {
namespace {

constexpr size_t kLongestQueriedName = 11;

// What DESCRIBE_COLUMNS is asked for.
struct Selection {
  // An index into the list of tables. It stays 0 when the items name no table.
  int16_t table = 0;
  std::vector<SelectItem> items;  // None stands for every field.
};

// A negative count is taken as 0 and gives an empty span.
std::span<const SelectItem> ItemsOf(HostMemory memory, const QueryDescription& description) {
  return memory.Array<const SelectItem>(description.items,
                                        std::max<int>(description.item_count, 0));
}

// Only the first item is looked at.
bool SelectsAll(std::span<const SelectItem> items) {
  return items.empty() || items.front().kind == ITEM_ALL_COLUMNS;
}

// Stops at the first table that fails, so the frame keeps the reason for that one. The files are
// checked only when the query is to update.
bool CheckTables(DatabaseCall& call, const QueryDescription& description, bool for_update) {
  const auto tables = call.frame.memory().Array<const TableRef>(
      description.tables, std::max<int>(description.table_count, 0));
  return std::ranges::all_of(tables, [&](const TableRef& table) {
    const std::optional<TableSite> site =
        call.db.FindSite(call.frame, table.name, kLongestQueriedName);
    return site && (!for_update || PdxCheckTableFiles(call.frame, *site));
  });
}

// The query's own items and list stand in for absent ones.
bool Select(PdxStatusFrame& frame, const QueryDescription& own, HostRef items, HostRef list,
            Selection& selection) {
  const HostMemory memory = frame.memory();
  if (memory.IsNull(items)) {
    // The selection stays empty, which stands for every field of table 0, and the select list is
    // not read.
    if (SelectsAll(ItemsOf(memory, own))) return true;
    // From here on, equality with own.items tells that the indexes refer to the query's own array.
    // Its length is known, so only then can an index be too high.
    items = own.items;
  }
  for (const int16_t index : memory.Items(memory.IsNull(list) ? own.select_list : list)) {
    if (index < 0 || (items == own.items && index >= own.item_count)) {
      return frame.Fail(PdxStatus::kBadArgument, "the select list names an item that is not there");
    }
    const SelectItem& item = memory.Lock<const SelectItem>(items)[index];
    // Only the first selected item can set the table. If it names none, table 0 stays, and a later
    // item of table 1 is refused.
    if (selection.items.empty() && item.table != NO_TABLE) selection.table = item.table;
    if (item.table != NO_TABLE && item.table != selection.table) {
      return frame.Fail(PdxStatus::kBadArgument, "all columns must be of one table");
    }
    selection.items.push_back(item);
  }
  // A single item for all columns is turned into the empty list, the form that BuildColumns
  // expands to the fields of the table.
  if (selection.items.size() == 1 && SelectsAll(selection.items)) selection.items.clear();
  return true;
}

std::optional<TableSite> FindSelectedTable(DatabaseCall& call, const QueryDescription& own,
                                           HostRef tables, int16_t index) {
  const auto* list = call.frame.memory().Lock<const TableRef>(tables);
  // The upper bound applies only to the query's own list, whose length is known: with first_table
  // 1 and table_count 1, index 2 is refused.
  const bool is_beyond_own = tables == own.tables && index >= own.first_table + own.table_count;
  if (list == nullptr || index < 0 || is_beyond_own) {
    call.frame.Fail(PdxStatus::kBadArgument, "the columns are of a table that is not listed");
    return std::nullopt;
  }
  return call.db.FindSite(call.frame, list[index].name);
}

// The columns are gathered in a local vector and allocated in one go at the end, so a field that
// fails leaves nothing allocated. With an empty selection they follow the order of the table's
// fields, otherwise that of the select list.
bool BuildColumns(DatabaseCall& call, const Selection& selection, QueryResult& result) {
  const PdxOpenTable& table = *result.table;
  std::vector<Column> columns;
  const auto add = [&](const PdxField* field) {
    if (field == nullptr || !table.CheckKind(call.frame, *field)) return false;
    std::optional<Column> column =
        DescribeColumn(call.frame, *field, result.preferred_types, call.db.driver.long_text_width);
    // The column carries the index of the selected table, whatever its item said, since Select has
    // made sure that there is only one.
    if (column) columns.emplace_back(*column).table = selection.table;
    return column.has_value();
  };
  if (selection.items.empty()) {
    for (const PdxField& field : table.fields()) {
      if (!add(&field)) return false;
    }
  }
  for (const SelectItem& item : selection.items) {
    if (!add(table.FieldOf(call.frame, item, call.db.converter))) return false;
  }
  result.columns.Allocate(call.frame.host(), columns);
  return true;
}

// The items beyond the result columns must name fields too, whether or not the condition uses them.
bool CheckOtherItems(DatabaseCall& call, const QueryDescription& own, QueryResult& result) {
  const std::span<const SelectItem> items = ItemsOf(call.frame.memory(), own);
  // The test goes by numbers alone: with 5 items and 2 result columns all 5 are looked up, with 2
  // items and 2 columns none.
  if (SelectsAll(items) || items.size() <= result.columns.columns().size()) return true;
  return std::ranges::all_of(items, [&](const SelectItem& item) {
    return result.table->FieldOf(call.frame, item, call.db.converter) != nullptr;
  });
}

// The descriptors identify a column set. Once a query has been described anew, its result is
// matched by the new descriptors.
bool IsResultOf(const PdxQueryRecord& query, const ColumnSet& columns) {
  return query.result && query.result->columns.descriptors() == columns.descriptors;
}

bool RefuseColumns(PdxStatusFrame& frame, PdxStatus status = PdxStatus::kBadArgument) {
  return frame.Fail(status, "the columns have not been described for this query");
}

}  // namespace

// A missing query is already reported in the frame, so callers need only return false.
PdxQueryRecord* FindQuery(DatabaseCall& call, HostRef query) {
  PdxQueryRecord* record = call.db.queries.Find(query);
  if (record == nullptr) call.frame.Fail(PdxStatus::kNoSuchQuery);
  return record;
}

bool OpenQuery(DatabaseCall& call, const QueryDescription& description, HostRef /*order_by*/,
               HostRef /*directions*/, HostRef for_update, HostRef& query) {
  const HostMemory memory = call.frame.memory();
  // The handle stays null if one of the checks before Add fails.
  query = memory.null();
  const std::span<const SelectItem> items = ItemsOf(memory, description);
  // With several tables, a first item that names none leaves open which table is meant.
  if (description.table_count > 1 && !items.empty() && items.front().table == NO_TABLE) {
    return call.frame.Fail(PdxStatus::kTableNotNamed, "A query can read only one table");
  }
  const bool is_for_update = !memory.IsNull(for_update);
  if (!CheckTables(call, description, is_for_update)) return false;

  const bool for_changes = is_for_update || call.db.table_lock_changed;
  query = call.db.queries.Add(HostBox<PdxQueryRecord>::Make(
      memory.host(), memory.host(), description, is_for_update, for_changes));
  // The changed lock counts for one query, the first that gets this far. An earlier failure leaves
  // the flag set for the next attempt.
  call.db.table_lock_changed = false;
  return PdxCheckCondition(call.frame, memory.Lock<const ConditionNode>(description.where));
}

// The new result is built completely before the old one is released, so items that are refused or
// a table that does not open leave the query with the result it had.
bool DescribeColumns(DatabaseCall& call, HostRef query, HostRef items, HostRef select_list,
                     ColumnSet& columns, HostRef tables, const char* preferred_types) {
  PdxStatusFrame& frame = call.frame;
  PdxQueryRecord* record = FindQuery(call, query);
  if (record == nullptr) return false;
  const QueryDescription& own = record->description;
  if (frame.memory().IsNull(tables)) tables = own.tables;
  Selection selection;
  if (!Select(frame, own, items, select_list, selection)) return false;
  const std::optional<TableSite> site = FindSelectedTable(call, own, tables, selection.table);
  if (!site) return false;

  auto result = HostBox<QueryResult>::Make(frame.host(), frame.host(), &call.db.driver.memory);
  result->table_name = platform::NamePart(site->path);
  result->preferred_types = TextOrEmpty(preferred_types);
  const OpenFor purpose = record->for_changes ? OpenFor::kChanging : OpenFor::kReading;
  // The order matters: the columns come from the fields of the open table, the check of the other
  // items needs the number of columns, and the binding uses the finished result.
  if (!result->table.Open(frame, *site, purpose) || !BuildColumns(call, selection, *result) ||
      !CheckOtherItems(call, own, *result) || !BindCondition(frame, call.db, own, *result)) {
    return false;
  }
  // The old result also ends the delivery of its last record, so the host cannot go on to change
  // or delete that record through the new one.
  record->ReleaseResult(frame);
  if (!frame.ok()) return false;

  // This has to come before the move below, which leaves `result` empty.
  columns = {.descriptors = result->columns.descriptors(),
             .items = result->columns.items(),
             .tables = tables,
             .count = static_cast<int16_t>(result->columns.columns().size())};
  record->result = std::move(result);
  return true;
}

bool SetColumnTypes(DatabaseCall& call, HostRef /*query*/, ColumnSet& columns, HostRef types) {
  // The query is found by its columns; the handle that the host passes is not used.
  const auto owner = std::ranges::find_if(
      call.db.queries, [&](const auto& query) { return IsResultOf(*query, columns); });
  if (owner == call.db.queries.end()) return RefuseColumns(call.frame, PdxStatus::kGeneralFailure);
  QueryResult& result = *(*owner)->result;
  // One type is expected for each result column, in their order.
  const auto wanted =
      call.frame.memory().Array<const uint8_t>(types, result.columns.columns().size());
  if (wanted.empty()) return call.frame.Fail(PdxStatus::kBadArgument, "the types are missing");
  // Cleared before the types are set, so the condition counts as unbound even if SetTypes fails.
  result.is_bound = false;
  return result.columns.SetTypes(call.frame, wanted);
}

bool OpenCursor(DatabaseCall& call, HostRef query) {
  PdxQueryRecord* record = FindQuery(call, query);
  if (record == nullptr) return false;
  // With has_read false, the next record is the one at position 0 itself and not the one after it.
  record->cursor = {};
  // The host may have changed the constants of its condition.
  if (record->result) record->result->is_bound = false;
  return true;
}

bool FetchRow(DatabaseCall& call, HostRef query, ColumnSet& columns, int16_t direction,
              int32_t offset) {
  PdxQueryRecord* record = FindQuery(call, query);
  if (record == nullptr) return false;
  if (call.frame.memory().IsNull(columns.descriptors)) return RefuseColumns(call.frame);
  // Fetch relies on an open table, so this has to be ruled out first. It is tested before the
  // columns are matched, so a query without a result reports its position and not its columns.
  if (!record->result || !record->result->table->is_open()) {
    return call.frame.Fail(PdxStatus::kPositionOutOfRange, "the query has no open table");
  }
  if (!IsResultOf(*record, columns)) return RefuseColumns(call.frame);
  return Fetch(call.frame, call.db, *record, direction, offset);
}

bool CloseCursor(DatabaseCall& call, HostRef query) {
  // The count is cleared even for an unknown query. The query's own cursor is left as it is until
  // OpenCursor resets it.
  call.db.driver.rows_processed = 0;
  return FindQuery(call, query) != nullptr;
}

bool ReleaseColumns(DatabaseCall& call, HostRef query, ColumnSet& columns) {
  PdxQueryRecord* record = FindQuery(call, query);
  if (record == nullptr) return false;
  const HostRef null = call.frame.memory().null();
  if (columns.descriptors == null) return RefuseColumns(call.frame);
  if (!record->result) return call.frame.Fail(PdxStatus::kBadTableName, "the query has none open");
  if (!IsResultOf(*record, columns)) return RefuseColumns(call.frame);
  // The host's references are cleared before the blocks are freed, so none is left behind even if
  // closing the table fails. This must follow IsResultOf, which compares the descriptors.
  columns.descriptors = null;
  columns.items = null;
  record->ReleaseResult(call.frame);
  return call.frame.ok();
}

bool CloseQuery(DatabaseCall& call, HostRef query) {
  // FindQuery has put its error in the frame if the query is unknown, so the return below gives
  // false in that case too.
  if (FindQuery(call, query) != nullptr) call.db.CloseQuery(call.frame, query);
  return call.frame.ok();
}

}  // namespace qx::paradox
