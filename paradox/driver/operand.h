// The values that a condition works on, and how two of them are brought to one type.
#pragma once

#include <cstdint>
#include <string_view>

#include "quarrix/values.h"

namespace qx::paradox {

// How the evaluation of a node ends. After the first two it has a result.
enum class Outcome : uint8_t {
  kTrue,         // Also what any operator gives that is no test.
  kFalse,        // Also what an operator gives whose operands are of the wrong families.
  kNoValue,      // A null constant has left the node without a result.
  kBadValue,     // A division by zero, or a value that cannot be converted.
  kBadOperands,  // Types that the operator cannot combine.
  kUnreadable,   // A field cannot be read, and the frame says why.
};

constexpr bool IsError(Outcome outcome) { return outcome > Outcome::kNoValue; }

struct Operand {
  uint8_t family() const { return ValueFamily(type); }
  bool is_text() const { return family() == FAMILY_TEXT; }
  bool has_bytes() const { return is_text() || family() == FAMILY_BYTES; }

  uint8_t type = 0;        // 0 for an operand that is absent. Never PACKED_DECIMAL.
  bool is_blank = false;   // It is a blank column, and otherwise 0 or the empty text.
  bool has_native = true;  // False for bytes that are no text of the database's code page.
  double number = 0;       // A double holds every number and date exactly.
  std::string_view native;
  std::string_view stored;  // The bytes of a constant as the host gave them; otherwise empty.
};

// A number or a date of any type but PACKED_DECIMAL; 0 for other types.
double NumberOf(uint8_t type, const ValueData& value);

// Brings two numbers to the higher of their types. A date that meets a number or another type of
// date becomes a DOUBLE counted in days, as does the other. Texts and bytes stay as they are.
// Gives kTrue, an error, or kFalse for a pair that no operator holds for.
Outcome PdxCoerceOperands(Operand& left, Operand& right);

}  // namespace qx::paradox
