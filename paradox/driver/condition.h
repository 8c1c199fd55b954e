// A query's condition, bound to its table: the columns are looked up and the constants converted
// once, so that judging a record needs neither a search nor memory.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory_resource>
#include <optional>
#include <span>
#include <vector>

#include "paradox/driver/converter.h"
#include "paradox/driver/open_table.h"
#include "paradox/driver/operators.h"
#include "paradox/driver/result_columns.h"
#include "quarrix/conditions.h"

namespace qx::paradox {

// Gives the column that a select item stands for, or nothing with the reason in the frame.
using ColumnFinder = std::function<std::optional<Column>(int16_t item)>;

class BoundCondition {
 public:
  explicit BoundCondition(std::pmr::memory_resource* memory) : nodes_(memory) {}

  // Replaces what was bound. `tree` is null for no condition. Nothing of it is kept.
  bool Bind(PdxStatusFrame& frame, const ConditionNode* tree, Converter converter,
            const ColumnFinder& find_column);

  Converter converter() const { return converter_; }

  // Whether the table's current record passes. After an error it does not, and the frame says why.
  bool PdxEvaluateCondition(PdxStatusFrame& frame, const PdxOpenTable& table);

 private:
  static constexpr int kAbsent = -1;

  // A number field compared with a constant of the type in which the field is delivered. The
  // stored forms order as unsigned bytes as the values do, so the bytes decide, unless the field is
  // blank or holds no finite number; then the values are compared as for any other node.
  struct StoredTest {
    int field = 0;
    uint64_t constant = 0;  // Its stored bytes, read as one big-endian number.
    uint8_t type = 0;
    bool field_is_left = true;
  };

  struct Node {
    std::pmr::vector<char> space;  // For a constant's texts, a memo, or an operator's result.
    int16_t kind;                  // NODE_*

    const Operator* op = nullptr;
    std::array<int, kMaxOperands> operands = {kAbsent, kAbsent, kAbsent};  // Places in `nodes_`.
    std::array<Operand, kMaxOperands> values = {};  // Of the operands, for the record in hand.

    Column column = {};

    Operand constant = {};
    Outcome constant_outcome = Outcome::kTrue;

    std::optional<StoredTest> stored_test;
  };

  bool BindNode(PdxStatusFrame& frame, const ConditionNode* tree, int16_t index,
                const ColumnFinder& find_column);
  Outcome BindConstant(HostMemory memory, const ConditionNode& constant, Node& node) const;
  std::optional<StoredTest> BindStoredTest(const Node& comparison) const;

  Outcome PdxEvaluateNode(PdxStatusFrame& frame, const PdxOpenTable& table, Node& node,
                          Operand& result);
  Outcome PdxGetOperand(PdxStatusFrame& frame, const PdxOpenTable& table, Node& leaf,
                        Operand& result) const;

  std::pmr::vector<Node> nodes_;  // The root comes first.
  Converter converter_;
};

}  // namespace qx::paradox
