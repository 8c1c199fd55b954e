// A cursor from its statement's PREPARE to its release. All that time it holds one section.

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "controllers/eedm/errors.h"
#include "controllers/eedm/operations.h"
#include "controllers/framework/fetch.h"

namespace qx::eedm {
namespace {

int16_t ExecuteAtOnce(CtlRequest& database) {
  uint16_t& flags = database.connection.statement_flags;
  Sqlca& sqlca = DatabaseOf(database).sqlca;
  EedmSqlExecImmediate(ctl::CtlTextOf(database), sqlca);
  if (sqlca.code == 0) flags &= ~CTL_FLAG_RUN;
  return EedmSetSqlError(database, sqlca,
                         (flags & CTL_FLAG_TRANSACTION) != 0 ? sqlca.row_count : 0);
}

std::optional<int> FreeSection(const Database& database, uint16_t flags) {
  const int first = (flags & CTL_FLAG_SECOND_GROUP) != 0 ? kSectionsPerGroup + 1 : 1;
  for (int section = first; section < first + kSectionsPerGroup; ++section) {
    if (!database.taken_sections[section]) return section;
  }
  return std::nullopt;
}

Cursor MakeCursor(CtlRequest& database, int section, size_t column_count) {
  std::pmr::memory_resource* memory = &DatabaseOf(database).memory;
  const std::span numbers(database.parameter_numbers,
                          std::max<int16_t>(database.parameter_count, 0));
  Cursor cursor = {.section = section,
                   .result = {"SQLDA-PJ", column_count, memory},
                   .input = {"SQLDA-BN", numbers.size(), memory},
                   .columns = std::pmr::vector<Column>(memory),
                   .markers = std::pmr::vector<Parameter>(memory)};
  cursor.columns.reserve(column_count);
  cursor.markers.reserve(numbers.size());
  for (const int16_t number : numbers) cursor.markers.emplace_back(number, memory);
  return cursor;
}

int16_t DescribeResult(CtlRequest& request, Cursor& cursor) {
  Database& database = DatabaseOf(request);
  EedmSqlDescribe(cursor.section, database.sqlca, cursor.result.sqlda());
  if (const int16_t status = EedmSetSqlError(request, database.sqlca)) return status;

  const std::span<const SqlVariable> variables = cursor.result.variables();
  const auto type_of = [](const SqlVariable& variable) { return BaseType(variable.type); };
  if (std::ranges::count(variables, SQL_LONG_VARCHAR, type_of) > 1) {
    return EedmSetError(request, kStatusDoesNotFit, "DATA_EOB");
  }
  for (const SqlVariable& variable : variables) {
    cursor.columns.emplace_back(variable, &database.memory);
  }
  return CTL_STATUS_OK;
}

Parameter* FirstMarker(Cursor& cursor, int16_t number) {
  const auto found = std::ranges::find(cursor.markers, number, &Parameter::number);
  return found != cursor.markers.end() ? &*found : nullptr;
}

}  // namespace

int16_t ExecuteQuery(CtlRequest& database) {
  const uint16_t flags = database.connection.statement_flags;
  if ((flags & CTL_FLAG_RUN) != 0) return ExecuteAtOnce(database);

  Database& body = DatabaseOf(database);
  const std::optional<int> section = FreeSection(body, flags);
  if (!section) return EedmSetError(database, kStatusFailed, "NO_CURSORS");

  // Without room for any, PREPARE only counts the result's columns.
  Sqlda counter;
  EedmSetSqlda(counter, "SQLDA0  ", 0);
  EedmSqlPrepare(*section, ctl::CtlTextOf(database), body.sqlca, counter);
  if (const int16_t status = EedmSetSqlError(database, body.sqlca)) return status;

  Cursor cursor = MakeCursor(database, *section, counter.used);
  if (counter.used > 0) {
    if (const int16_t status = DescribeResult(database, cursor)) return status;
  }
  if (const int16_t status = ctl::CtlAllocCursor(&database, ctl::kCtlSizeWith<Cursor>)) {
    return EedmSetError(database, status, "DBBLK");
  }
  CtlRequest& request = *database.head.child;
  request.cursor.statement_flags = flags;
  request.cursor.visible_columns = VisibleColumns(flags, cursor.columns.size());
  request.cursor.column = -1;
  new (&CursorOf(request)) Cursor(std::move(cursor));
  body.taken_sections.set(*section);
  return CTL_STATUS_OK;
}

int16_t BindParameter(CtlRequest& cursor) {
  Parameter* parameter = FirstMarker(CursorOf(cursor), cursor.cursor.column);
  if (parameter == nullptr || parameter->Bind(DatabaseOf(cursor).pictures(), cursor.cursor)) {
    return CTL_STATUS_OK;
  }
  return EedmSetError(cursor, kStatusCannotConvert, "CONVERT");
}

int16_t Run(CtlRequest& cursor) {
  Cursor& body = CursorOf(cursor);
  for (size_t i = 0; i < body.markers.size(); ++i) {
    FirstMarker(body, body.markers[i].number())->Attach(body.input.variables()[i]);
  }
  Sqlca& sqlca = DatabaseOf(cursor).sqlca;
  if (body.columns.empty()) {
    EedmSqlExecute(body.section, sqlca, body.input.sqlda());
    return EedmSetSqlError(cursor, sqlca, sqlca.row_count);
  }
  body.has_fetched = false;
  EedmSqlOpen(body.section, sqlca, body.input.sqlda());
  return EedmSetSqlError(cursor, sqlca);
}

int16_t Fetch(CtlRequest& cursor) {
  Cursor& body = CursorOf(cursor);
  if (!ctl::CtlFetchesForward(cursor, body.has_fetched)) {
    return EedmSetError(cursor, CTL_STATUS_BAD_OPERATION, "CAPABLE");
  }
  body.has_fetched = true;
  for (size_t i = 0; i < body.columns.size(); ++i) {
    body.columns[i].Attach(body.result.variables()[i]);
  }
  Sqlca& sqlca = DatabaseOf(cursor).sqlca;
  EedmSqlFetch(body.section, sqlca, body.result.sqlda());
  return EedmSetSqlError(cursor, sqlca);
}

// The name by which a statement can speak of the cursor.
int16_t GetRowReference(CtlRequest& cursor) {
  Cursor& body = CursorOf(cursor);
  body.reference = Name("C" + std::to_string(body.section));
  cursor.cursor.data = body.reference.c_str();
  cursor.cursor.data_length = static_cast<int16_t>(body.reference.size());
  return CTL_STATUS_OK;
}

int16_t CloseResult(CtlRequest& cursor) {
  Sqlca& sqlca = DatabaseOf(cursor).sqlca;
  EedmSqlClose(CursorOf(cursor).section, sqlca);
  return EedmSetSqlError(cursor, sqlca);
}

int16_t ReleaseCursor(CtlRequest& cursor) {
  if (cursor.head.signature != CTL_SIGNATURE_CURSOR) {
    return EedmSetError(cursor, CTL_STATUS_NOT_A_CURSOR, "CURSBLK");
  }
  CtlRequest& database = *cursor.head.parent;
  DatabaseOf(database).taken_sections.reset(CursorOf(cursor).section);
  std::destroy_at(&CursorOf(cursor));
  return EedmSetError(database, ctl::CtlFreeCursor(&cursor.head), "CURSBLK");
}

}  // namespace qx::eedm
