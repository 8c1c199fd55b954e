/*
 * Writes the structures of a request in host memory as one line of text, which the echo driver
 * keeps as its command. An Echo reads item numbers against a single item array. Its methods call
 * one another: a list is made of items, an item may be an expression tree, and a tree may hold a
 * whole subquery.
 */
#include "tests/standins/host/echo_text.h"

namespace qx::echo {
namespace {

void AppendWord(std::string& text, const std::string& word) {
  text += text.empty() ? word : " " + word;
}

// Drops the keyword along with an empty clause.
std::string Clause(const char* keyword, const std::string& text) {
  return text.empty() ? "" : keyword + text;
}

}  // namespace

std::string Echo::Table(const TableRef& table) const {
  std::string text(memory_.Text(table.name));
  // Both go in at the front, the point first, so the result reads "qualifier.name".
  if (!memory_.IsNull(table.qualifier))
    text.insert(0, ".").insert(0, memory_.Text(table.qualifier));
  if (!memory_.IsNull(table.alias)) text.append("=").append(memory_.Text(table.alias));
  return text;
}

std::string Echo::Query(const QueryDescription& query) const {
  // A subquery numbers its items in an array of its own, so this Echo's items would not fit.
  const Echo own(memory_, query.items);
  // The count starts at first_table, so the array is read up to the sum and the entries before it
  // are skipped.
  const auto tables = memory_.Array<TableRef>(query.tables, query.first_table + query.table_count);
  std::string from;
  for (const TableRef& table : tables.subspan(query.first_table)) AppendWord(from, Table(table));
  return (query.distinct == 1 ? "distinct " : "") + own.List(query.select_list) + " from " + from +
         Clause(" where ", own.Tree(query.where)) + Clause(" group ", own.List(query.group_by)) +
         Clause(" having ", own.Tree(query.having));
}

std::string Echo::List(HostRef list) const {
  std::string text;
  for (const int16_t index : memory_.Items(list)) AppendWord(text, Item(index));
  return text;
}

std::string Echo::Tree(HostRef nodes, int16_t root) const {
  if (memory_.IsNull(nodes)) return "";
  const ConditionNode& node = memory_.Lock<ConditionNode>(nodes)[root];
  if (node.kind == NODE_COLUMN) return Item(node.value.item);
  if (node.kind == NODE_CONSTANT) return Constant(node);
  if (node.kind == NODE_PARAMETER) return "?" + std::to_string(node.value.parameter);
  if (node.kind == NODE_SUBQUERY) return "[" + Query(*node.value.query) + "]";
  std::string operands;
  // Unused operand places are skipped. An operator with code 5 over a column and a text reads
  // "5(NAME@0 'Mars')".
  for (const int16_t operand : node.value.op.operands) {
    if (operand != NO_OPERAND) AppendWord(operands, Tree(nodes, operand));
  }
  return std::to_string(node.value.op.code) + "(" + operands + ")";
}

std::string Echo::Item(int16_t index) const {
  const SelectItem& item = memory_.Lock<SelectItem>(items_)[index];
  const std::string table = "@" + std::to_string(item.table);
  if (item.kind == ITEM_COLUMN_NAME) return std::string(memory_.Text(item.ref)) + table;
  if (item.kind == ITEM_COLUMN_NUMBER) return "#" + std::to_string(item.number) + table;
  // What is left is an expression, whose tree carries its own table numbers.
  return item.kind == ITEM_ALL_COLUMNS ? "*" + table : Tree(item.ref);
}

std::string Echo::Constant(const ConditionNode& node) const {
  if (node.is_null == 1) return "null";
  if (node.type == SHORT_INTEGER) return std::to_string(node.value.short_integer);
  // Read up to its NUL, which drivers rely on as well as on the length.
  return "'" + std::string(memory_.Text(node.value.buffer.ref)) + "'";
}

}  // namespace qx::echo
