// Describing a query's result columns, changing their types and releasing them.

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/column_values.h"
#include "core/runner.h"
#include "core/slots.h"

namespace qx::core {
namespace {

// Sets the bits from first to last, both included: 1 and 3 give 16 - 2 = 14, which is binary 1110.
// A last of 31 also works, since the shifted bit drops out and the unsigned subtraction wraps.
constexpr uint32_t ClassesFrom(uint8_t first, uint8_t last) {
  return (uint32_t{2} << last) - (uint32_t{1} << first);
}

// A host that names no type of one of these kinds takes them all.
constexpr uint32_t kKindsOfType[] = {
    ClassesFrom(CTL_TYPE_BOOLEAN, CTL_TYPE_PACKED),
    ClassesFrom(CTL_TYPE_VARYING_TEXT, CTL_TYPE_FIXED_TEXT),
    ClassesFrom(CTL_TYPE_DATETIME, CTL_TYPE_SECONDS),
};

// Makes the set of type classes that the controller may choose from. A null list allows them all.
uint32_t PreferenceMask(const Template& dialect, const char* preferred_types) {
  if (preferred_types == nullptr) return ClassesFrom(CTL_TYPE_BOOLEAN, CTL_TYPE_SECONDS);
  uint32_t mask = 0;
  for (const char type : std::string_view(preferred_types)) {
    // Class 0 means that the template has no class for the type, and such a type is passed over.
    if (const uint8_t value_class = dialect.ClassOf(type)) mask |= uint32_t{1} << value_class;
  }
  for (const uint32_t kind : kKindsOfType) {
    // A preference narrows only its own kind. A host that names just a fixed text type gets that
    // one among the texts, and still every number and every date or time type.
    if ((mask & kind) == 0) mask |= kind;
  }
  return mask;
}

// The result columns as the host knows them, which it does not if it asked for all of a table's.
struct Selection {
  // A view of the host's own list, so it holds only as long as that list does.
  std::span<const int16_t> indexes;
  int16_t last_table = 0;
};

// Nothing means that the items must be generated. That differs from a selection with no indexes,
// which DescribeColumns refuses because its count does not match.
std::optional<Selection> SelectionOf(const HostRefs& refs, HostRef items, HostRef select_list,
                                     HostRef tables) {
  const auto* all_items = refs.At<const SelectItem>(items);
  const auto* list = refs.At<const int16_t>(select_list);
  if (all_items == nullptr || list == nullptr || refs.IsNull(tables)) return std::nullopt;
  Selection selection;
  // The list starts with its own length: {2, 5, 0} selects the items 5 and 0.
  if (*list > 0) selection.indexes = {list + 1, static_cast<size_t>(*list)};
  for (const int16_t index : selection.indexes) {
    const SelectItem& item = all_items[index];
    // One such item stands for an unknown number of columns, so positions in the list would no
    // longer match those of the result.
    if (item.kind == ITEM_ALL_COLUMNS) return std::nullopt;
    selection.last_table = std::max(selection.last_table, item.table);
  }
  return selection;
}

// Select items that DBCORE makes from the names that the controller gives.
class GeneratedItems {
 public:
  explicit GeneratedItems(CoreConnection& db) : db_(db) {}

  void Add(std::string_view native_name) {
    // Only columns without a name are counted: a, unnamed, b, unnamed become a, (exp1), b, (exp2).
    const std::string name = native_name.empty() ? "(exp" + std::to_string(++unnamed_) + ")"
                                                 : db_.converter.ToReadable(native_name);
    names_.push_back(HostBlock::CopyText(db_.host, name));
  }

  HostRef Release() {
    HostArray<SelectItem> items(db_.host, names_.size(), {NO_TABLE, ITEM_COLUMN_NAME});
    // The array is allocated before the first name is given up, so the names still have an owner
    // if that allocation fails.
    for (size_t i = 0; i < names_.size(); ++i) items[i].ref = names_[i].Release();
    return items.Release();
  }

  static void Free(const CoreConnection& db, HostRef ref, size_t count) {
    for (const SelectItem& item : HostArray<SelectItem>::Adopt(db.host, ref, count)) {
      // The item does not store the size of its name, so it is measured again, with 1 for the
      // terminator. The text must therefore still have the length it was made with.
      const size_t size = TextOrEmpty(db.refs.Text(item.ref)).size() + 1;
      HostBlock::Adopt(db.host, item.ref, size).Reset();
    }
  }

