/*
 * Settles which type two operands share before an operator works on them. Pairs with a text are
 * decided first, then pairs with a date, and the rest are ranked as numbers. A number of the lower
 * rank goes from its double into a ValueData, through PxConvertValue, and back by NumberOf. Both
 * operands are changed in place, so a caller that needs the original must copy it.
 */
#include "paradox/driver/operand.h"

#include <algorithm>
#include <iterator>

#include "support/numbers/calendar.h"
#include "support/numbers/convert_value.h"

namespace qx::paradox {
namespace {

// The position in this array is the rank, so the order matters. A type that is not listed cannot
// be combined as a number.
constexpr uint8_t kRisingTypes[] = {BOOLEAN,      SHORT_INTEGER, USHORT_INTEGER,
                                    LONG_INTEGER, FLOAT,         DOUBLE};

// For the types that have a higher one.
ValueData DataOf(const Operand& operand) {
  ValueData data = {};
  if (operand.type == FLOAT) {
    data.single = static_cast<float>(operand.number);
  } else if (operand.type == LONG_INTEGER) {
    data.long_integer = static_cast<int32_t>(operand.number);
  } else {
    // The step through int32_t keeps negative numbers defined: -1 becomes 65535, which has the
    // bits of a short -1.
    data.ushort_integer = static_cast<uint16_t>(static_cast<int32_t>(operand.number));
  }
  return data;
}

Outcome Raise(Operand& operand, uint8_t type) {
  ValueData data = DataOf(operand);
  if (PxConvertValue(operand.type, type, data) != NumResult::kDone) return Outcome::kBadValue;
  operand = {.type = type, .number = NumberOf(type, data)};
  return Outcome::kTrue;
}

Outcome CoerceNumbers(Operand& left, Operand& right) {
  const uint8_t* left_rank = std::ranges::find(kRisingTypes, left.type);
  const uint8_t* right_rank = std::ranges::find(kRisingTypes, right.type);
  // The end pointer is the greatest, so this catches an unlisted type on either side.
  if (std::max(left_rank, right_rank) == std::end(kRisingTypes)) return Outcome::kBadOperands;
  if (left_rank == right_rank) return Outcome::kTrue;

  Operand& lower = left_rank < right_rank ? left : right;
  const uint8_t common = *std::max(left_rank, right_rank);
  // Two BOOLEANs have already passed above as equals.
  if (lower.type == BOOLEAN && common != DOUBLE) return Outcome::kBadOperands;
  return Raise(lower, common);
}

Outcome CoerceToDays(Operand& left, Operand& right) {
  for (Operand* operand : {&left, &right}) {
    if (operand->family() != FAMILY_DATE && operand->family() != FAMILY_NUMBER) {
      return Outcome::kFalse;
    }
    // Seconds become a fraction of a day, so 43200 gives 0.5.
    if (operand->type == BPSECONDS) operand->number /= kSecondsPerDay;
    operand->type = DOUBLE;
  }
  return Outcome::kTrue;
}

}  // namespace

double NumberOf(uint8_t type, const ValueData& value) {
  switch (type) {
    case DOUBLE:
    case BPDATETIME:
    case BPDATE:
    case BPTIME:
      return value.real;
    case FLOAT:
      return value.single;
    case LONG_INTEGER:
    case BPDAYS:
    case BPSECONDS:
      return value.long_integer;
    case BOOLEAN:
      return value.boolean != 0 ? 1 : 0;
    case SHORT_INTEGER:
      return value.short_integer;
    case USHORT_INTEGER:
      return value.ushort_integer;
    default:
      return 0;
  }
}

Outcome PdxCoerceOperands(Operand& left, Operand& right) {
  if (left.is_text() || right.is_text()) {
    return left.has_bytes() && right.has_bytes() ? Outcome::kTrue : Outcome::kFalse;
  }
  if (left.family() == FAMILY_DATE || right.family() == FAMILY_DATE) {
    return CoerceToDays(left, right);
  }
  return CoerceNumbers(left, right);
}

}  // namespace qx::paradox
