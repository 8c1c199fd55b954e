#include "support/numbers/px_numbers.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "platform/ascii.h"
#include "support/numbers/digits.h"

namespace qx {
namespace {

std::string_view NumberIn(std::string_view text) {
  // The explicit length keeps the NUL in the set; a plain literal would end before it.
  constexpr std::string_view kTerminators(";\0", 2);
  return Trim(text.substr(0, text.find_first_of(kTerminators)), " \t");
}

// Removes a leading sign and tells whether it was a minus.
bool TakeSign(std::string_view& text) {
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  return negative;
}

// The running value is capped at one above the limit, so it cannot wrap however long the text is,
// and stray characters are still found after an overflow. With a limit of 32767, 99999 reaches
// 9999, then the cap 32768, and returns 32767 with kOutOfRange. An empty text gives 0 with kDone,
// so callers that need a null test for it first.
Converted<uint32_t> ReadSaturated(std::string_view digits, uint32_t largest) {
  uint64_t value = 0;
  for (const char c : digits) {
    if (!IsAsciiDigit(c)) return {0, NumResult::kInvalid};
    value = std::min(value * 10 + static_cast<uint64_t>(DigitValue(c)), uint64_t{largest} + 1);
  }
  if (value > largest) return {largest, NumResult::kOutOfRange};
  return {static_cast<uint32_t>(value)};
}

template <typename Unsigned>
Converted<Unsigned> ReadUnsigned(std::string_view text) {
  text = NumberIn(text);
  if (text.empty()) return {0, NumResult::kNull};
  const auto [value, result] = ReadSaturated(text, std::numeric_limits<Unsigned>::max());
  return {static_cast<Unsigned>(value), result};
}

// mantissa * 10^power
struct Decimal {
  uint64_t mantissa = 0;
  int power = 0;
};

// The text 1.25 gives mantissa 125 and power -2. Once the mantissa is full, further digits are
// checked but not stored: before the point each raises the power by one, after it the two changes
// cancel out. An empty text gives 0.
std::optional<Decimal> ReadMantissa(std::string_view text) {
  constexpr uint64_t kFull = uint64_t{25} << 56;  // One more digit could overflow.
  Decimal number;
  bool after_point = false;
  for (const char c : text) {
    if (c == '.' && !after_point) {
      after_point = true;
      continue;
    }
    if (!IsAsciiDigit(c)) return std::nullopt;
    if (after_point) --number.power;
    if (number.mantissa < kFull) {
      number.mantissa = number.mantissa * 10 + static_cast<uint64_t>(DigitValue(c));
    } else {
      ++number.power;
    }
  }
  return number;
}

// The exponent adds to the power from the mantissa, so 1.25E3 becomes 125 with power 1. An
// exponent above 400 counts as 400, and an E without digits adds 0.
std::optional<Decimal> ReadDecimal(std::string_view text) {
  constexpr uint32_t kLargestExponent = 400;
  const size_t letter = text.find_first_of("Ee");
  std::optional<Decimal> number = ReadMantissa(text.substr(0, letter));
  if (!number || letter == std::string_view::npos) return number;

  text.remove_prefix(letter + 1);
  const int sign = TakeSign(text) ? -1 : 1;
  const Converted<uint32_t> exponent = ReadSaturated(text, kLargestExponent);
  if (exponent.result == NumResult::kInvalid) return std::nullopt;
  number->power += sign * static_cast<int>(exponent.value);
  return number;
}

// significand * 2^exponent, with some bits more than a double has. Scaling rounds at every step,
// and stored values depend on exactly how, so this cannot be left to the standard library.
class WideFloat {
 public:
  explicit WideFloat(uint64_t value) : exponent_(BitWidth(value) - kWorkingBits) {
    significand_ = exponent_ >= 0 ? value >> exponent_ : value << -exponent_;
  }

  // Full steps come first and the rest last: a power of 14 is scaled by 6, 6 and 2. Each step
  // rounds, so another grouping could change the last bit.
  void ScaleByPowerOfTen(int power) {
    for (int left = std::abs(power); left > 0; left -= kLargestStep) {
      const Factor factor = FactorOf(std::min(left, kLargestStep));
      if (power > 0) {
        MultiplyBy(factor);
      } else {
        DivideBy(factor);
      }
    }
  }

