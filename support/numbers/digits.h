// Digits of integers and doubles: what every reader and writer of numbers and dates is made of.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace qx {

// In a fixed-width digit field a character counts by its low four bits, digit or not.
constexpr int DigitValue(char c) { return c & 0x0F; }

// The number in a field of up to eight characters.
int ReadDigits(std::string_view field);

// Fills `field` with the lowest decimal digits of `value`, zeros in front, without a NUL.
void WriteDigits(int64_t value, std::span<char> field);

// The digits of an unsigned number in a base from 2 to 16: at least one, in upper case.
class IntegerDigits {
 public:
  explicit IntegerDigits(uint32_t value, int base = 10);

  std::string_view view() const { return {digits_.data(), size_}; }

 private:
  static constexpr size_t kMaxDigits = 32;  // Of the largest value in base 2.

  std::array<char, kMaxDigits> digits_{};
  size_t size_ = 0;
};

// The magnitude of a double as 0.d1d2... times ten to the power exponent().
class DecimalDigits {
 public:
  static constexpr int kMaxDigits = 16;

  // Takes the shortest digits that identify `value`, rounded to kMaxDigits. Zero and the denormals
  // have no digits and the exponent 1; infinity is 1E999. `value` must not be a NaN.
  explicit DecimalDigits(double value);

  // The number of digits up to the last one that is not zero.
  int count() const { return count_; }
  int exponent() const { return exponent_; }

  // The digit at `index`, 0 for d1. Every position before or after the digits holds '0'.
  char operator[](int index) const {
    return index >= 0 && index < count_ ? digits_[static_cast<size_t>(index)] : '0';
  }

  // Keeps the first `kept` digits, rounding halves away from zero. A carry out of d1 leaves the
  // single digit 1 and raises the exponent, also when `kept` is 0. Below 0 nothing is left.
  void Round(int kept);

 private:
  void Parse(std::string_view scientific);
  void DropTrailing(char digit);

  std::array<char, kMaxDigits + 1> digits_{};
  int count_ = 0;
  int exponent_ = 1;
};

}  // namespace qx
