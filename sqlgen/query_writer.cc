/*
 * Writes table names, select items and whole SELECT bodies into one shared SqlWriter. Lists hold
 * indexes into the query's item array, and an item names its table by index; a condition or
 * expression item goes to an ExpressionWriter that works on this QueryWriter. Columns carry a
 * table name when the query has several tables, when the query around it qualifies, or when a
 * nested query turns out to use an outer table. The last is known only after writing, so
 * WriteNested may write its body twice.
 */
#include "sqlgen/query_writer.h"

#include "sqlgen/expression_writer.h"
#include "support/numbers/number_text.h"

namespace qx::sqlgen {

void WriteTableName(SqlWriter& out, const TableRef& table) {
  if (out.IsPresent(table.qualifier)) {
    out.PutName(table.qualifier);
    out.Put(Token::kPoint);
  }
  out.PutTableName(table.name);
}

void WriteTableAlias(SqlWriter& out, const TableRef& table) {
  if (!out.IsPresent(table.alias)) return;
  out.Put(Token::kBlank);
  out.PutName(table.alias);
}

QueryWriter::QueryWriter(SqlWriter& out, HostRef items) : out_(out), query_{.items = items} {}

QueryWriter::QueryWriter(SqlWriter& out, const QueryDescription& query)
    : out_(out), query_(query), qualifies_(query.table_count > 1) {}

void QueryWriter::WriteBody() {
  out_.Put(Token::kSelect);
  if (query_.distinct != 0) out_.Put(Token::kDistinct);
  WriteItems(query_.select_list);
  out_.Put(Token::kBlank, Token::kFrom);
  WriteTables();
  if (out_.IsPresent(query_.where)) {
    out_.Put(Token::kBlank, Token::kWhere);
    WriteTree(query_.where);
  }
  if (out_.IsPresent(query_.group_by)) {
    out_.Put(Token::kBlank, Token::kGroup, Token::kBy, Token::kBlank);
    WriteItems(query_.group_by);
  }
  if (out_.IsPresent(query_.having)) {
    out_.Put(Token::kBlank, Token::kHaving);
    WriteTree(query_.having);
  }
}

void QueryWriter::WriteNested(const QueryDescription& query) {
  QueryWriter nested(out_, query);
  // One Walk for both levels lets a cycle that runs through the nested query be recognised, since
  // the outer nodes are still open.
  nested.walk_ = walk_;
  nested.is_nested_ = true;
  nested.qualifies_ |= qualifies_;

  const size_t start = out_.length();
  const bool distinct_pending = walk_->distinct_pending;
  nested.WriteBody();
  // A correlated query shows itself only as it is written. Left unqualified, its a.id = b.id would
  // be id = id, which every row passes.
  if (nested.met_outer_table_) {
    out_.Rewind(start);
    // The first pass may have changed this flag; without its old value the second could put
    // DISTINCT in a different place.
    walk_->distinct_pending = distinct_pending;
    nested.qualifies_ = true;
    nested.WriteBody();
  }
}

const SelectItem& QueryWriter::ItemAt(int16_t index) const {
  const auto* items = out_.Lock<const SelectItem>(query_.items);
  if (index < 0) Raise(GEN_BAD_OPERAND);
  return items[index];
}

void QueryWriter::WriteItem(const SelectItem& item) {
  switch (item.kind) {
    case ITEM_COLUMN_NAME:
      WriteQualifier(item);
      return out_.PutColumnName(item.ref);
    case ITEM_ALL_COLUMNS:
      WriteQualifier(item);
      return out_.Put(Token::kStar);
    case ITEM_COLUMN_NUMBER:
      return out_.Put(NumIntegerToText(item.number, NumParseIntegerFormat("6S")));
    case ITEM_EXPRESSION:
      return WriteTree(item.ref);
    case ITEM_NONE:
      return;
    default:
      Raise(GEN_BAD_NODE_KIND);
  }
}

void QueryWriter::WriteItems(HostRef list) {
  const std::span<const int16_t> indexes = out_.LockList(list);
  WriteSeparated(out_, std::ssize(indexes), [&](ptrdiff_t i) { WriteItem(ItemAt(indexes[i])); });
}

// The directions run parallel to the list, not to the item array: indexes {4, 1} with words {1, 0}
// write item 4, then item 1 with DESC.
void QueryWriter::WriteOrderedItems(HostRef list, HostRef directions) {
  const std::span<const int16_t> indexes = out_.LockList(list);
  const auto* ascending = out_.Lock<const int16_t>(directions, LockKind::kName);
  WriteSeparated(out_, std::ssize(indexes), [&](ptrdiff_t i) {
    WriteItem(ItemAt(indexes[i]));
    if (ascending[i] == 0) out_.Put(Token::kBlank, Token::kDesc);
  });
}

void QueryWriter::WriteTree(HostRef nodes, ptrdiff_t root) {
  const auto* array = out_.Lock<const ConditionNode>(nodes);
  ExpressionWriter(*this, array).Write(array[root]);
}

const TableRef& QueryWriter::TableAt(int index) const {
  const auto* tables = out_.Lock<const TableRef>(query_.tables);
  if (index < 0) Raise(GEN_BAD_OPERAND);
  return tables[index];
}

void QueryWriter::WriteQualifier(const SelectItem& item) {
  if (item.table == NO_TABLE) return;
  if (!qualifies_) {
    // With first_table 2 and table_count 1, table 2 gives position 0 and is the query's own, while
    // table 0 gives -2 and lies outside. The column is written bare all the same; the flag makes
    // WriteNested start over.
    const int position = item.table - query_.first_table;
    met_outer_table_ |= position < 0 || position >= query_.table_count;
    return;
  }
  const TableRef& table = TableAt(item.table);
  // SQL hides a table's own name once it has an alias, so the alias must win here.
  if (out_.IsPresent(table.alias)) {
    WriteTableAlias(out_, table);
  } else {
    WriteTableName(out_, table);
  }
  out_.Put(Token::kPoint);
}

void QueryWriter::WriteTables() {
  WriteSeparated(out_, query_.table_count, [&](ptrdiff_t position) {
    const TableRef& table = TableAt(query_.first_table + static_cast<int>(position));
    WriteTableName(out_, table);
    // Only a query that is not nested asks for hints; there the hint stands between name and
    // alias.
    if (is_nested_) return WriteTableAlias(out_, table);

    out_.dialect().WriteHint(out_, position);
    if (out_.IsPresent(table.alias)) {
      out_.Put(Token::kBlank);
      out_.PutNameAsGiven(out_.Lock<const char>(table.alias, LockKind::kName));
    }
  });
}

}  // namespace qx::sqlgen
