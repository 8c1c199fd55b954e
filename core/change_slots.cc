// Inserting, updating and deleting rows.

#include <string>
#include <utility>
#include <vector>

#include "core/column_values.h"
#include "core/runner.h"
#include "core/slots.h"
#include "core/text/pattern_numbers.h"

namespace qx::core {
namespace {

// The statement keeps a pointer to the table record, which must therefore outlive the call to
// Submit.
Statement ChangeOf(int pattern, const TableRef& table) {
  Statement statement = {pattern, CTL_FLAG_TRANSACTION};
  statement.call[kTableSlot] = term::Table{&table};
  return statement;
}

// The values are given together with their columns, so that each value can be written for the
// column it belongs to.
void SetAssignments(const CoreConnection& db, Statement& statement, HostRef items, HostRef columns,
                    HostRef values) {
  statement.SetItems(db.refs.At<const SelectItem>(items));
  statement.call[kColumnsSlot] = ColumnList(db.refs, columns);
  statement.call[kValuesSlot] = ValueList(db.refs, values, columns);
}

// Asks for the statement's text, or prepares it, or else runs it.
int16_t Submit(CoreConnection& db, Statement statement, HostRef* prepared,
               const char* request = nullptr, const char** reply = nullptr) {
  // A request for the text comes first, even if the host also passed a place for a prepared
  // statement. Only when neither is given does the statement run at once.
  if (request != nullptr) {
    statement.RequestText(request, reply);
  } else if (prepared != nullptr) {
    statement.cursor = prepared;
  } else {
    statement.flags |= kRunAtOnce;
  }
  return CoreRunPattern(db, std::move(statement)).code;
}

// The condition that each comparable column has the value that was fetched. It is written from the
// last column to the first.
class RowMatch {
 public:
  // Builds a tree of AND nodes in one vector. The nodes name each other by index, because
  // push_back may move them. matched_count must equal the number of columns that pass the filter
  // in the loop, since the last of them closes the tree. Table names are qualified only if a
  // column comes from beyond the first table: last_table 2 gives 3 qualified tables, and 0 gives
  // none.
  RowMatch(const HostRefs& refs, const CtlRowRecord& row)
      : scope_{.items = refs.At<const SelectItem>(row.columns.items),
               .tables = refs.At<const TableRef>(row.columns.tables),
               .qualified_tables = row.last_table > 0 ? row.last_table + 1 : 0} {
    // The limit is 32767 / 4 = 8191 columns, which keeps each index within an int16_t. Outside the
    // range no node is made, and Slot gives an absent condition.
    if (row.matched_count <= 0 || row.matched_count > kMostColumns) return;
    int left = row.matched_count;
    // This empty node is the open place that the next column fills. With two columns, node 0 is
    // open, the first test uses 1 and 2, node 3 becomes the new open place and the test itself
    // goes to 4. Node 0 is then AND(3, 4), and the second column's test, on nodes 5 and 6, closes
    // node 3.
    size_t rest = Add({});
    for (const ColumnDescriptor& column : DescriptorsOf(refs, row.columns)) {
      if (!IsComparable(column) || HasFailed(column)) continue;
      const ConditionNode test = TestOf(column);
      if (--left == 0) {
        // The last column takes the open place itself, without an AND, so a single column gives
        // just its own test at node 0.
        nodes_[rest] = test;
        break;
      }
      const int16_t further = Add({});
      const ConditionNode both = Operation(OP_AND, further, Add(test));
      // The exchange gives the old open place, which gets the AND, and makes the new node the open
      // one.
      nodes_[std::exchange(rest, further)] = both;
    }
  }

  // Absent if no column takes part.
  ArgumentSlot Slot() const {
    // The term points into nodes_, so this object must live until the statement has been
    // submitted.
    return nodes_.empty() ? ArgumentSlot() : term::ScopedCondition{nodes_.data(), scope_};
  }

 private:
  // A column takes four nodes, whose indexes are words.
  static constexpr int kMostColumns = INT16_MAX / 4;

  static ConditionNode Operation(int16_t code, int16_t a, int16_t b = NO_OPERAND) {
    return {.value = {.op = {code, {a, b, NO_OPERAND}}}, .kind = NODE_OPERATOR};
  }

  int16_t Add(const ConditionNode& node) {
    nodes_.push_back(node);
    return static_cast<int16_t>(nodes_.size() - 1);
  }

  ConditionNode TestOf(const ColumnDescriptor& column) {
    const int16_t name = Add({.value = {.item = column.index}, .kind = NODE_COLUMN});
    // A column fetched as null needs IS NULL, because an SQL comparison with null is never true
    // and the row would not be found.
    if (column.status != COLUMN_PRESENT) return Operation(OP_IS_NULL, name);
    return Operation(
        OP_EQ, name,
        Add({.value = column.value, .type = column.delivered_type, .kind = NODE_CONSTANT}));
  }

