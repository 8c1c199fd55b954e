/*
 * Reads and writes dates, times and intervals as text. ReadTimeValue and TimeValueText follow a
 * qualifier, from a first to a last field, and are strict about what lies between. ReadMoment
 * accepts several forms of a date or time and gives a point in time that can be compared through
 * Ticks or cut to a range of fields through Text. Fields are even numbers up to kSecond, so
 * halving one gives its index; each number above kSecond adds one digit of fraction.
 */
#include "standins/esql/moment.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "platform/ascii.h"
#include "support/numbers/digits.h"

namespace qx::esql {
namespace {

// One tick is a unit of the fifth digit of the fraction.
constexpr int64_t kTicksPerSecond = 100'000;
constexpr size_t kLongestField = 4;

// Takes a number from the front of `text`, and then `separator` if there is one.
bool Take(std::string_view& text, int& number, char separator = '\0') {
  // The limit of four digits keeps the number within an int. After a failure `text` may have lost
  // its digits already, so callers give up at once.
  const size_t count = std::ranges::find_if_not(text, IsAsciiDigit) - text.begin();
  if (count == 0 || count > kLongestField) return false;
  number = ReadDigits(text.substr(0, count));
  text.remove_prefix(count);
  if (separator == '\0') return true;
  if (!text.starts_with(separator)) return false;
  text.remove_prefix(1);
  return true;
}

bool ReadTime(std::string_view text, Moment& moment) {
  if (!Take(text, moment.time.hour, ':') || !Take(text, moment.time.minute)) return false;
  // The assignment inside the call drops the colon before the seconds are read.
  if (text.starts_with(':') && !Take(text = text.substr(1), moment.time.second)) return false;
  if (text.empty()) return true;
  std::string digits(text.substr(1));
  if (text.front() != '.' || !std::ranges::all_of(digits, IsAsciiDigit)) return false;
  // Pads or cuts to five digits, so that '.5' becomes 50000 ticks and '.1234567' becomes 12345.
  digits.resize(kFractionDigits, '0');
  moment.fraction = ReadDigits(digits);
  return true;
}

bool ReadFields(std::string_view text, Moment& moment) {
  CivilDate& date = moment.date;
  // The separators choose the form: a slash means month/day/year, no hyphen means a time alone,
  // which keeps the date that a Moment starts with, and the rest is year-month-day with an
  // optional time.
  if (text.find('/') != std::string_view::npos) {
    const std::optional<CivilDate> read = ReadDate(text);
    if (read) date = *read;
    return read.has_value();
  }
  if (text.find('-') == std::string_view::npos) return ReadTime(text, moment);
  return Take(text, date.year, '-') && Take(text, date.month, '-') && Take(text, date.day) &&
         (text.empty() || ReadTime(Trim(text), moment));
}

// Where a field ends in the full text.
size_t EndOf(int field) {
  constexpr size_t kEndOfSeconds = 19;
  // The year takes 4 characters, and each later field adds a separator and two digits: the day
  // ends at 10 and the seconds at 19. Two digits of fraction end at 19 + 1 + 2 = 22.
  return field > kSecond ? kEndOfSeconds + 1 + field - kSecond : kLongestField + field / 2 * 3;
}

size_t StartOf(int field) {
  if (field == kYear) return 0;
  // A range that begins in the fraction starts at the point itself.
  return field > kSecond ? EndOf(kSecond) : EndOf(field) - 2;
}

char SeparatorBefore(int field) {
  switch (field) {
    case kMonth:
    case kDay:
      return '-';
    case kHour:
      return ' ';
    default:
      return ':';
  }
}

// The largest value of a field that is not an interval's first.
int64_t LargestOf(int field, bool is_interval) {
  switch (field) {
    case kYear:
      return 9999;
    case kMonth:
      // Twelve months in an interval would be another year.
      return is_interval ? 11 : 12;
    case kDay:
      return 31;
    case kHour:
      return 23;
    default:
      return 59;
  }
}

bool TakeField(std::string_view& text, size_t longest, int64_t& number) {
  const size_t count = std::ranges::find_if_not(text, IsAsciiDigit) - text.begin();
  if (count == 0 || count > longest) return false;
  number = 0;
  // Unlike Take, this fills 64 bits, for the long first field of an interval; `longest` must stay
  // small enough for that.
  for (const char digit : text.substr(0, count)) number = number * 10 + (digit - '0');
  text.remove_prefix(count);
  return true;
}

bool TakeFraction(std::string_view& text, int digits, int& fraction) {
  if (!text.starts_with('.')) return true;
  text.remove_prefix(1);
  const size_t count = std::ranges::find_if_not(text, IsAsciiDigit) - text.begin();
  // More digits than the qualifier has are refused, not cut. Fewer are padded: '.25' gives 25000.
  if (std::cmp_greater(count, digits)) return false;
  std::string padded(text.substr(0, count));
  padded.resize(kFractionDigits, '0');
  fraction = ReadDigits(padded);
  text.remove_prefix(count);
  return true;
}

bool IsValidDay(const TimeValue& value, int first) {
  const int64_t day = value.fields[kDay / 2];
  // A year that is not given counts as 2000, a leap year, so that February 29 passes; a month that
  // is not given counts as January with its 31 days.
  const int year = first == kYear ? static_cast<int>(value.fields[kYear / 2]) : 2000;
  const int month = first <= kMonth ? static_cast<int>(value.fields[kMonth / 2]) : 1;
  return day >= 1 && day <= DaysInMonth(year, month);
}

}  // namespace

std::optional<TimeValue> ReadTimeValue(std::string_view text, bool is_interval, int first, int last,
                                       int leading_digits) {
  text = Trim(text);
  TimeValue value;
  if (is_interval && text.starts_with('-')) {
    value.negative = true;
    text.remove_prefix(1);
  }
  // Goes from field to field in steps of two and stops at the seconds; the fraction is taken after
  // the loop.
  for (int field = first; field <= std::min(last, int{kSecond}); field += 2) {
    if (field != first && !text.starts_with(SeparatorBefore(field))) return std::nullopt;
    if (field != first) text.remove_prefix(1);
    const bool is_leading = field == first && is_interval;
    const size_t longest =
        is_leading ? static_cast<size_t>(leading_digits) : (field == kYear ? 4 : 2);
    int64_t& number = value.fields[field / 2];
    if (!TakeField(text, longest, number)) return std::nullopt;
    // The first field of an interval is limited by its digits alone, so 100:30 is good for three
    // digits of hours.
    if (!is_leading && number > LargestOf(field, is_interval)) return std::nullopt;
    if (!is_interval && (field == kYear || field == kMonth) && number == 0) return std::nullopt;
    // The year and month are read before the day, so they are there for this check.
    if (!is_interval && field == kDay && !IsValidDay(value, first)) return std::nullopt;
  }
  // A qualifier that ends at the seconds or before allows no digits of fraction, and anything left
  // over makes the text invalid.
  if (!TakeFraction(text, std::max(last - kSecond, 0), value.fraction) || !text.empty()) {
    return std::nullopt;
  }
  return value;
}

std::string TimeValueText(const TimeValue& value, bool is_interval, int first, int last) {
  std::string text = value.negative ? "-" : "";
  std::array<char, kLongestLeadingField + 2> digits = {};
  for (int field = first; field <= std::min(last, int{kSecond}); field += 2) {
    if (field != first) text += SeparatorBefore(field);
    // The first field of an interval is not padded, the others are: 5 hours and 7 minutes give
    // 5:07.
    const int width = field == first && is_interval ? 1 : (field == kYear ? 4 : 2);
    std::snprintf(digits.data(), digits.size(), "%0*lld", width,
                  static_cast<long long>(value.fields[field / 2]));
    text += digits.data();
  }
  if (last > kSecond) {
    std::snprintf(digits.data(), digits.size(), "%05d", value.fraction);
    // Keeps the leading digits without rounding: 25000 with two digits gives .25.
    text.append(".").append(digits.data(), static_cast<size_t>(last - kSecond));
  }
  return text;
}

namespace {

// The day that the server counts as 0, in the calendar's count.
constexpr int64_t kServerDayZero = 1;  // 1899-12-31

}  // namespace

std::optional<CivilDate> ReadDate(std::string_view text) {
  constexpr int kTwoDigitCentury = 1900;
  text = Trim(text);
  CivilDate date;
  // Counts the digits after the last slash, since the number alone cannot tell 99 from 0099.
  // Without a slash, npos + 1 wraps to 0 and the first Take fails.
  const size_t year_digits = text.size() - std::min(text.rfind('/') + 1, text.size());
  if (!Take(text, date.month, '/') || !Take(text, date.day, '/') || !Take(text, date.year) ||
      !text.empty() || date.month > 99 || date.day > 99 || (year_digits != 2 && year_digits != 4)) {
    return std::nullopt;
  }
  // Two digits mean the 1900s, so 05 is 1905, while 0099 stays the year 99.
  if (year_digits == 2) date.year += kTwoDigitCentury;
  // The server's dates begin with the year 1.
  if (date.year < 1 || !IsValidDate(date)) return std::nullopt;
  return date;
}

std::string DateText(const CivilDate& date) {
  std::array<char, 16> text = {};
  // Four digits of year let ReadDate read the text back without adding a century.
  std::snprintf(text.data(), text.size(), "%02d/%02d/%04d", date.month, date.day, date.year);
  return text.data();
}

// January 1, 1900 is day 1, and earlier dates than day 0 are negative.
int32_t ServerDayOf(const CivilDate& date) {
  return static_cast<int32_t>(DayNumberOf(date) - kServerDayZero);
}

CivilDate CivilDateOfServerDay(int64_t day) { return CivilDateOf(day + kServerDayZero); }

int64_t Moment::Ticks() const {
  return (DayNumberOf(date) * kSecondsPerDay + SecondsOf(time)) * kTicksPerSecond + fraction;
}

std::string Moment::Text(int first, int last) const {
  std::array<char, 96> full = {};
  std::snprintf(full.data(), full.size(), "%04d-%02d-%02d %02d:%02d:%02d.%05d", date.year,
                date.month, date.day, time.hour, time.minute, time.second, fraction);
  // The end is cut off first, as both offsets count from the start of the full text. From hour to
  // minute that is characters 11 to 16, such as 10:30.
  return std::string(std::string_view(full.data(), EndOf(last)).substr(StartOf(first)));
}

std::optional<Moment> ReadMoment(std::string_view text) {
  Moment moment;
  // ReadFields mostly checks the form; the ranges of date and time are checked here.
  if (!ReadFields(text, moment) || !IsValidDate(moment.date) || !IsValidTime(moment.time)) {
    return std::nullopt;
  }
  return moment;
}

}  // namespace qx::esql
