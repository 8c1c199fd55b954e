// Queries, conditions and definitions as plain C++ values. request.h turns them into records.
//
//   Select select = {
//       .from = {"CUST"},
//       .columns = {"NAME", "QTY"},
//       .where = And(Like("NAME", Value::Text("S%")), Apply(OP_GT, "QTY", Value::Short(5))),
//   };
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "quarrix/conditions.h"
#include "standins/host/value.h"

namespace qx::host {

// A string stands for the table of that name. An empty qualifier or alias is absent.
struct Table {
  Table(const char* table_name) : name(table_name) {}
  Table(std::string table_name, std::string table_qualifier = "", std::string table_alias = "")
      : name(std::move(table_name)),
        qualifier(std::move(table_qualifier)),
        alias(std::move(table_alias)) {}

  std::string name;
  std::string qualifier;
  std::string alias;
};

struct Select;

// A tree of operators. A string stands for the column of that name, and a Value for a constant; the
// functions below make all else.
struct Expr {
  enum class Kind {
    kColumn,
    kColumnNumber,
    kAllColumns,
    kConstant,
    kParameter,
    kOperator,
    kNested
  };

  Expr(const char* column) : name(column) {}
  Expr(std::string column) : name(std::move(column)) {}
  Expr(Value constant) : kind(Kind::kConstant), value(std::move(constant)) {}
  Expr(Kind of_kind, int16_t with_number) : kind(of_kind), number(with_number) {}

  Kind kind = Kind::kColumn;
  int16_t number = 0;  // Of a column or a parameter, or an operator's code.
  std::string name;
  std::optional<int16_t> table;  // Of a column; by default the first table of its own query.
  Value value;
  std::vector<Expr> operands;
  std::shared_ptr<const Select> query;
};

// A column of a certain table, or of NO_TABLE. Tables count from 0, and those of a nested query
// follow those of the queries around it.
Expr Column(std::string name, int16_t table);
Expr ColumnNumber(int16_t number);  // From 1.
Expr AllColumns();
Expr Parameter(int16_t number);
Expr Nested(Select query);

// Any operator (OP_*), with its operands in the interface's order.
template <typename... Operands>
Expr Apply(int16_t code, Operands&&... operands) {
  static_assert(sizeof...(operands) <= std::size(OperatorValue{}.operands));
  Expr expr(Expr::Kind::kOperator, code);
  (expr.operands.emplace_back(std::forward<Operands>(operands)), ...);
  return expr;
}

Expr And(Expr left, Expr right);
Expr Or(Expr left, Expr right);
Expr Not(Expr condition);
Expr Equal(Expr left, Expr right);
Expr Like(Expr text, Expr pattern);
Expr IsNull(Expr tested);
Expr Between(Expr tested, Expr low, Expr high);
Expr In(Expr tested, std::vector<Expr> elements);  // There must be at least one.

struct Ordering {
  Expr by;
  bool ascending = true;
};

struct Select {
  std::vector<Table> from;
  std::vector<Expr> columns;  // None stands for all.
  bool distinct = false;
  std::optional<Expr> where;
  std::vector<Expr> group_by;
  std::optional<Expr> having;
  std::vector<Ordering> order_by;
  std::vector<Expr> for_update;  // None makes the query read-only.
};

// The new value of a column in an insert or an update.
struct Assignment {
  Expr column;
  Expr value;
};

// A column to be created.
struct NewColumn {
  std::string name;
  uint8_t type = VARYING_LMBCS;
  int16_t width = 0;
  int16_t scale = 0;
  bool not_null = false;
  std::string options;
};

}  // namespace qx::host
