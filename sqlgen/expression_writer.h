// Writes the trees of one array of `ConditionNode`.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>

#include "quarrix/conditions.h"
#include "sqlgen/operators.h"
#include "sqlgen/query_writer.h"

namespace qx::sqlgen {

class ExpressionWriter {
 public:
  ExpressionWriter(QueryWriter& query, const ConditionNode* nodes)
      : query_(query), out_(query.out()), walk_(query.walk()), nodes_(nodes) {}

  void Write(const ConditionNode& node, bool negated = false);

 private:
  enum OperandSlot { kA, kB, kC };

  const ConditionNode& Operand(const ConditionNode& node, OperandSlot slot) const;
  std::optional<OperatorText> OperatorOf(const ConditionNode& node) const;
  // The node itself, or for a column that stands for an expression, that expression's root.
  const ConditionNode& Resolve(const ConditionNode& node) const;

  void WriteLeaf(const ConditionNode& node, bool negated);
  void WriteOperator(const ConditionNode& node, const OperatorText& text, bool negated);
  void WriteBinary(const ConditionNode& node, Token sign);
  void WritePredicate(const ConditionNode& node, const OperatorText& text, bool negated);
  bool CarriesNegation(const ConditionNode& tested, Form predicate) const;
  void WriteQuantified(const ConditionNode& node, Token quantifier);
  void WriteList(const ConditionNode& head);
  void WriteFunction(const ConditionNode& node, const OperatorText& text);
  void WriteCall(Token name, std::initializer_list<const ConditionNode*> arguments);
  void WriteDatePart(const ConditionNode& node, const OperatorText& text);
  void WriteAggregate(const ConditionNode& node, Token name);
  void WriteWildcard(const ConditionNode& node);
  void WriteNamedFunction(const ConditionNode& node);

  // In parentheses: a nested query's own, or a pair that is added.
  void WriteEnclosed(const ConditionNode& node);
  // In parentheses if it is a condition, whose words would mix with those around it.
  void WriteValue(const ConditionNode& node);
  void Negate(size_t start);

  QueryWriter& query_;
  SqlWriter& out_;
  Walk& walk_;
  const ConditionNode* nodes_;

  // Counts of what has been written. They tell a predicate whether its operands were simple.
  int negatable_nodes_ = 0;  // Nodes that have a negated form of their own.
  int nested_trees_ = 0;     // Expression items and nested queries.
};

}  // namespace qx::sqlgen
