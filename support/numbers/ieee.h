// Conversions between singles, doubles and 32-bit integers that keep null values null.
#pragma once

#include <cstdint>

#include "support/numbers/result.h"

namespace qx {

// Exact. A NaN gives kNullDouble with kNull.
Converted<double> NumSingleToDouble(float value);

// Cuts the significand instead of rounding it. A NaN gives kNullSingle with kNull, a value too
// large an infinity with kOutOfRange, and one too small even for a denormal 0 with kUnderflow.
Converted<float> NumDoubleToSingle(double value);

// Exact. kNullLong gives kNullDouble with kNull.
Converted<double> NumLongToDouble(int32_t value);

// Truncates toward zero. A NaN gives kNullLong with kNull; a magnitude of 2^31 or more gives plus
// or minus 0x7FFFFFFF with kOutOfRange; a normal number below 1 gives 0 with kUnderflow.
Converted<int32_t> NumDoubleToLong(double value);

}  // namespace qx
