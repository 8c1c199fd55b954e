// The operators that a condition may have. docs/paradox-driver.md says what each does.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <span>

#include "paradox/driver/converter.h"
#include "paradox/driver/operand.h"

namespace qx::paradox {

// The operands that a node of a condition may name.
inline constexpr size_t kMaxOperands = 3;

// One use of an operator, whose operands all have values. It may change them.
struct Operation {
  std::array<Operand, kMaxOperands>& operands;
  Converter converter;    // The database's.
  std::span<char> space;  // The node's own, where a text that it gives can stay.
  Operand& result;        // A false BOOLEAN until the operator says otherwise.
};

struct Operator {
  int16_t code;
  Outcome (*apply)(const Operation& operation);
  size_t space = 0;       // The bytes that it needs in Operation::space.
  bool is_logic = false;  // It takes an operand without a value as true.
  // For a comparison: whether the order of its left operand to its right one makes it true.
  bool (*relation)(std::partial_ordering order) = nullptr;
};

// Null for an operator that is not supported.
const Operator* FindOperator(int16_t code);

}  // namespace qx::paradox
