#include "standins/host/request.h"

#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

#include "quarrix/driver.h"

namespace qx::host {
namespace {

// DBCORE tests the top bit, and the other drivers any.
constexpr uint8_t kNotNull = 0xFF;

bool IsColumn(const Expr& expr) {
  return expr.kind == Expr::Kind::kColumn || expr.kind == Expr::Kind::kColumnNumber ||
         expr.kind == Expr::Kind::kAllColumns;
}

}  // namespace

// The tables and select items of one query or change, to which its lists and trees refer.
class Request::Scope {
 public:
  // A nested query's own tables follow those of the queries around it.
  Scope(Request& request, std::vector<TableRef> outer_tables)
      : request_(request),
        tables_(std::move(outer_tables)),
        first_table_(CountWord(tables_.size())) {}

  void AddTable(const TableRef& table) { tables_.push_back(table); }

  // Leaves `items` and `item_count` for Finish, as more items may follow.
  QueryDescription Begin(const Select& select) {
    for (const Table& table : select.from) AddTable(*request_.Ref(table));
    std::vector<int16_t> results;
    for (const Expr& column : select.columns) results.push_back(AddItem(column));
    if (results.empty()) results.push_back(AddItem(AllColumns()));
    return {
        .tables = request_.Array(tables_),
        .where = Condition(select.where),
        .having = Condition(select.having),
        .select_list = request_.List(std::move(results)),
        .group_by = List(select.group_by),
        .table_count = CountWord(select.from.size()),
        .first_table = first_table_,
        .distinct = select.distinct,
    };
  }

  const QueryDescription* Finish(QueryDescription description) {
    description.items = Items();
    description.item_count = CountWord(items_.size());
    return &request_.descriptions_.emplace_back(description);
  }

  HostRef Items() { return request_.Array(items_); }

  HostRef List(const std::vector<Expr>& entries) {
    std::vector<int16_t> indexes;
    indexes.reserve(entries.size());
    for (const Expr& entry : entries) indexes.push_back(ItemFor(entry));
    return request_.List(std::move(indexes));
  }

  // One array, whose node i is the root of tree i.
  HostRef Trees(const std::vector<const Expr*>& roots) {
    std::vector<const Expr*> trees = roots;
    std::vector<ConditionNode> nodes;
    // Making a node appends its operands to `trees`, where their turn comes.
    while (nodes.size() < trees.size()) nodes.push_back(MakeNode(*trees[nodes.size()], trees));
    return request_.Array(nodes);
  }

  HostRef Condition(const std::optional<Expr>& condition) {
    return condition ? Trees({&*condition}) : request_.null();
  }

  // The item that stands for a column already, or else a new one.
  int16_t ItemFor(const Expr& expr) {
    const auto known = IsColumn(expr) ? columns_.find(KeyOf(expr)) : columns_.end();
    return known != columns_.end() ? known->second : AddItem(expr);
  }

 private:
  using ColumnKey = std::tuple<Expr::Kind, int16_t, int16_t, std::string>;

  int16_t TableOf(const Expr& expr) const { return expr.table.value_or(first_table_); }

  ColumnKey KeyOf(const Expr& column) const {
    return {column.kind, TableOf(column), column.number, column.name};
  }

  int16_t AddItem(const Expr& expr) {
    // An expression's item keeps its place before those of the columns in it.
    const int16_t index = CountWord(items_.size());
    items_.emplace_back();
    if (IsColumn(expr)) columns_.emplace(KeyOf(expr), index);
    const SelectItem item = MakeItem(expr);
    items_[index] = item;
    return index;
  }

  SelectItem MakeItem(const Expr& expr) {
    SelectItem item = {.table = TableOf(expr)};
    switch (expr.kind) {
      case Expr::Kind::kColumn:
        item.kind = ITEM_COLUMN_NAME;
        item.ref = request_.Text(expr.name);
        break;
      case Expr::Kind::kColumnNumber:
        item.kind = ITEM_COLUMN_NUMBER;
        item.number = expr.number;
        break;
      case Expr::Kind::kAllColumns:
        item.kind = ITEM_ALL_COLUMNS;
        item.ref = request_.null();
        break;
      default:
        item.kind = ITEM_EXPRESSION;
        item.ref = Trees({&expr});
    }
    return item;
  }

