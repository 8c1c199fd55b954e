#include "standins/esql/decimal.h"

#include <algorithm>

#include "platform/ascii.h"

namespace qx::esql {
namespace {

constexpr size_t kLongestExponent = 4;  // In digits.

std::string_view TakeDigits(std::string_view& text) {
  const size_t count = std::ranges::find_if_not(text, IsAsciiDigit) - text.begin();
  const std::string_view digits = text.substr(0, count);
  text.remove_prefix(count);
  return digits;
}

bool TakeSign(std::string_view& text) {
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  return negative;
}

// Adds one to a run of digits.
std::string Increment(std::string digits) {
  auto last = digits.rbegin();
  while (last != digits.rend() && *last == '9') *last++ = '0';
  if (last == digits.rend()) return "1" + digits;
  ++*last;
  return digits;
}

}  // namespace

std::optional<DecimalNumber> DecimalNumber::Read(std::string_view text) {
  text = Trim(text);
  DecimalNumber number;
  number.negative_ = TakeSign(text);
  const std::string_view whole = TakeDigits(text);
  std::string_view fraction;
  if (text.starts_with('.')) fraction = TakeDigits(text = text.substr(1));
  if (whole.empty() && fraction.empty()) return std::nullopt;
  int exponent = 0;
  if (text.starts_with('e') || text.starts_with('E')) {
    text.remove_prefix(1);
    const bool negative = TakeSign(text);
    const std::string_view digits = TakeDigits(text);
    if (digits.empty() || digits.size() > kLongestExponent) return std::nullopt;
    for (const char digit : digits) exponent = exponent * 10 + (digit - '0');
    if (negative) exponent = -exponent;
  }
  if (!text.empty()) return std::nullopt;
  number.digits_.append(whole).append(fraction);
  number.exponent_ = exponent - static_cast<int>(fraction.size());
  number.Normalize();
  return number;
}

void DecimalNumber::Normalize() {
  const size_t first = digits_.find_first_not_of('0');
  digits_.erase(0, first == std::string::npos ? digits_.size() : first);
  const size_t last = digits_.find_last_not_of('0');
  const size_t zeros = digits_.size() - (last == std::string::npos ? 0 : last + 1);
  digits_.resize(digits_.size() - zeros);
  exponent_ += static_cast<int>(zeros);
  if (digits_.empty()) *this = DecimalNumber();
}

DecimalNumber DecimalNumber::Rounded(int last_exponent) const {
  if (exponent_ >= last_exponent) return *this;
  const auto dropped = static_cast<size_t>(last_exponent - exponent_);
  DecimalNumber rounded = *this;
  rounded.exponent_ = last_exponent;
  if (dropped > digits_.size()) {
    rounded.digits_.clear();
  } else {
    rounded.digits_.resize(digits_.size() - dropped);
    if (digits_[digits_.size() - dropped] >= '5') rounded.digits_ = Increment(rounded.digits_);
  }
  rounded.Normalize();
  return rounded;
}

DecimalNumber DecimalNumber::RoundedTo(int scale) const { return Rounded(-scale); }

DecimalNumber DecimalNumber::RoundedToDigits(int digits) const {
  const int size = static_cast<int>(digits_.size());
  return size <= digits ? *this : Rounded(exponent_ + size - digits);
}

int DecimalNumber::whole_digits() const {
  return std::max(static_cast<int>(digits_.size()) + exponent_, 0);
}

std::string DecimalNumber::Digits(int scale) const {
  std::string digits = digits_;
  digits.append(static_cast<size_t>(std::max(exponent_ + scale, 0)), '0');
  const size_t least = std::max(scale, 1);
  if (digits.size() < least) digits.insert(0, least - digits.size(), '0');
  return negative_ ? "-" + digits : digits;
}

std::string DecimalNumber::Text(int scale) const {
  std::string text = Digits(scale);
  if (scale == 0) return text;
  const size_t point = text.size() - static_cast<size_t>(scale);
  if (point == 0 || text[point - 1] == '-') text.insert(point, "0");
  return text.insert(text.size() - static_cast<size_t>(scale), ".");
}

std::strong_ordering DecimalNumber::operator<=>(const DecimalNumber& other) const {
  if (negative_ != other.negative_) return other.negative_ <=> negative_;
  const auto magnitude = [](const DecimalNumber& number) {
    // Zero stands below every other magnitude.
    return number.digits_.empty() ? INT32_MIN
                                  : static_cast<int>(number.digits_.size()) + number.exponent_;
  };
  std::strong_ordering order = magnitude(*this) <=> magnitude(other);
  if (order == 0) order = digits_.compare(other.digits_) <=> 0;
  return negative_ ? 0 <=> order : order;
}

std::weak_ordering DecimalKey::operator<=>(const DecimalKey& other) const {
  if (number.has_value() != other.number.has_value())
    return number.has_value() <=> other.number.has_value();
  if (number) return *number <=> *other.number;
  return text <=> other.text;
}

}  // namespace qx::esql
