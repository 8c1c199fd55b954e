#include "paradox/driver/condition_check.h"

#include <algorithm>
#include <string>

#include "paradox/driver/operators.h"

namespace qx::paradox {
namespace {

// This also ends the walk through a tree that runs in a circle.
constexpr int kDeepestLevel = 1000;

bool PdxCheckNode(PdxStatusFrame& frame, const ConditionNode* nodes, int16_t index, int level) {
  const auto refuse = [&](const char* reason) {
    return frame.Fail(PdxStatus::kConditionRefused, reason);
  };
  if (index == NO_OPERAND) return true;
  if (index < 0) return refuse("The condition has a bad operand index");
  if (level > kDeepestLevel) return refuse("The condition has over 1,000 levels");

  const ConditionNode& node = nodes[index];
  if (node.kind == NODE_COLUMN || node.kind == NODE_CONSTANT) return true;
  if (node.kind != NODE_OPERATOR) return refuse("A condition can have no parameter or subquery");
  const OperatorValue& op = node.value.op;
  if (op.code == OP_LIST) return refuse("IN takes only one element; join comparisons with OR");
  if (FindOperator(op.code) == nullptr) {
    return frame.Fail(PdxStatus::kConditionRefused,
                      "A condition cannot have operator " + std::to_string(op.code));
  }
  return std::ranges::all_of(
      op.operands, [&](int16_t operand) { return PdxCheckNode(frame, nodes, operand, level + 1); });
}

}  // namespace

bool PdxCheckCondition(PdxStatusFrame& frame, const ConditionNode* nodes) {
  return nodes == nullptr || PdxCheckNode(frame, nodes, 0, 1);
}

}  // namespace qx::paradox