  ConditionNode MakeNode(const Expr& expr, std::vector<const Expr*>& trees) {
    switch (expr.kind) {
      case Expr::Kind::kOperator:
        return {.value = {.op = MakeOperator(expr, trees)}, .kind = NODE_OPERATOR};
      case Expr::Kind::kConstant:
        return ConstantNode(request_.Constant(expr.value));
      case Expr::Kind::kParameter:
        return {.value = {.op = Leaf(expr.number)}, .kind = NODE_PARAMETER};
      case Expr::Kind::kNested: {
        Scope nested(request_, tables_);
        return {.value = {.query = nested.Finish(nested.Begin(*expr.query))},
                .kind = NODE_SUBQUERY};
      }
      default:
        return {.value = {.op = Leaf(ItemFor(expr))}, .kind = NODE_COLUMN};
    }
  }

  // A first word, which is also a node's `item` and its `parameter`, and no operands.
  static OperatorValue Leaf(int16_t word) { return {word, {NO_OPERAND, NO_OPERAND, NO_OPERAND}}; }

  static OperatorValue MakeOperator(const Expr& expr, std::vector<const Expr*>& trees) {
    OperatorValue op = Leaf(expr.number);
    if (expr.operands.size() > std::size(op.operands)) throw std::length_error("too many operands");
    for (size_t i = 0; i < expr.operands.size(); ++i) {
      op.operands[i] = CountWord(trees.size());
      trees.push_back(&expr.operands[i]);
    }
    return op;
  }

  Request& request_;
  std::vector<TableRef> tables_;
  int16_t first_table_;
  std::vector<SelectItem> items_;
  std::map<ColumnKey, int16_t> columns_;
};

int16_t CountWord(size_t count) {
  if (count > INT16_MAX) throw std::length_error("a list is too long for the driver interface");
  return static_cast<int16_t>(count);
}

HostRef Request::Text(std::string_view text) {
  return Keep(HostBlock::CopyText(memory_.host(), text));
}

HostRef Request::List(std::vector<int16_t> indexes) {
  if (indexes.empty()) return null();
  indexes.insert(indexes.begin(), CountWord(indexes.size()));
  return Array(indexes);
}

const TableRef* Request::Ref(const Table& table) {
  return &tables_.emplace_back(TableRef{
      .qualifier = OptionalText(table.qualifier),
      .name = Text(table.name),
      .alias = OptionalText(table.alias),
  });
}

ColumnDefinition Request::Definition(const NewColumn& column) {
  return {
      .name = Text(column.name),
      .options = OptionalText(column.options),
      .width = column.width,
      .scale = column.scale,
      .type = column.type,
      .not_null = column.not_null ? kNotNull : uint8_t{0},
  };
}

HostRef Request::Definitions(const std::vector<NewColumn>& columns) {
  std::vector<ColumnDefinition> definitions;
  definitions.reserve(columns.size());
  for (const NewColumn& column : columns) definitions.push_back(Definition(column));
  return Array(definitions);
}

ValueRecord Request::Constant(const Value& value) {
  return EncodeValue(value, memory_, blocks_.emplace_back(memory_.host()));
}

std::vector<ValueRecord> Request::Constants(const Row& values) {
  std::vector<ValueRecord> records;
  for (const Value& value : values) records.push_back(Constant(value));
  return records;
}

QueryArguments Request::Query(const Select& select) {
  Scope scope(*this, {});
  const QueryDescription description = scope.Begin(select);
  std::vector<int16_t> order_by;
  std::vector<int16_t> directions;
  for (const Ordering& ordering : select.order_by) {
    order_by.push_back(scope.ItemFor(ordering.by));
    directions.push_back(ordering.ascending ? ORDER_ASCENDING : ORDER_DESCENDING);
  }
  const HostRef for_update = scope.List(select.for_update);
  return {scope.Finish(description), List(std::move(order_by)), Array(directions), for_update};
}

ChangeArguments Request::Change(const std::vector<Assignment>& assignments,
                                const std::optional<Expr>& where, const TableRef* target) {
  Scope scope(*this, {});
  if (target != nullptr) scope.AddTable(*target);
  std::vector<int16_t> columns;
  std::vector<const Expr*> values;
  for (const Assignment& assignment : assignments) {
    columns.push_back(scope.ItemFor(assignment.column));
    values.push_back(&assignment.value);
  }
  ChangeArguments arguments = {
      .columns = List(std::move(columns)),
      .values = scope.Trees(values),
      .condition = scope.Condition(where),
  };
  arguments.items = scope.Items();
  return arguments;
}

void Request::Clear() {
  blocks_.clear();
  tables_.clear();
  descriptions_.clear();
}

HostRef Request::Keep(HostBlock block) { return blocks_.emplace_back(std::move(block)).ref(); }

}  // namespace qx::host
