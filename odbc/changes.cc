/*
 * Changes rows and tables by having the generator write SQL for the source's dialect and running
 * it at once. Each operation estimates the size of the text, generates it into a host block and
 * executes it on a statement of its own. After a success the block is kept in the connection as
 * its generated text and a pending change is marked. Commit and rollback clear that mark and end
 * the transaction, with an extra step for SQLite.
 */
#include "odbc/changes.h"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

#include "odbc/failure.h"
#include "odbc/generation.h"
#include "odbc/query.h"

namespace qx::odbc {
namespace {

// The room that the estimates give to each column.
constexpr size_t kInsertedColumnEstimate = 20;
// Used when a condition chooses the rows to update; the condition's own size is added separately.
constexpr size_t kSearchedColumnEstimate = 30;
constexpr size_t kPositionedColumnEstimate = 14;
constexpr size_t kDefinitionEstimate = 30;

constexpr BufferPlan kPositionedDeletePlan = {.size = 400, .retry_factor = 6};
constexpr BufferPlan kDropPlan = {.size = 400, .retry_factor = 1};

// For a new column that is given no width.
struct DefaultSize {
  // No scale here means that the column keeps the scale it came with.
  uint8_t type;
  int16_t width;
  std::optional<int16_t> scale = std::nullopt;
};

constexpr DefaultSize kDefaultSizes[] = {
    {.type = BOOLEAN, .width = 1},
    {.type = FLOAT, .width = 6},
    {.type = DOUBLE, .width = 19, .scale = 9},
    {.type = PACKED_DECIMAL, .width = 12, .scale = 2},
};

// Calls a builder of the generator, whose `arguments` stand between the table and the buffer.
template <typename Build, typename... Arguments>
HostBlock GenerateFor(OdbConnection& connection, TableRef table, BufferPlan plan, Build build,
                      const Arguments&... arguments) {
  // The table is a copy, and Generate and the builder both use that one copy. Whatever Generate
  // does to it reaches the builder but not the caller.
  return Generate(connection, {&table, 1}, plan,
                  [&](const sqlgen::Dialect& dialect, std::span<char> buffer) {
                    return build(dialect, table, arguments..., buffer);
                  });
}

Statement Execute(OdbConnection& connection, const HostBlock& text) {
  Statement statement(connection.link);
  // Noted before it runs, so that a statement that fails has been noted too.
  connection.NoteStatement(text.data<char>());
  statement.ExecuteDirect(text.data<char>());
  // The statement is handed back open because the row count has to be read from it before it is
  // dropped.
  return statement;
}

int16_t ChangeRows(OdbConnection& connection, HostBlock text) {
  Statement statement = Execute(connection, text);
  SQLLEN count = 0;
  Check(statement.Map(SQLRowCount(statement.handle(), &count)));
  // ODBC gives -1 when the count is not known, which becomes 0 here; a count above 2147483647
  // becomes 2147483647.
  connection.link.instance().error.SetRowCount(
      static_cast<int32_t>(std::clamp<SQLLEN>(count, 0, INT32_MAX)));
  // The text is moved only now, since the statement above was run from it.
  connection.generated_text = std::move(text);
  connection.has_pending_change = true;
  return statement.Drop();
}

int16_t ChangeTables(OdbConnection& connection, HostBlock text) {
  Statement statement = Execute(connection, text);
  connection.generated_text = std::move(text);
  // Within a transaction that a command began, a definition is undone unless it is committed.
  connection.has_pending_change = true;
  return statement.Drop();
}

size_t CountOf(const OdbConnection& connection, HostRef list) {
  return connection.memory().Items(list).size();
}

// Ends the slot, recording nothing, if the query has no cursor to name.
sqlgen::RowChoice CurrentRowOf(const OdbConnection& connection, const OdbQuery& query) {
  // A positioned change names its row by the cursor, as in WHERE CURRENT OF, so without a name
  // there is no statement to write.
  if (query.cursor_name.front() == '\0') Fail(RC_NOT_SUPPORTED);
  // The null reference stands where a searched change has its condition.
  return {connection.host.null_ref, query.cursor_name.data()};
}

int16_t EndTransaction(OdbConnection& connection, SQLUSMALLINT how) {
  // Only the host's commit and rollback clear the mark here; OdbEndTransaction leaves it to its
  // callers.
  connection.has_pending_change = false;
  return OdbEndTransaction(connection, how);
}

void ApplyDefaultSize(ColumnDefinition& column, bool is_dbase) {
  // Only dBASE wants a size for its floating numbers.
  if (!is_dbase && (column.type == DOUBLE || column.type == FLOAT)) {
    // This drops even a width that the host gave.
    column.width = 0;
    return;
  }
  const DefaultSize* size = std::ranges::find(kDefaultSizes, column.type, &DefaultSize::type);
  // A given width is kept together with its scale, and a type without an entry keeps its 0. For
  // dBASE, a DOUBLE of width 0 becomes width 19 with scale 9, and a FLOAT becomes width 6 with its
  // scale unchanged.
  if (column.width != 0 || size == std::end(kDefaultSizes)) return;
  column.width = size->width;
  column.scale = size->scale.value_or(column.scale);
}

int16_t Drop(OdbConnection& connection, sqlgen::ObjectKind kind, const TableRef& object) {
  // GenDrop wants the kind before the table, but GenerateFor puts its arguments after it, so the
  // kind is captured instead.
  const auto build = [kind](const sqlgen::Dialect& dialect, const TableRef& named,
                            std::span<char> buffer) {
    return sqlgen::GenDrop(dialect, kind, named, buffer);
  };
  return ChangeTables(connection, GenerateFor(connection, object, kDropPlan, build));
}

}  // namespace

int16_t OdbInsertRow(OdbConnection& connection, const TableRef& table, HostRef items,
                     HostRef columns, HostRef values) {
  const auto count = static_cast<int16_t>(CountOf(connection, columns));
  size_t size = kBaseEstimate;
  for (int16_t i = 0; i < count; ++i) {
    // The two lists run in parallel: value i belongs to column i, and its expression is measured
    // because it can be of any length.
    size += kInsertedColumnEstimate + EstimateTree(connection.memory(), values, i);
  }
  return ChangeRows(connection,
                    GenerateFor(connection, table, {BoundByHost(connection.host, size)},
                                sqlgen::GenInsert, items, sqlgen::Assignments{columns, values}));
}

int16_t OdbUpdateWhere(OdbConnection& connection, const TableRef& table, HostRef condition,
                       HostRef items, HostRef columns, HostRef values) {
  const size_t head = kBaseEstimate + kSearchedColumnEstimate * CountOf(connection, columns);
  const size_t size =
      BoundByHost(connection.host, head) + EstimateTree(connection.memory(), condition);
  return ChangeRows(
      connection, GenerateFor(connection, table, {size}, sqlgen::GenUpdate, items,
                              sqlgen::Assignments{columns, values}, sqlgen::RowChoice{condition}));
}

int16_t OdbDeleteWhere(OdbConnection& connection, const TableRef& table, HostRef condition,
                       HostRef items) {
  const size_t size = kBaseEstimate + EstimateTree(connection.memory(), condition);
  return ChangeRows(connection,
                    GenerateFor(connection, table, {BoundByHost(connection.host, size)},
                                sqlgen::GenDelete, items, sqlgen::RowChoice{condition}));
}

int16_t OdbUpdateCurrent(OdbConnection& connection, const TableRef& table, HostRef query,
                         HostRef items, HostRef columns, HostRef values) {
  const OdbQuery& cursor = QueryAt(connection, query);
  // The check for a cursor name comes before any text is generated or sent.
  const sqlgen::RowChoice row = CurrentRowOf(connection, cursor);
  // Five columns on a query with a total width of 200 add 5 * 14 + 200 = 270 to the base.
  const size_t size =
      kBaseEstimate + kPositionedColumnEstimate * CountOf(connection, columns) + cursor.total_width;
  return ChangeRows(
      connection, GenerateFor(connection, table, {BoundByHost(connection.host, size)},
                              sqlgen::GenUpdate, items, sqlgen::Assignments{columns, values}, row));
}

int16_t OdbDeleteCurrent(OdbConnection& connection, const TableRef& table, HostRef query) {
  // The text varies only with the table and the cursor name, so a fixed plan serves instead of an
  // estimate. There is no condition and hence no item list.
  const sqlgen::RowChoice row = CurrentRowOf(connection, QueryAt(connection, query));
  return ChangeRows(connection, GenerateFor(connection, table, kPositionedDeletePlan,
                                            sqlgen::GenDelete, connection.host.null_ref, row));
}

int16_t OdbEndTransaction(OdbConnection& connection, SQLUSMALLINT how) {
  const int16_t code = connection.link.EndTransaction(how);
  // The steps below are for SQLite in auto-commit mode alone. If the manager's own call failed,
  // its code is returned and no further SQL is sent.
  if (code != RC_OK || connection.system != SourceSystem::kSqlite ||
      !connection.link.AutoCommits()) {
    return code;
  }
  // SQLite's ODBC driver ends only the transactions that it began, and in auto-commit mode it
  // begins none. A savepoint begins one where there is none, so that ending it cannot fail for want
  // of it.
  RunSql(connection.link, "SAVEPOINT quarrix_end");
  // If a transaction was already open, the savepoint only nests in it, and COMMIT or ROLLBACK ends
  // the whole transaction with the savepoint inside. Any value of `how` other than SQL_COMMIT
  // rolls back.
  RunSql(connection.link, how == SQL_COMMIT ? "COMMIT" : "ROLLBACK");
  return RC_OK;
}

int16_t OdbCommit(OdbConnection& connection) { return EndTransaction(connection, SQL_COMMIT); }
int16_t OdbRollback(OdbConnection& connection) { return EndTransaction(connection, SQL_ROLLBACK); }

int16_t OdbCreateTable(OdbConnection& connection, const TableRef& table, int16_t column_count,
                       HostRef definitions, HostRef options) {
  // A negative count would turn into a huge unsigned number, both for the array and for the
  // estimate.
  const size_t count = std::max<int>(column_count, 0);
  for (ColumnDefinition& column : connection.memory().Array<ColumnDefinition>(definitions, count)) {
    // The sizes are written into the host's own definitions, and this has to happen first because
    // the generator reads the same list.
    ApplyDefaultSize(column, connection.is_dbase());
  }
  return ChangeTables(
      connection,
      GenerateFor(connection, table, {kBaseEstimate + kDefinitionEstimate * count},
                  sqlgen::GenCreateTable, sqlgen::ColumnList{column_count, definitions}, options));
}

int16_t OdbDropTable(OdbConnection& connection, const TableRef& table) {
  return Drop(connection, sqlgen::ObjectKind::kTable, table);
}

int16_t OdbDropView(OdbConnection& connection, const TableRef& view) {
  return Drop(connection, sqlgen::ObjectKind::kView, view);
}

}  // namespace qx::odbc
