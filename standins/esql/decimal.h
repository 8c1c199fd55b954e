// Exact decimal numbers, which DECIMAL and MONEY columns keep as texts.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace qx::esql {

class DecimalNumber {
 public:
  // Reads an optional sign, digits with an optional point, and an optional exponent, with blanks
  // around them.
  static std::optional<DecimalNumber> Read(std::string_view text);

  // Rounded half away from zero to `scale` digits behind the point.
  DecimalNumber RoundedTo(int scale) const;
  // Rounded to at most `digits` significant digits.
  DecimalNumber RoundedToDigits(int digits) const;

  // The digits before the point, 0 for a number below 1.
  int whole_digits() const;
  // The digits behind the point that the number needs.
  int needed_scale() const { return exponent_ < 0 ? -exponent_ : 0; }

  // '-' if negative, then the digits with exactly `scale` behind an implied point.
  std::string Digits(int scale) const;
  // As a constant: "-12.50" for a scale of 2.
  std::string Text(int scale) const;

  std::strong_ordering operator<=>(const DecimalNumber& other) const;
  bool operator==(const DecimalNumber& other) const = default;

 private:
  DecimalNumber Rounded(int last_exponent) const;
  void Normalize();

  bool negative_ = false;
  std::string digits_;  // Without leading or trailing zeros; empty for zero.
  int exponent_ = 0;    // The value is digits_ * 10^exponent_.
};

// How the collation "decimal" orders texts: those that are no numbers first, by their bytes.
struct DecimalKey {
  explicit DecimalKey(std::string_view value) : number(DecimalNumber::Read(value)), text(value) {}
  std::weak_ordering operator<=>(const DecimalKey& other) const;

  std::optional<DecimalNumber> number;
  std::string_view text;
};

}  // namespace qx::esql
