// Packed decimals: 1 to 255 bytes of two digits each, the most significant first. The low half of
// the last byte is the sign, 0xD for negative and anything else for positive. The scale is not part
// of the value; the caller keeps it.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "support/numbers/field.h"
#include "support/numbers/format.h"
#include "support/numbers/result.h"

namespace qx {

// Packs digits with an optional sign in front and blanks around; any '.' among them is skipped.
// A blank text gives kNull, and another character or too many digits kInvalid, both with `packed`
// set to zero. A `packed` of a bad size gives kInvalid and stays untouched.
NumResult NumTextToBcd(std::string_view text, std::span<std::byte> packed);

// Writes a value whose scale is the precision of `format`, which must be of the fixed form.
// Another form, a bad size, a digit above 9 or a text too wide gives kInvalid.
NumText NumBcdToText(std::span<const std::byte> packed, NumFormat format);

}  // namespace qx
