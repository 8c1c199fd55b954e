// The arguments of a macro keyword, and the cells that they name.

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "translator/base/address.h"
#include "translator/worksheet/ranges.h"

namespace qx::translator {

// In place of an argument's number: all that comes before the first blank.
inline constexpr int kLeadingWord = 0;

// The argument of that number, counted from 1, in half pitch and upper case. Arguments are
// separated by "," or ";", even inside quotes, and end at "}".
std::string XlMacroArgument(std::string_view arguments, int number);

// The first cell of the address, range or named range that such an argument gives. Of a reference
// into another file only the range counts.
std::optional<CellAddress> XlMacroRangeArgument(std::string_view arguments, int number,
                                                const NamedRanges& names);

}  // namespace qx::translator
