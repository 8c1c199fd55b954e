// The small printf with which the driver builds its texts. The formats may come from the message
// file, so the arguments carry their types and no format can read what is not there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace qx::paradox {

// nullptr is a missing text, which prints as two double quotes.
using FormatArgument = std::variant<int32_t, double, std::string_view, std::nullptr_t>;

// Gives at most `capacity` bytes. The conversions are
//
//   %s  %.Ns            a text: at most 1000 bytes, or N
//   %d  %u  %ld         a signed or unsigned word, a signed dword; x is the same as d
//   %5d  %05d           the same, filled to a width with blanks or zeros
//   %lf  %.Nlf  %.Nle   a double, with 6 or N decimals
//
// "%%" is a percent sign. Any other conversion, and one whose argument is absent or of another
// type, prints nothing.
std::string PdxFormatText(size_t capacity, std::string_view format,
                          std::initializer_list<FormatArgument> arguments);

}  // namespace qx::paradox
