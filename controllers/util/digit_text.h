// The digit texts in which dates and times travel between DBCORE and a controller: YYYYMMDD, then
// hhmmss, then decimals of a second.
//
// A digit count says what such a text holds. From 8 up it counts the date's digits and the time's;
// -n stands for n time digits without a date.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "support/numbers/date_digits.h"

namespace qx::ctl {

inline constexpr int kDateCount = 8;   // The digit count of a date alone.
inline constexpr int kTimeCount = -6;  // That of a time alone, to the second.
inline constexpr int kDateTimeCount = kDateCount - kTimeCount;
inline constexpr int kMostTimeDigits = 15;
inline constexpr int kMostDigits = kDateCount + kMostTimeDigits;

// Looks at digits that lie elsewhere.
struct DigitText {
  const char* digits = nullptr;
  int count = 0;

  bool has_date() const { return count > 0; }
  std::string_view view() const { return {digits, static_cast<size_t>(std::abs(count))}; }

  // The count must not cut the date.
  std::string_view time() const { return view().substr(has_date() ? kDateDigits : 0); }
};

// Holds its digits.
struct Digits {
  std::array<char, kMostDigits> digits{};
  int count = 0;

  DigitText text() const { return {digits.data(), count}; }
  std::string_view view() const { return text().view(); }
};

// False for a count that cuts the date or asks for more than kMostTimeDigits.
constexpr bool IsDigitCount(int count) {
  return count <= 0 ? count >= -kMostTimeDigits : count >= kDateCount && count <= kMostDigits;
}

// Whether the time digit at `position`, from 0, runs to 6 and not to 10.
constexpr bool CountsSixths(size_t position) { return position == 2 || position == 4; }

constexpr int RadixOfTimeDigit(size_t position) { return CountsSixths(position) ? 6 : 10; }

// Days with 64 binary places: the fixed point in which date-times and digits are converted.
using FixedDays = __int128;
inline constexpr int kFixedDayPlaces = 64;

// Writes a day number with the fraction of its day, rounded to the second or to the last decimal,
// but never beyond 9999-12-31: its last moments are cut to the last digit. A count of 0 gives the
// date. A bad count gives kInvalid; a NaN or a day beyond the years 0 to 9999
// gives kOutOfRange.
Converted<Digits> CtlDateTimeToDigits(double value, int count);

// Writes a day and a time of day that is counted in units of the last digit: milliseconds for nine
// time digits. It fails as the one above does.
Converted<Digits> CtlConvertDigits(DayNumber day, uint32_t units, int count);

// The local date and time, to the hundredth of a second.
void CtlTimeStamp(std::span<char, kTimeStampDigits> digits);

}  // namespace qx::ctl
