/*
 * Walks the database's tables and the columns of the current one for the host. Rows are copied
 * into an `IfxCatalogList`, whose handle the host passes back on later calls: the tables at the
 * first step to a table, the columns at the first step to a column of that table. The list's
 * `State` decides what may come next, and a step or question out of turn fails with RC_SEQUENCE.
 * Attributes are answered from the copied rows.
 */
#include "informix/catalog.h"

#include <algorithm>

#include "informix/texts.h"
#include "informix/types.h"
#include "platform/ascii.h"
#include "standins/esql/esql.h"
#include "support/kit/common_slots.h"

namespace qx::informix {
namespace {

// Answered for a column that refuses nulls. A nullable one gives 0, the reverse of what
// ATTRIBUTE_COLUMN_NULLABLE suggests.
constexpr uint16_t kNotNullFlag = 128;

// kColumnsEnded still has a current table, so table attributes and the step to the next table stay
// open. After kTablesEnded the list can only be closed.
enum class State { kFresh, kOnTable, kOnColumn, kColumnsEnded, kTablesEnded };

// Both vectors draw on the memory resource passed in, so the list must be destroyed before it.
struct IfxCatalogList {
  explicit IfxCatalogList(HostResource* resource) : tables(resource), columns(resource) {}

  State state = State::kFresh;
  std::pmr::vector<TableRow> tables;
  std::pmr::vector<ColumnRow> columns;  // Of the current table.
  size_t table = 0;
  size_t column = 0;
  // Set when the host asked for one name: the next step then ends the walk, even if more rows were
  // read.
  bool table_is_named = false;
  bool column_is_named = false;
};

IfxCatalogList& ListOf(const IfxConnection& connection, HostRef catalog) {
  auto* list = connection.memory.Lock<IfxCatalogList>(catalog);
  if (list == nullptr) Fail(kRcNoCatalog);
  return *list;
}

// Without a name, an empty result is an ordinary end for the caller to report; a name that matches
// nothing fails. A failure leaves the state at kFresh, so the next call reads again.
void ReadTables(const IfxConnection& connection, const TableRef* table, IfxCatalogList& list) {
  const TableFilter filter = table != nullptr ? connection.NativeNameOf(*table) : TableFilter();
  connection.RequireCurrent();
  IfxEsqlReadTables(filter, list.tables);
  list.table_is_named = !filter.name.empty();
  if (list.table_is_named && list.tables.empty()) Fail(RC_TABLE_NOT_FOUND);
}

// Reads the table's columns even when one is named, since the name is matched here, ignoring case.
// With columns id, name and price, the filter "PRICE" sets `column` to 2. If nothing matches, the
// state stays kOnTable and another name can be tried.
void ReadColumns(const IfxConnection& connection, HostRef name, IfxCatalogList& list) {
  const std::optional<std::string> filter =
      connection.translator.IfxLmbcsToNative(connection.memory.Lock<char>(name), kNameSize);
  if (!filter) Fail(RC_COLUMN_ERROR);
  connection.RequireCurrent();
  list.columns.clear();
  IfxEsqlReadColumns(list.tables[list.table], list.columns);
  list.column = 0;
  list.column_is_named = !filter->empty();
  if (!list.column_is_named) return;
  const auto found = std::ranges::find_if(list.columns, [&](const ColumnRow& column) {
    return EqualsIgnoringCase(column.name.data(), *filter);
  });
  if (found == list.columns.end()) Fail(RC_COLUMN_ERROR);
  list.column = found - list.columns.begin();
}

ValueRecord Text(IfxConnection& connection, std::string_view native) {
  if (native.empty()) return TextAttribute({.ref = connection.memory.null()});
  return TextAttribute(connection.IfxSetReturnNativeText(native));
}

uint16_t KindOf(const TableRow& table) {
  const char kind = AsciiUpper(table.kind.front());
  if (kind == 'S') return OBJECT_SYNONYM;
  return kind == 'V' ? OBJECT_VIEW : OBJECT_TABLE;
}

std::string QualifierOf(const ColumnRow& column) {
  if (column.type != kDateTimeType && column.type != kIntervalType) return "";
  return IfxQualifierText(EsqlFirstFieldOf(column.fields), EsqlLastFieldOf(column.fields));
}

ValueRecord ColumnAttribute(IfxConnection& connection, const ColumnRow& column, int16_t attribute) {
  switch (attribute) {
    case ATTRIBUTE_COLUMN_TYPE:
      return UShortAttribute(column.type);
    case ATTRIBUTE_COLUMN_WIDTH:
      return UShortAttribute(column.width);
    case ATTRIBUTE_COLUMN_NULLABLE:
      return UShortAttribute(column.not_null ? kNotNullFlag : 0);
    case ATTRIBUTE_COLUMN_NAME:
      return Text(connection, column.name.data());
    case ATTRIBUTE_COLUMN_REMARKS:
      return Text(connection, "");
    case ATTRIBUTE_COLUMN_OPTIONS:
      return Text(connection, QualifierOf(column));
    case ATTRIBUTE_COLUMN_SCALE:
      return ShortAttribute(column.scale);
    default:
      Fail(RC_SEQUENCE);
  }
}

ValueRecord Attribute(IfxConnection& connection, const IfxCatalogList& list, int16_t attribute) {
  const TableRow& table = list.tables[list.table];
  switch (attribute) {
    case ATTRIBUTE_TABLE_NAME:
      return Text(connection, table.name.data());
    case ATTRIBUTE_TABLE_OWNER:
      return Text(connection, table.owner.data());
    case ATTRIBUTE_TABLE_REMARKS:
    case ATTRIBUTE_TABLE_QUALIFIER:
      return Text(connection, "");
    case ATTRIBUTE_COLUMN_COUNT:
      return ShortAttribute(table.column_count);
    case ATTRIBUTE_OBJECT_KIND:
      return UShortAttribute(KindOf(table));
    default:
      // Outside kOnColumn, `column` may equal the size of `columns` or belong to the table before.
      if (list.state != State::kOnColumn) Fail(RC_SEQUENCE);
      return ColumnAttribute(connection, list.columns[list.column], attribute);
  }
}

}  // namespace

int16_t IfxOpenCatalog(IfxConnection& connection, HostRef& catalog) {
  // Release leaves the list to the host's handle until IfxCloseCatalog takes it back. The count
  // rises only after the allocation has succeeded.
  catalog = HostBox<IfxCatalogList>::Make(connection.session.host, &connection.resource).Release();
  ++connection.open_catalogs;
  return RC_OK;
}

// With two tables and no name, the first call stops at index 0, the second at 1, and the third
// reaches 2, the size, and ends.
int16_t IfxCatalogNextTable(IfxConnection& connection, HostRef catalog, const TableRef* table) {
  IfxCatalogList& list = ListOf(connection, catalog);
  if (list.state == State::kTablesEnded) Fail(RC_SEQUENCE);
  if (list.state == State::kFresh) {
    ReadTables(connection, table, list);
    if (list.tables.empty()) {
      list.state = State::kTablesEnded;
      return RC_END_OF_DATA;
    }
  } else if (list.table_is_named || ++list.table == list.tables.size()) {
    list.state = State::kTablesEnded;
    return RC_END_OF_DATA;
  }
  list.state = State::kOnTable;
  return RC_OK;
}

int16_t IfxCatalogNextColumn(IfxConnection& connection, HostRef catalog, HostRef name) {
  IfxCatalogList& list = ListOf(connection, catalog);
  if (list.state == State::kOnTable) {
    ReadColumns(connection, name, list);
  } else if (list.state == State::kOnColumn) {
    // For a named column, jumping to the size makes the end test below succeed: of three columns
    // with the named one at 0, `column` goes to 3, not 1.
    list.column = list.column_is_named ? list.columns.size() : list.column + 1;
  } else {
    Fail(RC_SEQUENCE);
  }
  // Also true at once for a table without columns, where 0 equals 0.
  const bool has_ended = list.column == list.columns.size();
  list.state = has_ended ? State::kColumnsEnded : State::kOnColumn;
  return has_ended ? RC_END_OF_DATA : RC_OK;
}

int16_t IfxGetCatalogAttribute(IfxConnection& connection, HostRef catalog, int16_t attribute,
                               ValueRecord& value) {
  const IfxCatalogList& list = ListOf(connection, catalog);
  if (list.state == State::kFresh || list.state == State::kTablesEnded) Fail(RC_SEQUENCE);
  value = Attribute(connection, list, attribute);
  return RC_OK;
}

int16_t IfxCloseCatalog(IfxConnection& connection, HostRef catalog) {
  auto list = HostBox<IfxCatalogList>::Take(connection.session.host, catalog);
  if (!list) Fail(kRcNoCatalog);
  // The list is already taken from the handle, so the count falls even if the release below is
  // refused.
  --connection.open_catalogs;
  if (!list.Reset()) Fail(RC_BAD_ARGUMENT);
  return RC_OK;
}

}  // namespace qx::informix