  // The significand has 61 to 64 bits, so 8 to 11 are dropped, with halves rounded up. The
  // magnitude is measured after rounding because a carry can add a bit.
  Converted<double> ToDouble() const {
    using Double = std::numeric_limits<double>;
    const int dropped = BitWidth(significand_) - Double::digits;
    const uint64_t rounded = ((significand_ >> (dropped - 1)) + 1) >> 1;
    const int exponent = exponent_ + dropped;
    const int magnitude = BitWidth(rounded) + exponent;
    if (magnitude > Double::max_exponent) return {Double::infinity(), NumResult::kOutOfRange};
    // The smallest normal double, 2^-1022, has magnitude -1021, which equals min_exponent;
    // anything smaller becomes 0.
    if (magnitude < Double::min_exponent) return {0.0, NumResult::kUnderflow};
    return {std::ldexp(static_cast<double>(rounded), exponent)};
  }

 private:
  static constexpr int kWorkingBits = 61;
  static constexpr int kFactorBits = 16;
  static constexpr int kLargestStep = 6;  // 5^6 is the last power of five that fits a factor.

  // A power of ten as value * 2^exponent, with the top bit of the 16-bit value set.
  struct Factor {
    uint64_t value;
    int exponent;
  };

  static int BitWidth(uint64_t value) { return static_cast<int>(std::bit_width(value)); }

  // Ten to a power is the same power of five times that of two, so only the fives need bits. For
  // 100, 25 shifts by 11 to 51200 with exponent -9, and 51200 / 512 is 100.
  static Factor FactorOf(int power) {
    uint64_t fives = 1;
    for (int i = 0; i < power; ++i) fives *= 5;
    const int shift = kFactorBits - BitWidth(fives);
    return {fives << shift, power - shift};
  }

  // The full product would not fit 64 bits, so the low 16 bits are multiplied apart and only their
  // rounded carry is added. The result is the product without its low 16 bits, which the exponent
  // makes up for.
  void MultiplyBy(const Factor& factor) {
    constexpr uint64_t kHalf = uint64_t{1} << (kFactorBits - 1);
    const uint64_t low = static_cast<uint16_t>(significand_) * factor.value;
    significand_ = (significand_ >> kFactorBits) * factor.value + ((low + kHalf) >> kFactorBits);
    exponent_ += factor.exponent + kFactorBits;
    if (BitWidth(significand_) < kWorkingBits) {
      significand_ <<= 1;
      --exponent_;
    }
  }

  void DivideBy(const Factor& factor) {
    // The quotient is moved up by 16 bits below, which fits only while the top 16 bits are less
    // than the factor. Otherwise the significand is halved first.
    const bool quotient_overflows = significand_ >> (64 - kFactorBits) >= factor.value;
    if (quotient_overflows) {
      significand_ >>= 1;
      ++exponent_;
    }
    // This is long division in two parts: the remainder, moved up by 16 bits, yields the next 16
    // bits of the quotient, rounded to nearest.
    const uint64_t remainder = (significand_ % factor.value) << kFactorBits;
    significand_ = ((significand_ / factor.value) << kFactorBits) +
                   (remainder + factor.value / 2) / factor.value;
    exponent_ -= factor.exponent + kFactorBits;
  }

  uint64_t significand_ = 0;
  int exponent_;
};

}  // namespace

Converted<double> PxTextToDouble(std::string_view text) {
  text = NumberIn(text);
  if (text.empty()) return {kNullDouble, NumResult::kNull};
  // An exponent alone would otherwise read as 0, because ReadMantissa accepts an empty text.
  if (AsciiUpper(text.front()) == 'E') return {kNullDouble, NumResult::kInvalid};

  const bool negative = TakeSign(text);
  const std::optional<Decimal> number = ReadDecimal(text);
  if (!number) return {kNullDouble, NumResult::kInvalid};
  // Zero must leave before WideFloat, which needs a set bit; -0 therefore gives +0.
  if (number->mantissa == 0) return {0.0};

  WideFloat magnitude(number->mantissa);
  magnitude.ScaleByPowerOfTen(number->power);
  Converted<double> converted = magnitude.ToDouble();
  if (negative && converted.result != NumResult::kUnderflow) converted.value = -converted.value;
  return converted;
}

Converted<uint32_t> PxTextToULong(std::string_view text) { return ReadUnsigned<uint32_t>(text); }

Converted<uint16_t> PxTextToUShort(std::string_view text) { return ReadUnsigned<uint16_t>(text); }

// Both signs share the limit 32767, so no number read here can equal the null marker: -40000 gives
// -32767 with kOutOfRange. A sign alone reads as 0.
Converted<int16_t> PxTextToSigned(std::string_view text) {
  text = NumberIn(text);
  if (text.empty()) return {kNullShort, NumResult::kNull};
  const int sign = TakeSign(text) ? -1 : 1;
  const auto [magnitude, result] = ReadSaturated(text, std::numeric_limits<int16_t>::max());
  if (result == NumResult::kInvalid) return {kNullShort, result};
  return {static_cast<int16_t>(sign * static_cast<int>(magnitude)), result};
}

}  // namespace qx
