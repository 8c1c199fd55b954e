/*
 * Splits the platform's local time into a date and a time of day and hands both to the calendar
 * routines, to get either a timestamp text or a date-time double.
 */
#include "support/numbers/now.h"

#include "support/numbers/calendar.h"

namespace qx {
namespace {

CivilDate DateOf(const platform::LocalTime& time) { return {time.year, time.month, time.day}; }
ClockTime ClockOf(const platform::LocalTime& time) { return {time.hour, time.minute, time.second}; }

}  // namespace

void WriteTimeStamp(const platform::LocalTime& time, std::span<char, kTimeStampDigits> digits) {
  WriteTimeStamp(DateOf(time), ClockOf(time), time.hundredths, digits);
}

double NumCurrentDateTime() {
  // One reading serves both date and time, so midnight cannot fall between them.
  const platform::LocalTime now = platform::CurrentLocalTime();
  const auto today = static_cast<DayNumber>(DayNumberOf(DateOf(now)));
  return DateTimeOf(today, SecondsOf(ClockOf(now)), kSecondsPerDay);
}

}  // namespace qx
