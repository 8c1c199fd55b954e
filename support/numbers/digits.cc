/*
 * Does the digit arithmetic beneath the number and date texts, for fixed fields, integers in a
 * base and doubles. A DecimalDigits is filled by Parse from the text of std::to_chars, and Round
 * can then shorten it.
 */
#include "support/numbers/digits.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/ascii.h"

namespace qx {
namespace {

constexpr int kInfinityExponent = 1000;

}  // namespace

int ReadDigits(std::string_view field) {
  int value = 0;
  for (const char c : field) value = value * 10 + DigitValue(c);
  return value;
}

void WriteDigits(int64_t value, std::span<char> field) {
  // Fills from the right, so digits that do not fit are lost at the front: 123 in two places is
  // 23. A negative value would give characters below '0'.
  for (auto digit = field.rbegin(); digit != field.rend(); ++digit) {
    *digit = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

IntegerDigits::IntegerDigits(uint32_t value, int base) {
  char* const first = digits_.data();
  char* const last = std::to_chars(first, first + digits_.size(), value, base).ptr;
  std::transform(first, last, first, [](char c) { return AsciiUpper(c); });
  size_ = static_cast<size_t>(last - first);
}

DecimalDigits::DecimalDigits(double value) {
  if (std::isinf(value)) {
    digits_[0] = '1';
    count_ = 1;
    exponent_ = kInfinityExponent;
    return;
  }
  if (!std::isnormal(value)) return;

  constexpr auto kScientific = std::chars_format::scientific;
  constexpr size_t kScientificTextSize = 32;  // Ample for a sign, 17 digits and the exponent.
  std::array<char, kScientificTextSize> text{};
  char* const first = text.data();
  char* const last = first + text.size();
  Parse({first, std::to_chars(first, last, std::fabs(value), kScientific).ptr});
  // The shortest form can take 17 digits, for which digits_ has one place to spare. Converting the
  // value again rounds just once, while cutting those 17 digits would round a second time.
  if (count_ > kMaxDigits) {
    Parse({first, std::to_chars(first, last, std::fabs(value), kScientific, kMaxDigits - 1).ptr});
  }
}

void DecimalDigits::Round(int kept) {
  if (kept >= count_) return;
  // Must be read while count_ still covers it. A negative `kept` finds '0' here and rounds nothing
  // up.
  const bool round_up = (*this)[kept] >= '5';
  count_ = std::max(kept, 0);
  if (!round_up) {
    DropTrailing('0');
    return;
  }
  // A carry turns nines into trailing zeros, so they go: 1996 cut to three digits is 199, then 1,
  // then 2.
  DropTrailing('9');
  if (count_ > 0) {
    ++digits_[static_cast<size_t>(count_ - 1)];
  } else {
    digits_[0] = '1';
    count_ = 1;
    ++exponent_;
  }
}

// Reads the form d.ddde+xx.
void DecimalDigits::Parse(std::string_view scientific) {
  const size_t letter = scientific.find('e');
  count_ = 0;
  for (const char c : scientific.substr(0, letter)) {
    if (c != '.') digits_[static_cast<size_t>(count_++)] = c;
  }
  DropTrailing('0');
  const int power = ReadDigits(scientific.substr(letter + 2));
  // One more than the written power, because the point stands before d1: 1.25e+02 is 0.125 times
  // ten to the power 3.
  exponent_ = (scientific[letter + 1] == '-' ? -power : power) + 1;
}

void DecimalDigits::DropTrailing(char digit) {
  while (count_ > 0 && (*this)[count_ - 1] == digit) --count_;
}

}  // namespace qx
