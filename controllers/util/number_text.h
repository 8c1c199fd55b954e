// Integers and packed decimals as text, and SQL Server's money as a double.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <type_traits>

#include "support/numbers/result.h"

namespace qx::ctl {

// The characters with which a database spells its numbers.
struct NumberCharacters {
  char minus = '-';
  char plus = '+';
  char point = '.';
  char exponent = 'E';

  // The same character for both signs says that there is no plus sign.
  bool has_plus() const { return plus != minus; }
};

enum class Padding {
  kNone,
  kBlanks,  // In front of the sign.
  kZeros,   // After the sign.
};

struct IntegerFormat {
  size_t width = 11;  // The most characters that the text may have.
  int base = 10;      // 2 to 16.
  Padding padding = Padding::kNone;
  bool shows_plus = false;
  NumberCharacters characters;
};

// Writes a value of up to 32 bits and a sign. No value gives kNull and only the padding; a text too
// wide gives kInvalid and the whole width of '*'.
Converted<std::string> IntegerText(std::optional<int64_t> value, const IntegerFormat& format);

// The same for any integer of 16 or 32 bits. The most negative value of a signed type is its null.
template <typename Integer>
Converted<std::string> CtlIntToText(Integer value, const IntegerFormat& format = {}) {
  static_assert(sizeof(Integer) <= sizeof(uint32_t));
  const bool is_null = std::is_signed_v<Integer> && value == std::numeric_limits<Integer>::min();
  return IntegerText(is_null ? std::nullopt : std::optional<int64_t>(value), format);
}

struct PackedFormat {
  size_t width = 0;
  size_t scale = 0;  // The digits after the point.
  bool right_justified = false;
  bool shows_plus = false;
  NumberCharacters characters;
};

// Writes a packed decimal, which ends at its first nibble above 9, without needless zeros: ".05",
// "-98765.4", "0". A whole number of more than nine digits ends in a point, so that a database does
// not take it for an integer. A bad format or value gives kInvalid, a text too wide kOutOfRange.
Converted<std::string> CtlPackedToText(std::span<const std::byte> packed,
                                       const PackedFormat& format);

// `money` counts ten-thousandths in 64 bits, the high half first and each half little-endian. The
// quotient is truncated, not rounded. The most negative value gives kNull.
Converted<double> CtlMoneyToDouble(std::span<const std::byte, 8> money);

}  // namespace qx::ctl
