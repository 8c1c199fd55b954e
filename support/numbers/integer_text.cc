/*
 * Writes an integer into a field: the form first selects the low bits and detects null, then the
 * sign, any zeros and the digits go in from left to right.
 */
#include <cstdlib>

#include "support/numbers/digits.h"
#include "support/numbers/number_text.h"

namespace qx {
namespace {

Converted<int64_t> ValueInForm(int64_t bits, IntegerForm form) {
  const auto nullable = [](int64_t value, int64_t null) {
    return Converted<int64_t>{value, value == null ? NumResult::kNull : NumResult::kDone};
  };
  switch (form) {
    case IntegerForm::kUnsigned16:
      // The cast keeps the low bits only, so -1 comes out as 65535.
      return {static_cast<uint16_t>(bits)};
    case IntegerForm::kSigned16:
      return nullable(static_cast<int16_t>(bits), kNullShort);
    case IntegerForm::kUnsigned32:
      return {static_cast<uint32_t>(bits)};
    case IntegerForm::kSigned32:
      break;
  }
  return nullable(static_cast<int32_t>(bits), kNullLong);
}

bool IsSigned(IntegerForm form) {
  return form == IntegerForm::kSigned16 || form == IntegerForm::kSigned32;
}

}  // namespace

NumText NumIntegerToText(int64_t value, NumFormat format) {
  FieldWriter field(format);
  const Converted<int64_t> number = ValueInForm(value, format.integer_form());
  if (!number.ok()) {
    if (format.zero_fill()) field.Repeat('0', field.room());
    return field.Finish(number.result);
  }

  if (number.value < 0) {
    field.Put('-');
  } else if (format.show_plus() && IsSigned(format.integer_form())) {
    field.Put('+');
  }
  // The magnitude is taken in 64 bits, where no 16-bit or 32-bit value can overflow.
  const IntegerDigits digits(static_cast<uint32_t>(std::abs(number.value)), format.base());
  // The room is measured after the sign is put, so the zeros stand between sign and digits: -42 in
  // a width of 6 becomes -00042.
  if (format.zero_fill()) field.Repeat('0', field.room() - static_cast<int>(digits.view().size()));
  field.Put(digits.view());
  return field.Finish();
}

}  // namespace qx