  Scope scope_;
  std::vector<ConditionNode> nodes_;
};

// Changes the row that a query has last fetched, which is known by its values, by the controller's
// reference to it, or by both.
int16_t ChangeCurrent(CoreConnection& db, Statement statement, HostRef query, HostRef* prepared) {
  CtlRequest* cursor = CursorAt(db, query);
  if (cursor == nullptr) return RefuseCursor(db);
  // A query opened without a FOR UPDATE list is read-only; a prepared statement may be either.
  const bool may_change = (cursor->cursor.statement_flags & CTL_FLAG_TRANSACTION) != 0;
  // A row with failed columns is refused as well, since its values are not fully known.
  if (!may_change || cursor->cursor.row.failed_count != 0) {
    return db.Fail(RC_BAD_DATA, name::kUpdateError);
  }
  if (const int16_t status = Call(*cursor, CTL_ROW_REF)) return MapStrictly(status);
  // The reference may lie in the area that the statement is about to take.
  const std::string reference(DataOf(*cursor));
  const RowMatch match(db.refs, cursor->cursor.row);
  // With neither a reference nor a comparable value, nothing would tie the statement to the
  // fetched row.
  if (reference.empty() && !match.Slot().present()) return db.Fail(RC_BAD_DATA, name::kUpdateError);

  statement.flags |= CTL_FLAG_ONE_ROW;
  statement.call[kTestSlot] = Always(db.settings.time_stamps);
  if (!reference.empty()) statement.call[kExtraSlot] = term::NativeText{reference};
  if (match.Slot().present()) {
    // The copy takes the condition on the values, and the original stays without it for the second
    // attempt below.
    Statement matching = statement;
    matching.call[kConditionSlot] = match.Slot();
    const int16_t code = Submit(db, std::move(matching), prepared);
    // If no row matched by its values but there is a reference, the statement goes out again with
    // the reference alone. Without a reference, kRcNoRowChanged is the answer.
    if (code != kRcNoRowChanged || reference.empty()) return code;
  }
  return Submit(db, std::move(statement), prepared);
}

int16_t DeleteCurrent(CoreConnection& db, const TableRef& table, HostRef query, HostRef* prepared) {
  return ChangeCurrent(db, ChangeOf(pattern::kDeleteCurrent, table), query, prepared);
}

int16_t UpdateCurrent(CoreConnection& db, const TableRef& table, HostRef query, HostRef items,
                      HostRef columns, HostRef values, HostRef* prepared) {
  Statement statement = ChangeOf(pattern::kUpdateCurrent, table);
  // The assignments are set before ChangeCurrent copies the statement, so both of its attempts
  // carry them.
  SetAssignments(db, statement, items, columns, values);
  return ChangeCurrent(db, std::move(statement), query, prepared);
}

int16_t DeleteWhere(CoreConnection& db, const TableRef& table, HostRef condition, HostRef items,
                    HostRef* prepared, const char* request, const char** reply) {
  // This check comes before Submit, so a request for the text or a prepared statement is refused
  // too, not only a delete that runs at once.
  if (db.refs.IsNull(condition) && db.settings.delete_needs_condition) {
    return db.Fail(kRcRefused, name::kDeleteAll);
  }
  Statement statement = ChangeOf(pattern::kDeleteWhere, table);
  statement.SetItems(db.refs.At<const SelectItem>(items));
  statement.call[kConditionSlot] = ConditionSlot(db.refs, condition);
  return Submit(db, std::move(statement), prepared, request, reply);
}

int16_t UpdateWhere(CoreConnection& db, const TableRef& table, HostRef condition, HostRef items,
                    HostRef columns, HostRef values, HostRef* prepared, const char* request,
                    const char** reply) {
  Statement statement = ChangeOf(pattern::kUpdateWhere, table);
  SetAssignments(db, statement, items, columns, values);
  statement.call[kConditionSlot] = ConditionSlot(db.refs, condition);
  return Submit(db, std::move(statement), prepared, request, reply);
}

int16_t InsertQuery(CoreConnection& db, const TableRef& table, int16_t column_count,
                    const SelectItem* columns, const QueryDescription& query, HostRef* prepared,
                    const char* request, const char** reply) {
  Statement statement = ChangeOf(pattern::kInsertQuery, table);
  statement.SetItems(columns);
  // Without a column array the list is empty, whatever column_count says. The terms point into the
  // caller's array.
  statement.call[kColumnsSlot] = ArgumentSlot::List(
      columns != nullptr ? column_count : 0, [&](int i) { return term::ColumnName{&columns[i]}; });
  // The source query takes the slot that the updates and deletes use for their condition.
  statement.call[kConditionSlot] = QuerySlot(db.refs, query);
  return Submit(db, std::move(statement), prepared, request, reply);
}

int16_t InsertRow(CoreConnection& db, const TableRef& table, HostRef items, HostRef columns,
                  HostRef values, HostRef* prepared, const char* request, const char** reply) {
  Statement statement = ChangeOf(pattern::kInsertRow, table);
  SetAssignments(db, statement, items, columns, values);
  return Submit(db, std::move(statement), prepared, request, reply);
}

}  // namespace

void AddChangeSlots(DatabaseOpTable& slots) {
  slots.DELETE_CURRENT = kOnConnection<DeleteCurrent>;
  slots.DELETE_WHERE = kOnConnection<DeleteWhere>;
  slots.UPDATE_CURRENT = kOnConnection<UpdateCurrent>;
  slots.UPDATE_WHERE = kOnConnection<UpdateWhere>;
  slots.INSERT_QUERY = kOnConnection<InsertQuery>;
  slots.INSERT_ROW = kOnConnection<InsertRow>;
}

}  // namespace qx::core
