/*
 * Builds complete SQL statements from the host's records. Each public function hands its steps to
 * Generate as a lambda, which writes tokens in their final order through a single SqlWriter, with
 * a QueryWriter wherever item indexes, conditions or queries have to be resolved. The small
 * helpers write clauses that several statements share, and they report trouble by raising a code
 * that Generate returns. Text is put as it is found, so a failure can come after part of the
 * statement is already in the buffer.
 */
#include "sqlgen/statements.h"

#include <string_view>

#include "quarrix/driver.h"
#include "sqlgen/query_writer.h"
#include "sqlgen/writer.h"

namespace qx::sqlgen {
namespace {

// Runs the given steps on a writer over the buffer and turns a GenFailure thrown at any depth into
// the returned code, so the helpers need no status results. Other exceptions pass through. An
// empty buffer is refused before a writer is made, as it could not hold even the closing NUL.
template <typename Write>
GenCode Generate(const Dialect& dialect, std::span<char> buffer, Write write) {
  if (buffer.empty()) return GEN_BUFFER_FULL;
  try {
    SqlWriter out(dialect, buffer);
    write(out);
    return GEN_OK;
  } catch (const GenFailure& failure) {
    return failure.code;
  }
}

// Checks a record at the point of use, so a caller may pass null for one that its action does not
// need.
template <typename T>
T& Required(T* record) {
  if (record == nullptr) Raise(GEN_NULL_REFERENCE);
  return *record;
}

// The table that a statement changes. Its alias is written only where something could use it.
void WriteTarget(SqlWriter& out, const TableRef& table, bool with_alias) {
  WriteTableName(out, table);
  if (with_alias) WriteTableAlias(out, table);
  out.dialect().WriteHint(out, 0);
}

void WriteRowChoice(QueryWriter& query, const RowChoice& rows) {
  SqlWriter& out = query.out();
  if (rows.cursor != nullptr) {
    out.Put(Token::kBlank, Token::kWhere, Token::kCurrent, Token::kOf, rows.cursor);
  } else if (out.IsPresent(rows.condition)) {
    out.Put(Token::kBlank, Token::kWhere);
    query.WriteTree(rows.condition);
  }
}

// Ends in a blank so that either VALUES or a SELECT can follow, as in INSERT INTO t (a, b) and
// then the rest.
void WriteInsertHead(QueryWriter& query, const TableRef& table, bool with_alias, HostRef columns) {
  SqlWriter& out = query.out();
  out.Put(Token::kInsert, Token::kInto);
  WriteTarget(out, table, with_alias);
  out.Put(Token::kBlank, Token::kOpen);
  query.WriteItems(columns);
  out.Put(Token::kClose, Token::kBlank);
}

void WriteOptions(SqlWriter& out, HostRef options) {
  if (const char* text = out.LockOptions(options)) {
    out.Put(Token::kBlank);
    out.PutSql(text);
  }
}

// All of a column's definition that follows its name.
void WriteColumnTraits(SqlWriter& out, ColumnDefinition& column) {
  out.Put(Token::kBlank);
  // The dialect reports whether it has already dealt with the options; writing them after NOT NULL
  // as well would repeat them.
  const bool used_options = out.dialect().WriteColumnType(out, column);
  if (column.not_null != 0) out.Put(Token::kBlank, Token::kNot, Token::kNull);
  if (!used_options) WriteOptions(out, column.options);
}

void WriteColumnDefinition(SqlWriter& out, ColumnDefinition& column) {
  out.PutColumnName(column.name);
  WriteColumnTraits(out, column);
}

void WriteColumnList(SqlWriter& out, const ColumnList& columns) {
  auto* definitions = out.Lock<ColumnDefinition>(columns.definitions);
  out.Put(Token::kOpen);
  WriteSeparated(out, columns.count,
                 [&](ptrdiff_t i) { WriteColumnDefinition(out, definitions[i]); });
  out.Put(Token::kClose);
}

// A view's columns take their types from its query, so they are named only.
void WriteColumnNames(SqlWriter& out, const ColumnList& columns) {
  auto* definitions = out.Lock<ColumnDefinition>(columns.definitions);
  out.Put(Token::kOpen);
  WriteSeparated(out, columns.count, [&](ptrdiff_t i) { out.PutColumnName(definitions[i].name); });
  out.Put(Token::kClose);
}

// The one column that ALTER_TABLE names outside any array of items.
void WriteLoneColumn(SqlWriter& out, const SelectItem& column) {
  // A column name needs no item array, so the host's null value takes its place. This kind of
  // QueryWriter does not qualify, so no table is looked up either.
  QueryWriter(out, out.dialect().connection().host->null_ref).WriteItem(column);
}

std::string_view NameOrEmpty(const SqlWriter& out, HostRef name) {
  return out.IsPresent(name) ? out.Lock<const char>(name, LockKind::kName) : "";
}

void WriteRenameColumn(SqlWriter& out, const TableRef& table, const SelectItem& column,
                       HostRef new_name) {
  out.Put(Token::kRename, Token::kColumn);
  // The kind has to be tested first, because ref is a name only for a column-name item; for an
  // expression it refers to a tree. A name such as t.c already has its table, whereas c gets the
  // table name and a point before it.
  const bool names_its_table = column.kind == ITEM_COLUMN_NAME &&
                               NameOrEmpty(out, column.ref).find('.') != std::string_view::npos;
  if (!names_its_table) {
    WriteTableName(out, table);
    out.Put(Token::kPoint);
  }
  WriteLoneColumn(out, column);
  out.Put(Token::kBlank, Token::kTo);
  out.PutName(new_name);
}

void WriteAlteration(SqlWriter& out, const SelectItem* column, int16_t action,
                     ColumnDefinition* definition) {
  switch (action) {
    case ALTER_ADD:
      out.Put(Token::kAdd, Token::kOpen);
      WriteColumnDefinition(out, Required(definition));
      break;
    case ALTER_DROP:
      out.Put(Token::kDrop, Token::kOpen);
      WriteLoneColumn(out, Required(column));
      break;
    case ALTER_MODIFY:
      out.Put(Token::kModify, Token::kOpen);
      // The definition's own name wins. Only when it is absent or empty is the column record
      // needed, so that may be null otherwise. This test also checks the definition for the
      // dereferences below.
      if (NameOrEmpty(out, Required(definition).name).empty()) {
        WriteLoneColumn(out, Required(column));
      } else {
        out.PutName(definition->name);
      }
      WriteColumnTraits(out, *definition);
      break;
    default:
      Raise(GEN_BAD_OPERATOR);
  }
  out.Put(Token::kClose);
}

}  // namespace

GenCode GenSelect(const Dialect& dialect, const SelectRequest& request, std::span<char> buffer) {
  return Generate(dialect, buffer, [&](SqlWriter& out) {
    // ORDER BY and FOR UPDATE go through the same QueryWriter as the body, so their indexes mean
    // the same items and their columns are qualified alike.
    QueryWriter query(out, request.query);
    query.WriteBody();
    if (out.IsPresent(request.order_by)) {
      out.Put(Token::kBlank, Token::kOrder, Token::kBy);
      query.WriteOrderedItems(request.order_by, request.directions);
    }
    if (!out.IsPresent(request.for_update)) return;
    out.Put(Token::kBlank, Token::kFor, Token::kUpdate);
    // Where the dialect does not name the columns, the list only switches the clause on: its
    // presence gives FOR UPDATE and its entries are not read.
    if (dialect.traits().names_update_list) {
      out.Put(Token::kOf);
      query.WriteItems(request.for_update);
    }
  });
}

GenCode GenInsert(const Dialect& dialect, const TableRef& table, HostRef items,
                  const Assignments& assignments, std::span<char> buffer) {
  return Generate(dialect, buffer, [&](SqlWriter& out) {
    QueryWriter query(out, items);
    WriteInsertHead(query, table, /*with_alias=*/false, assignments.columns);
    out.Put(Token::kValues, Token::kOpen, Token::kBlank);
    // Values go by position in the list, not by item index: for columns {3, 1}, items 3 and 1 are
    // named and the trees at nodes 0 and 1 are their values.
    WriteSeparated(out, std::ssize(out.LockList(assignments.columns)),
                   [&](ptrdiff_t i) { query.WriteTree(assignments.values, i); });
    out.Put(Token::kClose);
  });
}

GenCode GenInsertQuery(const Dialect& dialect, const TableRef& table, HostRef items,
                       HostRef columns, const QueryDescription& source, std::span<char> buffer) {
  return Generate(dialect, buffer, [&](SqlWriter& out) {
    QueryWriter query(out, items);
    WriteInsertHead(query, table, /*with_alias=*/true, columns);
    // Written as nested, the source query takes no table hints from the dialect.
    query.WriteNested(source);
  });
}

GenCode GenUpdate(const Dialect& dialect, const TableRef& table, HostRef items,
                  const Assignments& assignments, const RowChoice& rows, std::span<char> buffer) {
  return Generate(dialect, buffer, [&](SqlWriter& out) {
    QueryWriter query(out, items);
    out.Put(Token::kUpdate);
    WriteTarget(out, table, out.IsPresent(rows.condition));
    out.Put(Token::kBlank, Token::kSet);
    const std::span<const int16_t> columns = out.LockList(assignments.columns);
    WriteSeparated(out, std::ssize(columns), [&](ptrdiff_t i) {
      query.WriteItem(query.ItemAt(columns[i]));
      out.Put(Token::kBlank, Token::kEqual, Token::kBlank);
      query.WriteTree(assignments.values, i);
    });
    WriteRowChoice(query, rows);
  });
}

GenCode GenDelete(const Dialect& dialect, const TableRef& table, HostRef items,
                  const RowChoice& rows, std::span<char> buffer) {
  return Generate(dialect, buffer, [&](SqlWriter& out) {
    QueryWriter query(out, items);
    out.Put(Token::kDelete, Token::kFrom);
    WriteTarget(out, table, out.IsPresent(rows.condition));
    WriteRowChoice(query, rows);
  });
}

GenCode GenCreateTable(const Dialect& dialect, const TableRef& table, const ColumnList& columns,
                       HostRef options, std::span<char> buffer) {
  return Generate(dialect, buffer, [&](SqlWriter& out) {
    out.Put(Token::kCreate, Token::kTable);
    WriteTableName(out, table);
    WriteColumnList(out, columns);
    WriteOptions(out, options);
  });
}

GenCode GenDrop(const Dialect& dialect, ObjectKind kind, const TableRef& object,
                std::span<char> buffer) {
  return Generate(dialect, buffer, [&](SqlWriter& out) {
    out.Put(Token::kDrop);
    switch (kind) {
      case ObjectKind::kTable:
        out.Put(Token::kTable);
        return WriteTableName(out, object);
      case ObjectKind::kView:
        out.Put(Token::kView);
        return WriteTableName(out, object);
      case ObjectKind::kIndex:
        out.Put(Token::kIndex);
        return WriteTableName(out, object);
      case ObjectKind::kPublicSynonym:
        // Both kinds of synonym share one ending, with PUBLIC put first: DROP PUBLIC SYNONYM s.
        out.Put(Token::kPublic);
        [[fallthrough]];
      case ObjectKind::kSynonym:
        out.Put(Token::kSynonym);
        return out.PutName(object.name);
    }
    // Each case above returns, so this is reached only by a value outside the enumeration, such as
    // 6 cast to ObjectKind.
    Raise(GEN_BAD_OBJECT_KIND);
  });
}

GenCode GenAlterTable(const Dialect& dialect, const TableRef& table, const SelectItem* column,
                      int16_t action, ColumnDefinition* definition, std::span<char> buffer) {
  return Generate(dialect, buffer, [&](SqlWriter& out) {
    // RENAME COLUMN is a statement of its own and not an ALTER TABLE action, so it must branch off
    // before any text is put.
    if (action == ALTER_RENAME) {
      return WriteRenameColumn(out, table, Required(column), Required(definition).name);
    }
    out.Put(Token::kAlter, Token::kTable);
    WriteTableName(out, table);
    out.Put(Token::kBlank);
    WriteAlteration(out, column, action, definition);
  });
}

GenCode GenCreateIndex(const Dialect& dialect, const TableRef& table, const IndexRequest& index,
                       std::span<char> buffer) {
  return Generate(dialect, buffer, [&](SqlWriter& out) {
    out.Put(Token::kCreate);
    if (index.unique) out.Put(Token::kUnique);
    out.Put(Token::kIndex);
    out.PutName(index.name);
    out.Put(Token::kBlank, Token::kOn);
    WriteTableName(out, table);
    out.Put(Token::kOpen);
    // This QueryWriter only gives the column indexes their item array. Keys come out without a
    // qualifier, for example (a, b DESC).
    QueryWriter(out, index.items).WriteOrderedItems(index.columns, index.directions);
    out.Put(Token::kClose);
  });
}

GenCode GenCreateSynonym(const Dialect& dialect, HostRef name, const TableRef& table,
                         std::span<char> buffer) {
  return Generate(dialect, buffer, [&](SqlWriter& out) {
    out.Put(Token::kCreate, Token::kSynonym);
    out.PutName(name);
    out.Put(Token::kBlank, Token::kFor);
    WriteTableName(out, table);
  });
}

GenCode GenCreateView(const Dialect& dialect, const TableRef& view, const ColumnList& columns,
                      const QueryDescription& query, bool check_option, std::span<char> buffer) {
  return Generate(dialect, buffer, [&](SqlWriter& out) {
    out.Put(Token::kCreate, Token::kView);
    WriteTableName(out, view);
    WriteColumnNames(out, columns);
    out.Put(Token::kBlank, Token::kAs);
    // The view's query is not nested in another, so its tables take the dialect's hints, and its
    // columns are qualified only when it has several tables.
    QueryWriter(out, query).WriteBody();
    if (check_option) {
      // WITH and CHECK are spelled without a trailing blank, unlike CREATE or VIEW, so the blanks
      // between these words are put separately.
      out.Put(Token::kBlank, Token::kWith, Token::kBlank, Token::kCheck, Token::kBlank,
              Token::kOption);
    }
  });
}

}  // namespace qx::sqlgen
