// Reading numbers from text. A text ends at a NUL or ';' and may have blanks and tabs around the
// number, but none inside it. An empty text gives kNull and any stray character kInvalid.
#pragma once

#include <cstdint>
#include <string_view>

#include "support/numbers/result.h"

namespace qx {

// Reads [sign] digits [. digits] [E [sign] digits], where every run of digits may be empty. The
// value is kNullDouble for kNull and kInvalid, an infinity for kOutOfRange, and +0 for kUnderflow,
// which takes in the denormals. The last bit may differ from that of strtod.
Converted<double> PxTextToDouble(std::string_view text);

// Digits only. The value is 0 for kNull and kInvalid, and the largest number for kOutOfRange.
Converted<uint32_t> PxTextToULong(std::string_view text);
Converted<uint16_t> PxTextToUShort(std::string_view text);

// Digits after an optional sign. The value is kNullShort for kNull and kInvalid, and plus or minus
// 32767 for kOutOfRange.
Converted<int16_t> PxTextToSigned(std::string_view text);

}  // namespace qx
