#include "support/numbers/calendar.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qx {
namespace {

// The arithmetic lets years begin in March, which puts the leap day last, and counts them in eras
// of 400 years, after which the calendar repeats.
constexpr int kYearsPerEra = 400;
constexpr int kDaysPerEra = 146097;
constexpr int kDaysPerCentury = 36524;
constexpr int kDaysPerLeapCycle = 1461;
constexpr int kDaysPerYear = 365;
constexpr int kMonthsPerYear = 12;
constexpr int kFebruary = 2;
constexpr int kMarch = 3;
constexpr DayNumber kFirstEraStart = -693899;  // 0000-03-01

// From March on, every five months hold 153 days.
int DaysBeforeMonth(int months_since_march) { return (153 * months_since_march + 2) / 5; }
int MonthsBeforeDay(int days_since_march) { return (5 * days_since_march + 2) / 153; }

int DaysBeforeYear(int year_of_era) {
  return year_of_era * kDaysPerYear + year_of_era / 4 - year_of_era / 100;
}

int YearsBeforeDay(int day_of_era) {
  const int leap_days = day_of_era / (kDaysPerLeapCycle - 1) - day_of_era / kDaysPerCentury +
                        day_of_era / (kDaysPerEra - 1);
  return (day_of_era - leap_days) / kDaysPerYear;
}

int64_t FloorDivide(int64_t value, int64_t divisor) {
  return value / divisor - (value % divisor < 0 ? 1 : 0);
}

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
  static constexpr std::array kLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > kMonthsPerYear) return 0;
  const int leap_day = month == kFebruary && IsLeapYear(year) ? 1 : 0;
  return kLengths[static_cast<size_t>(month - 1)] + leap_day;
}

bool IsValidDate(const CivilDate& date) {
  return date.day >= 1 && date.day <= DaysInMonth(date.year, date.month);
}

bool IsValidTime(const ClockTime& time) {
  const auto below = [](int field, int limit) { return field >= 0 && field < limit; };
  return below(time.hour, 24) && below(time.minute, 60) && below(time.second, 60);
}

int64_t DayNumberOf(const CivilDate& date) {
  const int64_t year = int64_t{date.year} - (date.month < kMarch ? 1 : 0);
  const int64_t era = FloorDivide(year, kYearsPerEra);
  const int year_of_era = static_cast<int>(year - era * kYearsPerEra);
  const int months_since_march = (date.month + kMonthsPerYear - kMarch) % kMonthsPerYear;
  const int day_of_year = DaysBeforeMonth(months_since_march) + date.day - 1;
  return kFirstEraStart + era * kDaysPerEra + DaysBeforeYear(year_of_era) + day_of_year;
}

CivilDate CivilDateOf(int64_t day_number) {
  const int64_t days = day_number - kFirstEraStart;
  const int64_t era = FloorDivide(days, kDaysPerEra);
  const int day_of_era = static_cast<int>(days - era * kDaysPerEra);
  const int year_of_era = YearsBeforeDay(day_of_era);
  const int day_of_year = day_of_era - DaysBeforeYear(year_of_era);
  const int months_since_march = MonthsBeforeDay(day_of_year);
  const int month = (months_since_march + kMarch - 1) % kMonthsPerYear + 1;
  return {.year = static_cast<int>(era * kYearsPerEra) + year_of_era + (month < kMarch ? 1 : 0),
          .month = month,
          .day = day_of_year - DaysBeforeMonth(months_since_march) + 1};
}

int32_t SecondsOf(const ClockTime& time) {
  return time.hour * kSecondsPerHour + time.minute * kSecondsPerMinute + time.second;
}

ClockTime ClockTimeOf(uint32_t seconds) {
  return {.hour = static_cast<int>(seconds / kSecondsPerHour),
          .minute = static_cast<int>(seconds % kSecondsPerHour / kSecondsPerMinute),
          .second = static_cast<int>(seconds % kSecondsPerMinute)};
}

double DateTimeOf(DayNumber day, int64_t ticks, int64_t ticks_per_day) {
  if (ticks == 0) return day;
  const auto per_day = static_cast<double>(ticks_per_day);
  const double value = (day * per_day + static_cast<double>(ticks)) / per_day;
  const double first = day;
  return std::clamp(value, first, std::nextafter(first + 1, first));
}

}  // namespace qx
