#include "standins/host/qxhost/actions.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

#include "standins/host/inserter.h"
#include "standins/host/query.h"
#include "standins/host/qxhost/csv.h"
#include "standins/host/qxhost/schema.h"
#include "standins/host/qxhost/terminal.h"

namespace qx::qxhost {
namespace {

std::optional<host::Expr> Where(const Schema& schema, const Rows& rows) {
  std::optional<host::Expr> all;
  for (const Condition& condition : rows.where) {
    Column column = schema.Find(condition.column);
    if (condition.op == OP_LIKE) column.type = VARYING_LMBCS;
    host::Expr one = host::Apply(condition.op, column.name, schema.Parse(column, condition.value));
    all = all ? host::And(std::move(*all), std::move(one)) : std::move(one);
  }
  return all;
}

// False after the last row.
bool Fetch(Session& session, host::Query& query) {
  ThrowIfInterrupted();
  const int16_t code = query.Fetch();
  session.Check(host::EndIsOk(code));
  return code == RC_OK;
}

void PrintResult(Session& session, host::Query& query, const Record& header) {
  std::vector<uint8_t> types;
  for (const ColumnDescriptor& column : query.columns()) {
    types.push_back(session.StandardType(column.delivered_type));
  }
  Print(FormatCsv(header));

  Record record(types.size());
  for (size_t row = 1; Fetch(session, query); ++row) {
    for (size_t i = 0; i < types.size(); ++i) {
      ColumnDescriptor column = query.columns()[i];
      if (column.status != COLUMN_PRESENT && column.status != COLUMN_NULL) {
        throw std::runtime_error("row " + std::to_string(row) + ": the driver cannot deliver " +
                                 header[i] + " (status " + std::to_string(column.status) + ")");
      }
      column.delivered_type = types[i];
      record[i] = FormatValue(host::ValueView(session.db().memory(), column).ToValue());
    }
    Print(FormatCsv(record));
  }
  session.Check(query.Close());
}

// Runs a change that goes row by row and counts them. What was done before a failure is committed
// too, so that every driver leaves the same behind.
void ChangeRowByRow(Session& session, const char* done,
                    const std::function<void(size_t& count)>& change) {
  size_t count = 0;
  try {
    change(count);
  } catch (const std::exception& failure) {
    std::string message = failure.what();
    try {
      if (count > 0) session.Commit();
      message += "; " + std::to_string(count) + (count == 1 ? " row " : " rows ") + done;
    } catch (const std::runtime_error& uncommitted) {
      message += std::string("; the rows before it were not committed: ") + uncommitted.what();
    }
    throw std::runtime_error(message);
  }
  session.Commit();
}

// A driver may write the changed rows only now.
void CloseAfterChanges(Session& session, host::Query& query) {
  try {
    session.Check(query.Close());
  } catch (const std::runtime_error& failure) {
    throw std::runtime_error(failure.what() + std::string("; the changes may not be on the disk"));
  }
}

// For a driver that changes only the row that a query has fetched.
void ChangeFetchedRows(Session& session, const Schema& schema, const Rows& rows,
                       std::vector<std::string> names, const char* done,
                       const std::function<int16_t(host::Query&)>& change_current) {
  for (const Condition& condition : rows.where) {
    const std::string& name = schema.Find(condition.column).name;
    if (std::ranges::count(names, name) == 0) names.push_back(name);
  }
  if (names.empty()) names.push_back(schema.columns().front().name);
  const std::vector<host::Expr> columns(names.begin(), names.end());
  const host::Select select = {.from = {schema.table()},
                               .columns = columns,
                               .where = Where(schema, rows),
                               .for_update = columns};

  host::Query query(session.db());
  ChangeRowByRow(session, done, [&](size_t& count) {
    try {
      session.Check(query.Open(select));
      for (; Fetch(session, query); ++count) session.Check(change_current(query));
    } catch (const std::runtime_error&) {
      CloseAfterChanges(session, query);  // If this fails too, it is the greater harm.
      throw;
    }
    CloseAfterChanges(session, query);
  });
}

// The columns that the header of the input names.
std::vector<Column> ReadHeader(const Schema& schema, CsvReader& input) {
  Record header;
  if (!input.Read(header)) throw std::runtime_error("the input has no header");
  std::vector<Column> columns;
  for (const std::string& name : header) {
    const Column& column = schema.Find(name);
    if (std::ranges::count(columns, column.name, &Column::name) > 0) {
      throw std::runtime_error("the header names " + name + " twice");
    }
    columns.push_back(column);
  }
  return columns;
}

void InsertRecords(Session& session, const Schema& schema, CsvReader& input, size_t& count) {
  const std::vector<Column> columns = ReadHeader(schema, input);
  std::vector<std::string> names;
  names.reserve(columns.size());
  for (const Column& column : columns) names.push_back(column.name);
  host::Inserter inserter(session.db(), schema.table(), names);

  host::Row row(columns.size());
  for (Record record; input.Read(record);) {
    // With a single column, an empty line is a null.
    if (columns.size() > 1 && record == Record{""}) continue;
    if (record.size() != columns.size()) {
      throw std::runtime_error("expected " + std::to_string(columns.size()) + " fields but found " +
                               std::to_string(record.size()));
    }
    for (size_t i = 0; i < columns.size(); ++i) row[i] = schema.Parse(columns[i], record[i]);
    session.Check(inserter.Insert(row));
    ++count;
  }
}

}  // namespace

void PrintDatabases(Session& session) {
  std::vector<host::ListItem> items;
  session.Check(session.driver().ListDatabases(items, session.DatabaseName()));
  for (const host::ListItem& item : items) Print(session.FormatDatabaseName(item.name) + '\n');
}

void PrintTables(Session& session) {
  std::vector<host::TableInfo> tables;
  session.Check(host::ListTables(session.db(), tables));
  for (const host::TableInfo& table : tables) Print(FormatText(table.name) + '\n');
}

void PrintColumns(Session& session, std::string_view table) {
  const Schema schema(session, table);
  for (const Column& column : schema.columns()) Print(FormatColumn(column) + '\n');
}

void CreateTable(Session& session, std::string_view table, std::vector<host::NewColumn> columns) {
  for (host::NewColumn& column : columns) column.name = session.ToLmbcs(column.name);
  session.Check(session.db().CreateTable(session.ToLmbcs(table), columns));
  session.Commit();
}

void DropTable(Session& session, std::string_view table) {
  session.Check(session.db().DropTable(session.ToLmbcs(table)));
  session.Commit();
}

void SelectRows(Session& session, const Rows& rows, const std::vector<std::string>& columns) {
  const Schema schema(session, rows.table);
  std::vector<Column> chosen = columns.empty() ? schema.columns() : std::vector<Column>();
  for (const std::string& name : columns) chosen.push_back(schema.Find(name));

  host::Select select = {.from = {schema.table()}, .where = Where(schema, rows)};
  Record header;
  for (const Column& column : chosen) {
    // A table's own names need not be ones that a driver lets into a statement.
    if (!columns.empty()) select.columns.emplace_back(column.name);
    header.push_back(FormatText(column.name));
  }
  host::Query query(session.db());
  session.Check(query.Open(select));
  if (query.columns().size() != header.size()) {
    throw std::runtime_error("the columns of " + rows.table + " have just been changed");
  }
  PrintResult(session, query, header);
}

void InsertRows(Session& session, std::string_view table) {
  const Schema schema(session, table);
  CsvReader input(stdin);
  ChangeRowByRow(session, "went in", [&](size_t& count) {
    try {
      InsertRecords(session, schema, input, count);
    } catch (const std::exception& failure) {
      throw std::runtime_error("line " + std::to_string(input.line()) + ": " + failure.what());
    }
  });
}

void UpdateRows(Session& session, const Rows& rows, const std::vector<NewValue>& values) {
  const Schema schema(session, rows.table);
  std::vector<host::Assignment> assignments;
  std::vector<std::string> names;
  for (const NewValue& value : values) {
    const Column& column = schema.Find(value.column);
    if (std::ranges::count(names, column.name) > 0) {
      throw UsageError(value.column + " is set twice");
    }
    assignments.push_back({column.name, schema.Parse(column, value.value)});
    names.push_back(column.name);
  }
  if (!session.db().Can(UPDATE_SEARCH)) {
    return ChangeFetchedRows(session, schema, rows, names, "changed",
                             [&](host::Query& query) { return query.UpdateCurrent(assignments); });
  }
  session.Check(session.db().UpdateWhere(schema.table(), assignments, Where(schema, rows)));
  session.Commit();
}

void DeleteRows(Session& session, const Rows& rows) {
  const Schema schema(session, rows.table);
  if (!session.db().Can(DELETE_SEARCH)) {
    return ChangeFetchedRows(session, schema, rows, {}, "deleted", &host::Query::DeleteCurrent);
  }
  session.Check(session.db().DeleteWhere(schema.table(), Where(schema, rows)));
  session.Commit();
}

void RunSql(Session& session, std::string_view sql) {
  host::Statement statement(session.db());
  session.Check(statement.Prepare(session.ToLmbcs(sql)));
  if (statement.column_count() == 0) {
    session.Check(statement.Execute());
  } else {
    host::Query query(session.db());
    session.Check(query.Open(statement));
    Record header;
    for (size_t i = 0; i < query.columns().size(); ++i) {
      header.push_back(session.FormatColumnName(query.ColumnName(i)));
    }
    try {
      PrintResult(session, query, header);
    } catch (const OutputClosed&) {
      // A statement that gives rows may also have changed some, so it must still be committed.
      session.Check(query.Close());
    }
  }
  session.Check(statement.Free());
  session.Commit();
}

void RunCommand(Session& session, std::string_view command) {
  session.Check(session.db().ExecuteCommand(session.ToLmbcs(command)));
  session.Commit();
}

}  // namespace qx::qxhost
