/*
 * Turns the host's requests to change rows or definitions into SQL and runs it at once. Where a
 * whole statement can be generated, a slot wraps the generator call in a lambda and gives it to
 * `Run`. The two slots for a query's current row instead take the cursor name from the query's
 * open statement and let `IfxEsqlChangeCurrent` tie the change to that row. Refusals leave as a
 * thrown `Failure`, so RC_OK is the only value returned.
 */
#include "informix/changes.h"

#include "informix/generation.h"
#include "informix/query.h"
#include "platform/ascii.h"
#include "sqlgen/statements.h"

namespace qx::informix {
namespace {

using sqlgen::GenCode;
using sqlgen::ObjectKind;

// Counts a NUL, so a command may have 1999 bytes after translation.
constexpr size_t kCommandSize = 2000;

// Uses the generator's code both as the status and as the answer.
Failure CodeAsAnswer(GenCode code) { return {code, code}; }

// The messages about widths are numbered one below the generator's codes.
Failure CreateTableRefusal(GenCode code) {
  const bool is_width =
      code >= sqlgen::GEN_VARYING_WIDTH && code <= sqlgen::GEN_INFORMIX_MONEY_WIDTH;
  return is_width ? Failure{code - 1, RC_GENERAL_FAILURE} : CodeAsAnswer(code);
}

// The generated string is a temporary that lasts to the end of the full expression, so its
// `c_str()` stays valid during the call. No other outcome than SQLCODE_OK is accepted here, unlike
// in IfxExecuteCommand.
int16_t Run(const IfxConnection& connection, const Builder& build, Refusal refusal = nullptr) {
  connection.RequireCurrent();
  IfxEsqlExecuteImmediate(Generate(connection, build, refusal).c_str());
  return RC_OK;
}

int16_t Drop(const IfxConnection& connection, ObjectKind kind, const TableRef& object,
             Refusal refusal = nullptr) {
  const auto build = [&](auto& dialect, auto text) { return GenDrop(dialect, kind, object, text); };
  return Run(connection, build, refusal);
}

// A character that the code page lacks has become a question mark.
bool IsName(const IfxConnection& connection, HostRef name, std::string_view native) {
  const auto group = static_cast<uint8_t>(connection.session.host.lmbcs_group);
  // The question mark is looked for in the translated name, the syntax in the host's own LMBCS
  // text. A name that needs quotes is refused, because IfxDeleteCurrent puts it into the statement
  // without any.
  return native.find('?') == std::string_view::npos &&
         IsSqlName(connection.memory.Text(name), group, sqlgen::QuotedNames::kRefused);
}

}  // namespace

int16_t IfxAlterTable(IfxConnection& connection, const TableRef& table, const SelectItem* column,
                      int16_t action, ColumnDefinition* definition) {
  // The generator writes the default scale of a MONEY column into the host's definition.
  return Run(connection, [&](auto& dialect, auto text) {
    return GenAlterTable(dialect, table, column, action, definition, text);
  });
}

int16_t IfxCreateIndex(IfxConnection& connection, HostRef name, const TableRef& table,
                       int16_t unique, HostRef items, HostRef columns, const char* /*options*/,
                       HostRef directions) {
  return Run(connection, [&](auto& dialect, auto text) {
    return GenCreateIndex(dialect, table, {name, unique != 0, items, columns, directions}, text);
  });
}

int16_t IfxCreateTable(IfxConnection& connection, const TableRef& table, int16_t column_count,
                       HostRef definitions, HostRef options) {
  const auto build = [&](auto& dialect, auto text) {
    return GenCreateTable(dialect, table, {column_count, definitions}, options, text);
  };
  return Run(connection, build, CreateTableRefusal);
}

int16_t IfxCreateView(IfxConnection& connection, const TableRef& view, int16_t column_count,
                      HostRef definitions, const QueryDescription& query, int16_t check_option) {
  return Run(connection, [&](auto& dialect, auto text) {
    return GenCreateView(dialect, view, {column_count, definitions}, query, check_option != 0,
                         text);
  });
}

int16_t IfxCreateSynonym(IfxConnection& connection, HostRef name, const TableRef& table) {
  return Run(connection, [&](auto& dialect, auto text) {
    return GenCreateSynonym(dialect, name, table, text);
  });
}

int16_t IfxDropIndex(IfxConnection& connection, const TableRef& index) {
  return Drop(connection, ObjectKind::kIndex, index);
}

int16_t IfxDropTable(IfxConnection& connection, const TableRef& table) {
  return Drop(connection, ObjectKind::kTable, table, CodeAsAnswer);
}

int16_t IfxDropView(IfxConnection& connection, const TableRef& view) {
  return Drop(connection, ObjectKind::kView, view, CodeAsAnswer);
}

int16_t IfxDropSynonym(IfxConnection& connection, HostRef name) {
  const HostRef null = connection.memory.null();
  // The synonym's name goes in the middle member, with null references on both sides.
  return Drop(connection, ObjectKind::kSynonym, {null, name, null});
}

// Builds its text here instead of in the generator, hence the name checks before anything is sent.
// The names are checked before the query is looked up, so a bad table name is reported even if the
// query is not open.
int16_t IfxDeleteCurrent(IfxConnection& connection, const TableRef* table, HostRef query) {
  if (table == nullptr) return RC_OK;
  if (connection.memory.IsNull(table->name)) Fail(RC_GENERAL_FAILURE);
  const TableFilter target = connection.NativeNameOf(*table);
  if (target.name.empty() || !IsName(connection, table->name, target.name) ||
      (!target.owner.empty() && !IsName(connection, table->qualifier, target.owner))) {
    Fail(RC_TABLE_NOT_FOUND);
  }
  std::optional<Statement>& open = QueryOf(connection, query).open;
  connection.RequireCurrent();
  if (!open) Fail(kBadStatementNumber, RC_DATABASE_ERROR);
  // Owner "ann" and table "stock" give "DELETE FROM ann.stock"; an empty owner drops the dot as
  // well, giving "DELETE FROM stock".
  IfxEsqlChangeCurrent(open->library().name(), "DELETE FROM " + target.owner +
                                                   (target.owner.empty() ? "" : ".") + target.name);
  return RC_OK;
}

int16_t IfxDeleteWhere(IfxConnection& connection, const TableRef& table, HostRef condition,
                       HostRef items) {
  return Run(connection, [&](auto& dialect, auto text) {
    return GenDelete(dialect, table, items, {condition}, text);
  });
}

int16_t IfxUpdateCurrent(IfxConnection& connection, const TableRef& table, HostRef query,
                         HostRef items, HostRef columns, HostRef values) {
  connection.RequireCurrent();
  // The null condition leaves the statement without one, as IfxEsqlChangeCurrent expects.
  // Generation comes before the check for an open statement, so a refusal by the generator is the
  // one reported when both would fail.
  const std::string update = Generate(connection, [&](auto& dialect, auto text) {
    return GenUpdate(dialect, table, items, {columns, values}, {connection.memory.null()}, text);
  });
  std::optional<Statement>& open = QueryOf(connection, query).open;
  // The status and answer differ from those of IfxDeleteCurrent for the same state; keep the two
  // apart.
  if (!open) Fail(kUnknownStatement, RC_GENERAL_FAILURE);
  IfxEsqlChangeCurrent(open->library().name(), update);
  return RC_OK;
}

int16_t IfxUpdateWhere(IfxConnection& connection, const TableRef& table, HostRef condition,
                       HostRef items, HostRef columns, HostRef values) {
  return Run(connection, [&](auto& dialect, auto text) {
    return GenUpdate(dialect, table, items, {columns, values}, {condition}, text);
  });
}

int16_t IfxInsertRow(IfxConnection& connection, const TableRef& table, HostRef items,
                     HostRef columns, HostRef values) try {
  return Run(connection, [&](auto& dialect, auto text) {
    return GenInsert(dialect, table, items, {columns, values}, text);
  });
} catch (Failure& failure) {
  // The failure is caught by reference, so `throw` passes on the same object with its new status
  // and its answer unchanged.
  if (failure.status == SQLCODE_BLOB_LITERAL) failure.status = kBlobLiteral;
  throw;
}

int16_t IfxExecuteCommand(IfxConnection& connection, HostRef command) {
  const std::optional<std::string> text =
      connection.translator.IfxLmbcsToNative(connection.memory.Lock<char>(command), kCommandSize);
  if (!text) Fail(kRcBadCommandText);
  // A null command has become an empty text and ends here too, before the connection is required
  // to be current. The test uses a trimmed text, but the untrimmed one is executed.
  if (Trim(*text, " ").empty()) return RC_OK;
  connection.RequireCurrent();
  // A command that finds no rows counts as done.
  IfxEsqlExecuteImmediate(text->c_str(), SQLCODE_NOT_FOUND);
  return RC_OK;
}

}  // namespace qx::informix
