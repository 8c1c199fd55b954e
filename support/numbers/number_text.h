// Doubles and integers as text. The output goes into SQL statements, so it follows no locale.
#pragma once

#include <cstdint>

#include "support/numbers/field.h"
#include "support/numbers/format.h"

namespace qx {

// Writes at most 16 significant digits. A NaN gives no digits and kNull; infinity is written as
// 1E999 with kOutOfRange; a text too wide for the format gives kInvalid.
NumText NumDoubleToText(double value, NumFormat format);

// Writes the low 16 or 32 bits of `value`, as the form says. In the signed forms the most negative
// number is null: it gives only the padding, with kNull. A text too wide gives kInvalid.
NumText NumIntegerToText(int64_t value, NumFormat format);

}  // namespace qx
