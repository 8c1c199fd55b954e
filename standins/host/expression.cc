#include "standins/host/expression.h"

#include <stdexcept>

namespace qx::host {

Expr Column(std::string name, int16_t table) {
  Expr column(std::move(name));
  column.table = table;
  return column;
}

Expr ColumnNumber(int16_t number) { return {Expr::Kind::kColumnNumber, number}; }

Expr AllColumns() { return {Expr::Kind::kAllColumns, 0}; }

Expr Parameter(int16_t number) { return {Expr::Kind::kParameter, number}; }

Expr Nested(Select query) {
  Expr nested(Expr::Kind::kNested, 0);
  nested.query = std::make_shared<const Select>(std::move(query));
  return nested;
}

Expr And(Expr left, Expr right) { return Apply(OP_AND, std::move(left), std::move(right)); }

Expr Or(Expr left, Expr right) { return Apply(OP_OR, std::move(left), std::move(right)); }

Expr Not(Expr condition) { return Apply(OP_NOT, std::move(condition)); }

Expr Equal(Expr left, Expr right) { return Apply(OP_EQ, std::move(left), std::move(right)); }

Expr Like(Expr text, Expr pattern) { return Apply(OP_LIKE, std::move(text), std::move(pattern)); }

Expr IsNull(Expr tested) { return Apply(OP_IS_NULL, std::move(tested)); }

Expr Between(Expr tested, Expr low, Expr high) {
  return Apply(OP_BETWEEN, std::move(low), std::move(high), std::move(tested));
}

Expr In(Expr tested, std::vector<Expr> elements) {
  if (elements.empty()) throw std::length_error("IN needs at least one element");
  // Each link holds an element and the rest of the list; the last element has no link.
  Expr list = std::move(elements.back());
  for (auto element = elements.rbegin() + 1; element != elements.rend(); ++element) {
    list = Apply(OP_LIST, std::move(*element), std::move(list));
  }
  return Apply(OP_IN, std::move(tested), std::move(list));
}

}  // namespace qx::host
