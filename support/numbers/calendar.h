// The proleptic Gregorian calendar and the time of day, as plain arithmetic.
#pragma once

#include <cstdint>

#include "support/numbers/result.h"

namespace qx {

// Days since 1899-12-30.
using DayNumber = int32_t;

inline constexpr DayNumber kNullDay = kNullLong;
inline constexpr DayNumber kFirstDay = -693959;  // 0000-01-01
inline constexpr DayNumber kLastDay = 2958465;   // 9999-12-31

inline constexpr int32_t kSecondsPerMinute = 60;
inline constexpr int32_t kSecondsPerHour = 3600;
inline constexpr int32_t kSecondsPerDay = 86400;

struct CivilDate {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;    // From 1

  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

struct ClockTime {
  int hour = 0;
  int minute = 0;
  int second = 0;

  friend bool operator==(const ClockTime&, const ClockTime&) = default;
};

bool IsLeapYear(int year);

// The length of a month, or 0 when `month` is none.
int DaysInMonth(int year, int month);

bool IsValidDate(const CivilDate& date);

// True from 00:00:00 to 23:59:59.
bool IsValidTime(const ClockTime& time);

// The day of a valid date. The result is wide so that no year overflows it.
int64_t DayNumberOf(const CivilDate& date);

// The date of any day within the range of a 32-bit count, or some way beyond it.
CivilDate CivilDateOf(int64_t day_number);

// The fields are added up as they are, whatever their range.
int32_t SecondsOf(const ClockTime& time);

// The hour is not reduced to a day: 90000 seconds are 25:00:00.
ClockTime ClockTimeOf(uint32_t seconds);

// The date-time value `ticks / ticks_per_day` into `day`, with 0 <= ticks < ticks_per_day. It is
// the nearest double for ticks of a millisecond or longer, and never rounds into the next day.
double DateTimeOf(DayNumber day, int64_t ticks, int64_t ticks_per_day);

}  // namespace qx
