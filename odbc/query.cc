/*
 * Carries a query from its text to its rows. A SELECT is generated from the host's description, or
 * SQL text is prepared and a cursor declared on it; then the columns are described and bound, the
 * cursor is opened, and rows are fetched and delivered. An `OdbQuery` lives in host memory and
 * only refers to its statement, which `connection.statements` owns, so the two are released by
 * different calls. `open_queries` counts the queries handed out, and `OdbCloseDatabase` refuses
 * while it is above zero.
 */
#include "odbc/query.h"

#include <algorithm>
#include <span>
#include <utility>

#include "odbc/ansi.h"
#include "odbc/capabilities.h"
#include "odbc/failure.h"
#include "odbc/generation.h"
#include "odbc/memory.h"

namespace qx::odbc {
namespace {

// DESCRIBE_COLUMNS's answer to a null column set.
constexpr int16_t kNoColumnSet = 56;
constexpr size_t kSelectItemEstimate = 20;

// Three select items add 60 to the base and the size of the condition tree. A negative count is
// taken as 0, since it would otherwise turn into a huge `size_t`.
size_t OdbEstimateQueryText(HostMemory memory, const QueryDescription& query) {
  return kBaseEstimate + EstimateTree(memory, query.where) +
         kSelectItemEstimate * std::max<int>(query.item_count, 0);
}

// The query's own tables are a run within a larger array: with `first_table` 2 and `table_count` 3
// they are the entries 2, 3 and 4. A null array or a negative number gives an empty span.
std::span<TableRef> OwnTables(HostMemory memory, const QueryDescription& query) {
  auto* tables = memory.Lock<TableRef>(query.tables);
  if (tables == nullptr || query.first_table < 0 || query.table_count < 0) return {};
  return {tables + query.first_table, static_cast<size_t>(query.table_count)};
}

// The estimate only sizes the buffer, after `BoundByHost` has had its say; `GenSelect` writes the
// text into it. The caller owns the block that comes back.
HostBlock GenerateSelect(OdbConnection& connection, const sqlgen::SelectRequest& request) {
  const size_t size = OdbEstimateQueryText(connection.memory(), request.query);
  return Generate(connection, OwnTables(connection.memory(), request.query),
                  {BoundByHost(connection.host, size)},
                  [&](const sqlgen::Dialect& dialect, std::span<char> buffer) {
                    return sqlgen::GenSelect(dialect, request, buffer);
                  });
}

// For a query, a failure here is recorded without the manager's message.
Statement NewStatement(OdbConnection& connection) {
  try {
    return Statement(connection.link);
  } catch (const Failure& failure) {
    // `Refuse` does not return, so no value is needed after it.
    connection.Refuse(failure.code);
  }
}

// From here on the host's reference is all that holds the query, until `OdbCloseQuery` takes it
// back and lowers the count again.
HostRef HandOut(OdbConnection& connection, HostBox<OdbQuery> query) {
  ++connection.open_queries;
  return query.Release();
}

// Either capability is enough, because both kinds of change need the name of the cursor.
bool HasPositionedChanges() {
  return HasCapability(&ModuleCapabilities(), DELETE_POSITION) ||
         HasCapability(&ModuleCapabilities(), UPDATE_POSITION);
}

// The items come first because `Bind` fills them. If it fails halfway, the columns go before the
// items and the query is left as if it had not been described, so `OdbFetchRow` delivers nothing.
void BindColumns(OdbConnection& connection, OdbQuery& query, size_t count,
                 const char* preferred_types) {
  try {
    query.items.emplace(connection, count);
    query.columns.emplace(connection, query.statement, count).Bind(preferred_types, *query.items);
  } catch (...) {
    query.columns.reset();
    query.items.reset();
    throw;
  }
  query.total_width = query.columns->total_width();
}

ColumnSet NoColumns(HostRef null) { return {.descriptors = null, .items = null, .tables = null}; }

}  // namespace

// The reference points into host memory and is good until `OdbCloseQuery`.
OdbQuery& QueryAt(OdbConnection& connection, HostRef query) {
  auto* found = connection.memory().Lock<OdbQuery>(query);
  if (found == nullptr) connection.Refuse(RC_CURSOR_STATE);
  return *found;
}

// With a null `query` the host gets just the prepared statement. With a `query` the statement goes
// into it, and `statement` is not written even if it was given.
int16_t OdbOpenQuery(OdbConnection& connection, const QueryDescription* description,
                     HostRef order_by, HostRef directions, HostRef for_update, HostRef* query,
                     int16_t /*switch_a*/, int16_t /*switch_b*/, HostRef* statement) {
  if (query == nullptr && statement == nullptr) connection.Refuse(RC_NOT_SUPPORTED);
  if (description == nullptr) connection.Refuse(RC_EXPRESSION_ERROR);
  HostBlock text = GenerateSelect(connection, {*description, order_by, directions, for_update});
  Statement select = NewStatement(connection);
  // The text is noted before it is prepared, so that it is already known if the source rejects it.
  connection.NoteStatement(text.data<char>());
  select.Prepare(text.data<char>());
  // The block moves last, since both calls above read from it. When preparing fails, the
  // connection keeps its earlier text.
  connection.generated_text = std::move(text);

  if (query == nullptr) {
    *statement = connection.statements.Add(std::move(select));
    return RC_OK;
  }
  *query = connection.host.null_ref;
  // The query is allocated before the statement is added, so a failed allocation leaves no
  // statement behind in the connection.
  auto made = MakeInHost<OdbQuery>(connection.host);
  made->statement = connection.statements.Add(std::move(select));
  // `OdbFetchRow` reads this to decide whether a truncated row may be delivered.
  made->is_for_update = !connection.memory().IsNull(for_update);
  *query = HandOut(connection, std::move(made));
  return RC_OK;
}

int16_t OdbPrepareSql(OdbConnection& connection, HostRef sql, HostRef* statement,
                      const char* /*request*/, void* column_count) {
  if (statement == nullptr) connection.Refuse(RC_NOT_SUPPORTED);
  Statement prepared = NewStatement(connection);
  prepared.Prepare(OdbToAnsi(connection.memory().Text(sql)));
  // Asked before the move on the next line, which empties `prepared`.
  const int16_t count = prepared.ColumnCount();
  *statement = connection.statements.Add(std::move(prepared));
  // The host must provide room for 32 bits, though the count itself has 16.
  if (column_count != nullptr) *static_cast<int32_t*>(column_count) = count;
  return RC_OK;
}

int16_t OdbExecuteStatement(OdbConnection& connection, HostRef statement) {
  connection.StatementAt(statement).Execute();
  // Set for whatever statement was executed, without looking at its kind. It makes
  // `OdbCloseDatabase` commit before it disconnects.
  connection.has_pending_change = true;
  return RC_OK;
}

// The reference is stored unchecked; a wrong one shows up when a later call looks the statement
// up. Such a query is not marked as being for update.
int16_t OdbDeclareCursor(OdbConnection& connection, HostRef statement, HostRef* query) {
  if (query == nullptr) connection.Refuse(RC_NOT_SUPPORTED);
  *query = connection.host.null_ref;
  auto made = MakeInHost<OdbQuery>(connection.host);
  made->statement = statement;
  *query = HandOut(connection, std::move(made));
  return RC_OK;
}

int16_t OdbDescribeColumns(OdbConnection& connection, HostRef query, HostRef /*items*/,
                           HostRef /*select_list*/, ColumnSet* result, HostRef tables,
                           const char* preferred_types) {
  OdbQuery& described = QueryAt(connection, query);
  if (result == nullptr) connection.Refuse(kNoColumnSet);
  *result = NoColumns(connection.host.null_ref);
  // If a refusal follows, the host finds a set that holds its own tables and no columns.
  result->tables = tables;
  const int16_t count = connection.StatementAt(described.statement).ColumnCount();
  // A statement that returns no rows, such as an INSERT, has 0 columns and cannot be described.
  if (count <= 0) connection.Refuse(RC_DATABASE_ERROR);
  BindColumns(connection, described, count, preferred_types);
  *result = {described.columns->descriptors(), described.items->ref(), tables, count};
  return RC_OK;
}

int16_t OdbOpenCursor(OdbConnection& connection, HostRef query) {
  OdbQuery& opened = QueryAt(connection, query);
  Statement& statement = connection.StatementAt(opened.statement);
  statement.Execute();
  // Without positioned changes nobody needs the name, so the source is not asked and `cursor_name`
  // stays empty.
  if (!HasPositionedChanges()) return RC_OK;

  std::array<char, kNameSize> name = {};
  SQLSMALLINT length = 0;
  Check(statement.Map(
      SQLGetCursorName(statement.handle(), SqlText(name.data()), name.size(), &length)));
  // Stored only after the check, so a failed call leaves no partial name.
  opened.cursor_name = name;
  return RC_OK;
}

int16_t OdbFetchRow(OdbConnection& connection, HostRef query) {
  const OdbQuery& fetched = QueryAt(connection, query);
  const Statement& statement = connection.StatementAt(fetched.statement);
  const SQLRETURN result = SQLFetch(statement.handle());
  const int16_t code = statement.Map(result);
  // The end of the rows leaves here too, as an ordinary code that is not recorded. A truncated
  // value does not, because ODBC reports it as a success with information.
  if (!SQL_SUCCEEDED(result)) return code;
  // The host could write a cut value back over the whole one.
  if (code == RC_TRUNCATED && fetched.is_for_update) return connection.link.Record(code);
  // A read-only query delivers a truncated value and answers `RC_OK`. If the columns were not
  // described or have been released, the row is passed over.
  if (fetched.columns) fetched.columns->Deliver();
  return RC_OK;
}

int16_t OdbCloseCursor(OdbConnection& connection, HostRef query) {
  OdbQuery& closed = QueryAt(connection, query);
  const int16_t code = connection.StatementAt(closed.statement).Drop();
  // The statement stays in the list when it cannot be dropped, so the host can close the cursor
  // again.
  if (code != RC_OK) return connection.link.Record(code);
  connection.statements.Remove(closed.statement);
  // The source may give the name to another cursor now.
  closed.cursor_name = {};
  return RC_OK;
}

int16_t OdbReleaseColumns(OdbConnection& connection, HostRef query, ColumnSet& result) {
  // Destroying the columns unbinds them. The select items stay with the query.
  QueryAt(connection, query).columns.reset();
  result = NoColumns(connection.host.null_ref);
  return RC_OK;
}

int16_t OdbCloseQuery(OdbConnection& connection, HostRef query) {
  // The box that `Take` returns is destroyed at once, and the query's columns and items with it.
  // The statement is not dropped here.
  if (HostBox<OdbQuery>::Take(connection.host, query)) --connection.open_queries;
  return RC_OK;
}

}  // namespace qx::odbc
