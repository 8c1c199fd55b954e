/*
 * Takes a query from SQL text to an open cursor and back. A generated query comes from
 * IfxOpenQuery, a native one from IfxPrepareSql followed by IfxDeclareCursor; both end in HandOut,
 * which gives the host a handle to an IfxQuery that holds the known columns and a map from result
 * columns to them. IfxOpenCursor then prepares and opens the text, IfxCloseCursor gives up the
 * statement and the cursor number, and IfxCloseQuery frees the query itself.
 */
#include "informix/query.h"

#include <algorithm>

#include "informix/generation.h"
#include "informix/texts.h"
#include "informix/types.h"
#include "platform/ascii.h"
#include "sqlgen/statements.h"

namespace qx::informix {
namespace {

void AddKnownColumn(const IfxConnection& connection, IfxQuery& query, const char* native_name,
                    uint8_t type, int32_t width, int16_t table) {
  // A result column finds its known column by a 16-bit index.
  if (std::ssize(query.known) == INT16_MAX) Fail(RC_NO_COLUMNS);
  // The width is capped to fit its 16-bit field: 40000 is kept as 32767 and does not turn
  // negative.
  query.known.push_back(
      {HostBlock::CopyText(connection.session.host, connection.translator.ToLmbcs(native_name)),
       type, static_cast<int16_t>(std::min<int32_t>(width, INT16_MAX)), table});
}

void AddTable(IfxConnection& connection, IfxQuery& query, const TableRef& table, int16_t index) {
  std::pmr::vector<TableRow> found;
  IfxEsqlReadTables(connection.NativeNameOf(table), found);
  if (found.empty()) Fail(RC_TABLE_NOT_FOUND);
  std::pmr::vector<ColumnRow> columns;
  // If the name matches several tables, the first row read decides whose columns are added.
  IfxEsqlReadColumns(found.front(), columns);
  for (const ColumnRow& column : columns) {
    AddKnownColumn(connection, query, column.name.data(), column.type, column.width, index);
  }
}

// Adds the result columns that one select item stands for.
void Select(const IfxConnection& connection, IfxQuery& query, const SelectItem& item) {
  if (item.kind == ITEM_COLUMN_NUMBER) {
    // The host counts columns from 1 and `select_map` from 0, so number 3 is stored as index 2.
    if (item.number < 1 || item.number > std::ssize(query.known)) Fail(RC_COLUMN_ERROR);
    query.select_map.push_back(static_cast<int16_t>(item.number - 1));
    return;
  }
  if (item.kind != ITEM_COLUMN_NAME && item.kind != ITEM_ALL_COLUMNS) Fail(RC_COLUMN_ERROR);
  // The generator names an item's table only where there are several.
  const bool in_any_table = item.table < 0 || query.known.empty() ||
                            query.known.front().table == query.known.back().table;
  // AddTable appends the columns table by table, so equal tables at both ends of `known`, as
  // tested above, mean that there is just one table and the item's table number can be ignored.
  for (size_t i = 0; i < query.known.size(); ++i) {
    const IfxQuery::KnownColumn& column = query.known[i];
    if (!in_any_table && column.table != item.table) continue;
    if (item.kind == ITEM_ALL_COLUMNS) {
      query.select_map.push_back(static_cast<int16_t>(i));
    } else if (EqualsIgnoringCase(column.name.data<char>(), connection.memory.Text(item.ref))) {
      // The first match wins, so a name that occurs in two tables yields one result column.
      query.select_map.push_back(static_cast<int16_t>(i));
      return;
    }
  }
  // A name gets here only if no column matched. ITEM_ALL_COLUMNS also leaves the loop this way,
  // after adding its columns.
  if (item.kind == ITEM_COLUMN_NAME) Fail(RC_COLUMN_ERROR);
}

// Builds the host's list of column names and passes ownership of the query to the host. The count
// of open queries rises only after the list is complete, so a throw before that leaves it
// unchanged and the box still owns the query.
HostRef HandOut(IfxConnection& connection, HostBox<IfxQuery> query) {
  query->items = HostArray<SelectItem>(connection.session.host, query->known.size() + 1);
  for (size_t i = 0; i < query->known.size(); ++i) {
    const IfxQuery::KnownColumn& column = query->known[i];
    SelectItem& item = query->items[i];
    item.table = column.table == NO_TABLE ? NO_TABLE : int16_t{0};
    item.kind = ITEM_COLUMN_NAME;
    item.ref = column.name.ref();
  }
  ++connection.open_queries;
  return query.Release();
}

// Finds a prepared statement by the handle of its text. It returns the iterator, not a reference,
// because IfxFreeStatement erases by it.
auto PreparedOf(IfxConnection& connection, HostRef statement) {
  const auto found = std::ranges::find(connection.statements, statement,
                                       [](const PreparedSql& sql) { return sql.text.ref(); });
  if (found == connection.statements.end()) Fail(kUnknownStatement, RC_DATABASE_ERROR);
  return found;
}

// A query from IfxDeclareCursor already holds its cursor number and keeps it; one from
// IfxOpenQuery claims a number here. Constructing the Statement prepares and describes the text,
// so its columns are known before the library opens it.
void OpenStatement(IfxConnection& connection, IfxQuery& query) {
  if (!query.cursor) query.cursor.emplace(Claim::Of::kCursor);
  const std::optional<std::string> native = IfxExtractNativeSql(query.text);
  query.open.emplace(native ? native->c_str() : query.text.c_str(), &connection.resource);
  query.open->library().Open();
}

void ReleaseCursor(IfxQuery& query) {
  query.open.reset();
  query.cursor.reset();
}

}  // namespace

IfxQuery& FindQuery(const IfxConnection& connection, HostRef query) {
  auto* found = connection.memory.Lock<IfxQuery>(query);
  if (found == nullptr) Fail(RC_CURSOR_STATE);
  // Keyed by host as well as handle, because handles of different hosts can be equal.
  // IfxCloseQuery must clear this entry, or QueryOf would return a freed query.
  last_query_found = {&connection.session.host, query, found};
  return *found;
}

int16_t IfxOpenQuery(IfxConnection& connection, const QueryDescription& description,
                     HostRef order_by, HostRef directions, HostRef for_update, HostRef& query) {
  connection.RequireCurrent();
  const std::string text = Generate(
      connection,
      [&](auto& dialect, auto buffer) {
        return GenSelect(dialect, {description, order_by, directions, for_update}, buffer);
      },
      [](sqlgen::GenCode) {
        // Replaces the generator's code with kGeneric, which Generate would otherwise report as
        // the status.
        return Failure{kGeneric, RC_GENERAL_FAILURE};
      });
  auto made = HostBox<IfxQuery>::Make(connection.session.host, connection, text);

  const auto* tables = connection.memory.Lock<const TableRef>(description.tables);
  for (int i = 0; i < description.table_count; ++i) {
    // The index counts in the host's whole table list, as the select items' table numbers do: with
    // `first_table` 2 and `table_count` 2, tables 2 and 3 are read.
    const auto index = static_cast<int16_t>(description.first_table + i);
    AddTable(connection, *made, tables[index], index);
  }
  const auto* items = connection.memory.Lock<const SelectItem>(description.items);
  // The select list holds indexes into `items`, and its order becomes the order of the result
  // columns.
  for (const int16_t item : connection.memory.Items(description.select_list)) {
    Select(connection, *made, items[item]);
  }
  query = HandOut(connection, std::move(made));
  return RC_OK;
}

int16_t IfxOpenCursor(IfxConnection& connection, HostRef query) {
  IfxQuery& opened = QueryOf(connection, query);
  connection.RequireCurrent();
  try {
    OpenStatement(connection, opened);
  } catch (const std::bad_alloc&) {
    // Gives back both the statement and the cursor number, so a failed open does not use up one of
    // the ten. The exception is turned into a Failure because that is what Recorded::Run catches.
    ReleaseCursor(opened);
    Fail(RC_NO_MEMORY, RC_DATABASE_ERROR);
  } catch (const Failure&) {
    ReleaseCursor(opened);
    throw;
  }
  return RC_OK;
}

int16_t IfxCloseCursor(IfxConnection& connection, HostRef query) {
  IfxQuery& closed = QueryOf(connection, query);
  if (!closed.open) Fail(kBadCursorOrEngine, RC_DATABASE_ERROR);
  closed.open->library().Close();
  // The query itself stays, so IfxOpenCursor can open it again with a newly claimed cursor number.
  ReleaseCursor(closed);
  return RC_OK;
}

int16_t IfxCloseQuery(IfxConnection& connection, HostRef query) {
  if (last_query_found.ref == query && last_query_found.host == &connection.session.host) {
    last_query_found = {};
  }
  // The count falls only if a query was really taken, so a handle that yields none does not
  // disturb it.
  if (HostBox<IfxQuery>::Take(connection.session.host, query)) --connection.open_queries;
  return RC_OK;
}

int16_t IfxPrepareSql(IfxConnection& connection, HostRef sql, HostRef& statement,
                      const char* /*request*/, void* column_count) {
  // Asked before any work is done. This code is returned, not thrown, so Recorded does not record
  // it as the last error.
  if (!Claim::IsAvailable(Claim::Of::kStatement)) return kRcNoStatementFree;
  connection.RequireCurrent();
  const std::optional<std::string> text =
      connection.translator.IfxLmbcsToNative(connection.memory.Lock<char>(sql), kStatementSize);
  if (!text) Fail(kTooLong, RC_DATABASE_ERROR);
  const PreparedSql& prepared = connection.statements.emplace_back(
      HostBlock::CopyText(connection.session.host, *text), &connection.resource);
  // The handle is that of the text block owned by the PreparedSql, so it lasts until
  // IfxFreeStatement erases the entry.
  statement = prepared.text.ref();
  if (column_count != nullptr) {
    *static_cast<int32_t*>(column_count) =
        static_cast<int32_t>(prepared.statement.columns().size());
  }
  return RC_OK;
}

int16_t IfxDeclareCursor(IfxConnection& connection, HostRef statement, HostRef& query) {
  if (!Claim::IsAvailable(Claim::Of::kCursor)) return RC_BAD_ARGUMENT;
  connection.RequireCurrent();
  PreparedSql& prepared = *PreparedOf(connection, statement);
  // This comes first because the columns' names last only while the library has the statement.
  prepared.statement.library().Declare();
  auto made =
      HostBox<IfxQuery>::Make(connection.session.host, connection, prepared.text.data<char>());
  made->cursor.emplace(Claim::Of::kCursor);
  for (const EsqlColumn& column : prepared.statement.columns()) {
    // Taken before the column is added, so each result column maps to itself: 0, 1, 2 and so on.
    made->select_map.push_back(static_cast<int16_t>(made->known.size()));
    AddKnownColumn(connection, *made, column.sqlname, AnnouncedTypeOf(column.sqltype),
                   column.sqllen, NO_TABLE);
  }
  query = HandOut(connection, std::move(made));
  return RC_OK;
}

int16_t IfxExecuteStatement(IfxConnection& connection, HostRef statement) {
  connection.RequireCurrent();
  const char* text = connection.memory.Lock<char>(statement);
  if (text == nullptr) Fail(kUnknownStatement, RC_DATABASE_ERROR);
  // The handle is that of the SQL text, so the text is run directly, without a search of the
  // prepared statements.
  IfxEsqlExecuteImmediate(text);
  return RC_OK;
}

int16_t IfxFreeStatement(IfxConnection& connection, HostRef statement) {
  // Erasing destroys the Statement too, which frees its number for the next one.
  connection.statements.erase(PreparedOf(connection, statement));
  return RC_OK;
}

}  // namespace qx::informix