 private:
  CoreConnection& db_;
  std::vector<HostBlock> names_;
  int unnamed_ = 0;
};

int16_t DescribeColumns(CoreConnection& db, HostRef query, HostRef items, HostRef select_list,
                        ColumnSet& result, HostRef tables, const char* preferred_types) {
  CtlRequest* cursor = CursorAt(db, query);
  if (cursor == nullptr) return RefuseCursor(db);
  CtlCursorFields& fields = cursor->cursor;
  if (db.settings.times_have_date) fields.statement_flags |= CTL_FLAG_SPLIT_DATES;
  const std::optional<Selection> selection = SelectionOf(db.refs, items, select_list, tables);
  const int16_t count = fields.visible_columns;
  // The host's indexes are read by column position below, so a list of 3 for a query of 4 columns
  // has to be refused here.
  if (count <= 0 || (selection && std::ssize(selection->indexes) != count)) {
    return db.Fail(RC_NO_COLUMNS, name::kColumnCount);
  }

  const uint32_t mask = PreferenceMask(*db.dialect, preferred_types);
  HostArray<ColumnDescriptor> descriptors(db.host, count);
  GeneratedItems generated(db);
  for (int16_t i = 0; i < count; ++i) {
    // The controller counts columns from 1, the descriptors from 0. The call takes its column and
    // mask from the same fields that bring back the length and the types.
    fields.column = static_cast<int16_t>(i + 1);
    fields.type_mask = mask;
    if (const int16_t status = Call(*cursor, CTL_PREPARE_COL)) return MapStrictly(status);
    descriptors[i] = {
        .index = selection ? selection->indexes[i] : i,
        .width = fields.column_length,
        .native_type = db.dialect->TypeOf(fields.default_type),
        .delivered_type = db.dialect->TypeOf(fields.output_type),
    };
    // The name is taken right after this column's call, before the next one brings another. Item i
    // thus belongs to descriptor i.
    if (!selection) generated.Add(DataOf(*cursor));
  }

  // The count must be taken before Release gives the descriptors away.
  const auto comparable = static_cast<int16_t>(std::ranges::count_if(descriptors, IsComparable));
  const HostRef named_items = selection ? items : generated.Release();
  // Null tables mark the items as generated, and ReleaseColumns relies on that to decide whether
  // to free them. The result is written only now, so a failure above leaves it as it was.
  result = {descriptors.Release(), named_items, selection ? tables : db.refs.null(), count};
  fields.row = {.columns = result,
                .last_table = selection.value_or(Selection()).last_table,
                .comparable_count = comparable};
  return RC_OK;
}

// Every column is tried, and the last failure is the answer.
int16_t SetColumnTypes(CoreConnection& db, HostRef query, ColumnSet& result, HostRef types) {
  CtlRequest* cursor = CursorAt(db, query);
  if (cursor == nullptr) return RefuseCursor(db);
  const auto* wanted_types = db.refs.At<const uint8_t>(types);
  if (wanted_types == nullptr) return RC_BAD_ARGUMENT;
  CtlCursorFields& fields = cursor->cursor;
  int16_t code = RC_OK;
  int16_t number = 0;
  for (ColumnDescriptor& column : DescriptorsOf(db.refs, result)) {
    // The type is read with the index from 0, and number then holds the controller's count from 1:
    // the first column reads wanted_types[0] and goes on as column 1.
    const uint8_t wanted = wanted_types[number++];
    if (wanted == column.delivered_type) continue;
    fields.column = number;
    fields.output_type = db.dialect->ClassOf(wanted);
    if (const int16_t status = Call(*cursor, CTL_SET_COL_TYPE)) {
      // The column keeps its old type and value, and the loop goes on.
      code = MapStrictly(status);
      continue;
    }
    // The value is freed while the descriptor still has the type under which it was delivered.
    CoreFreeValue(db, column);
    column.delivered_type = wanted;
    // The descriptors no longer hold the row that was fetched.
    fields.row.matched_count = 0;
  }
  return code;
}

int16_t ReleaseColumns(CoreConnection& db, HostRef query, ColumnSet& result) {
  const size_t count = DescriptorsOf(db.refs, result).size();
  for (ColumnDescriptor& column :
       HostArray<ColumnDescriptor>::Adopt(db.host, result.descriptors, count)) {
    CoreFreeValue(db, column);
  }
  // Items that came from the host stay the host's.
  if (db.refs.IsNull(result.tables)) GeneratedItems::Free(db, result.items, count);

  CtlRequest* cursor = CursorAt(db, query);
  // The query may be closed already, or described again with other descriptors. Only a row that
  // still refers to the released ones is forgotten, so that ChangeCurrent does not read them
  // later.
  if (cursor != nullptr && cursor->cursor.row.columns.descriptors == result.descriptors) {
    cursor->cursor.row = NoRow(db.refs);
  }
  result = {db.refs.null(), db.refs.null(), db.refs.null(), 0};
  return RC_OK;
}

}  // namespace

void AddColumnSlots(DatabaseOpTable& slots) {
  slots.DESCRIBE_COLUMNS = kOnConnection<DescribeColumns>;
  slots.SET_COLUMN_TYPES = kOnConnection<SetColumnTypes>;
  slots.RELEASE_COLUMNS = kOnConnection<ReleaseColumns>;
}

}  // namespace qx::core
