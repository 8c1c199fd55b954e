// Dates and times, which are stored as the texts that statements give.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "support/numbers/calendar.h"

namespace qx::esql {

// A DATE is a count of days in which 1 is 1900-01-01 and 0 is 1899-12-31.
int32_t ServerDayOf(const CivilDate& date);
CivilDate CivilDateOfServerDay(int64_t day);

// The fields of a DATETIME or INTERVAL qualifier. FRACTION(n) is kSecond + n.
enum Field : int { kYear = 0, kMonth = 2, kDay = 4, kHour = 6, kMinute = 8, kSecond = 10 };
inline constexpr int kFractionDigits = 5;
inline constexpr int kLongestLeadingField = 9;  // An interval's first field, in digits.

struct Moment {
  // Orders moments.
  int64_t Ticks() const;

  // The fields from `first` to `last` of "yyyy-mm-dd hh:mm:ss.fffff".
  std::string Text(int first, int last) const;

  CivilDate date = {1899, 12, 30};
  ClockTime time;
  int fraction = 0;  // In kFractionDigits digits.
};

// A DATETIME or INTERVAL value by the fields of its qualifier.
struct TimeValue {
  bool negative = false;                 // Only an interval can be.
  int64_t fields[kSecond / 2 + 1] = {};  // YEAR to SECOND, each at its field / 2.
  int fraction = 0;                      // In kFractionDigits digits.
};

// Reads a value that has exactly the fields from `first` to `last`, in the server's form: a part of
// "yyyy-mm-dd hh:mm:ss.fffff", where the fraction may have fewer digits, or none behind its point.
// An interval may have a sign, and a first field of up to `leading_digits` digits that has no other
// bound.
std::optional<TimeValue> ReadTimeValue(std::string_view text, bool is_interval, int first, int last,
                                       int leading_digits);

// The fields from `first` to `last` in that form, each but an interval's first in its full width.
std::string TimeValueText(const TimeValue& value, bool is_interval, int first, int last);

// Reads a DATE in the server's default form, "mm/dd/yyyy", with blanks around it. The month and
// the day may have one digit, and a year of two digits is one of the 1900s.
std::optional<CivilDate> ReadDate(std::string_view text);
// The server's default form.
std::string DateText(const CivilDate& date);

// Reads a DATE, "hh:mm[:ss[.fffff]]", or "yyyy-mm-dd" with or without such a time. A point
// may have no digits behind it.
std::optional<Moment> ReadMoment(std::string_view text);

}  // namespace qx::esql
