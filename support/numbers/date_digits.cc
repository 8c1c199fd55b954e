/*
 * Takes date-times apart into digit texts and puts them together again. The layout says whether a
 * date comes first, and the length of the text sets the precision of the time. For a double, the
 * time of day is counted in ticks, units of the last digit in the text, so that carrying and
 * wrapping are done on integers. Both writers of a date with a time check the length first and
 * then end in WriteDateTime, which relies on it.
 */
#include "support/numbers/date_digits.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "support/numbers/digits.h"

namespace qx {
namespace {

// Nine decimals after hhmmss. A day then has 86400 * 10^9 ticks, which is below 2^53 and so exact
// as a double.
constexpr size_t kMaxTimeDigits = 15;
// Counts the date as well, unlike kMaxTimeDigits.
constexpr size_t kMaxDaySecondsDigits = 32;

size_t DateLength(DigitLayout layout) { return layout == DigitLayout::kTimeOnly ? 0 : kDateDigits; }

bool IsDateTimeLength(size_t length, DigitLayout layout) {
  return length >= DateLength(layout) && length <= DateLength(layout) + kMaxTimeDigits;
}

bool IsDaySecondsLength(size_t length, DigitLayout layout) {
  return length >= DateLength(layout) && length <= kMaxDaySecondsDigits;
}

// How many units of the last digit make a second; 1 for a time that has no decimals.
int64_t TicksPerSecond(size_t time_digits) {
  int64_t ticks = 1;
  for (size_t i = kTimeDigits; i < time_digits; ++i) ticks *= 10;
  return ticks;
}

int32_t ReadSeconds(std::string_view time) {
  // The NUL characters of the padding read as zeros, since their low four bits are 0: 1230 becomes
  // 12:30:00, or 45000. Digits after the sixth are not copied.
  std::array<char, kTimeDigits> padded{};
  time.copy(padded.data(), padded.size());
  return SecondsOf(ReadTimeDigits({padded.data(), padded.size()}));
}

int64_t ReadTicks(std::string_view time) {
  int64_t ticks = ReadSeconds(time);
  // Shifts in one decimal at a time: 12000050 gives 43200, then 432005 and finally 4320050.
  for (size_t i = kTimeDigits; i < time.size(); ++i) ticks = ticks * 10 + DigitValue(time[i]);
  return ticks;
}

// Expects `decimals` in units of the last digit. When the day cannot be written, the time digits
// stay untouched.
NumResult WriteDateTime(DayNumber day, uint32_t seconds, int64_t decimals, std::span<char> digits,
                        DigitLayout layout) {
  if (layout == DigitLayout::kDateAndTime) {
    const NumResult result = NumDayNumberToDigits(day, digits.first<kDateDigits>());
    if (result != NumResult::kDone) return result;
  }
  const std::span<char> time = digits.subspan(DateLength(layout));
  // A text may end inside hhmmss, so the clock is written in full elsewhere and as much as fits is
  // copied: 12:34:56 in four digits is 1234. No places are then left for decimals.
  const size_t whole = std::min(time.size(), kTimeDigits);
  std::array<char, kTimeDigits> clock{};
  WriteTimeDigits(ClockTimeOf(seconds), clock);
  std::copy_n(clock.begin(), whole, time.begin());
  WriteDigits(decimals, time.subspan(whole));
  return NumResult::kDone;
}

}  // namespace

CivilDate ReadDateDigits(std::string_view digits) {
  return {.year = ReadDigits(FieldOf(digits, kYearField)),
          .month = ReadDigits(FieldOf(digits, kMonthField)),
          .day = ReadDigits(FieldOf(digits, kDayField))};
}

ClockTime ReadTimeDigits(std::string_view digits) {
  return {.hour = ReadDigits(FieldOf(digits, kHourField)),
          .minute = ReadDigits(FieldOf(digits, kMinuteField)),
          .second = ReadDigits(FieldOf(digits, kSecondField))};
}

void WriteDateDigits(const CivilDate& date, std::span<char, kDateDigits> digits) {
  WriteDigits(date.year, FieldOf(digits, kYearField));
  WriteDigits(date.month, FieldOf(digits, kMonthField));
  WriteDigits(date.day, FieldOf(digits, kDayField));
}

void WriteTimeDigits(const ClockTime& time, std::span<char, kTimeDigits> digits) {
  WriteDigits(time.hour, FieldOf(digits, kHourField));
  WriteDigits(time.minute, FieldOf(digits, kMinuteField));
  WriteDigits(time.second, FieldOf(digits, kSecondField));
}

void WriteTimeStamp(const CivilDate& date, const ClockTime& time, int hundredths,
                    std::span<char, kTimeStampDigits> digits) {
  WriteDateDigits(date, digits.first<kDateDigits>());
  WriteTimeDigits(time, digits.subspan<kDateDigits, kTimeDigits>());
  WriteDigits(hundredths, digits.subspan(kDateDigits + kTimeDigits));
}

Converted<DayNumber> NumDigitsToDayNumber(std::string_view digits) {
  if (digits.size() < kDateDigits) return {kNullDay, NumResult::kInvalid};
  const CivilDate date = ReadDateDigits(digits);
  // Tested before IsValidDate, so that eight zeros read as day 0 instead of failing.
  if (date.day == 0) return {0};
  if (!IsValidDate(date)) return {kNullDay, NumResult::kInvalid};
  return {static_cast<DayNumber>(DayNumberOf(date))};
}

NumResult NumDayNumberToDigits(DayNumber day, std::span<char, kDateDigits> digits) {
  if (day < kFirstDay || day > kLastDay) {
    std::ranges::fill(digits, '0');
    return day == kNullDay ? NumResult::kDone : NumResult::kOutOfRange;
  }
  WriteDateDigits(CivilDateOf(day), digits);
  return NumResult::kDone;
}

Converted<double> NumDigitsToDateTime(std::string_view digits, DigitLayout layout) {
  // Comes before the length test, which would refuse an empty text in the layout with a date.
  if (digits.empty()) return {0.0};
  if (!IsDateTimeLength(digits.size(), layout)) return {kNullDouble, NumResult::kInvalid};
  const Converted<DayNumber> day =
      layout == DigitLayout::kTimeOnly ? Converted<DayNumber>{} : NumDigitsToDayNumber(digits);
  if (!day.ok()) return {kNullDouble, day.result};

  const std::string_view time = digits.substr(DateLength(layout));
  const int64_t ticks_per_day = kSecondsPerDay * TicksPerSecond(time.size());
  // Wraps in whole ticks and leaves the day alone: 253000 is 91800 seconds, of which 5400 remain
  // on the same day.
  return {DateTimeOf(day.value, ReadTicks(time) % ticks_per_day, ticks_per_day)};
}

Converted<DaySeconds> NumDigitsToDaySeconds(std::string_view digits, DigitLayout layout) {
  if (digits.empty()) return {};
  if (!IsDaySecondsLength(digits.size(), layout)) return {{}, NumResult::kInvalid};
  const DayNumber day = layout == DigitLayout::kTimeOnly ? 0 : NumDigitsToDayNumber(digits).value;
  // Nothing wraps here: 250000 stays 90000 seconds.
  return {{.day = day, .seconds = ReadSeconds(digits.substr(DateLength(layout)))}};
}

NumResult NumDateTimeToDigits(double value, std::span<char> digits, DigitLayout layout) {
  if (!IsDateTimeLength(digits.size(), layout)) return NumResult::kInvalid;
  // Reached only for kTimeOnly, as the length test has turned down an empty text that needs a
  // date.
  if (digits.empty()) return NumResult::kDone;
  // NaN needs a test of its own, because it would pass the comparison with the limit. Both must
  // come before the cast to DayNumber, which is undefined for a number out of range.
  if (std::isnan(value) || std::fabs(value) >= kBeyondDateTimes) return NumResult::kOutOfRange;

  const int64_t ticks_per_second = TicksPerSecond(digits.size() - DateLength(layout));
  const int64_t ticks_per_day = kSecondsPerDay * ticks_per_second;
  // Floor and not truncation, so that the part since midnight is not negative: -1.25 is day -2 and
  // 64800 seconds.
  const double midnight = std::floor(value);
  auto day = static_cast<DayNumber>(midnight);
  int64_t ticks = std::llround((value - midnight) * static_cast<double>(ticks_per_day));
  // Rounding can reach a full day: 0.999999 in six digits is 86399.9 seconds, which rounds to
  // 86400. It has to turn into 000000 of the next day, or the text would say 240000.
  if (ticks == ticks_per_day) {
    ++day;
    ticks = 0;
  }
  const auto seconds = static_cast<uint32_t>(ticks / ticks_per_second);
  return WriteDateTime(day, seconds, ticks % ticks_per_second, digits, layout);
}

NumResult NumDaySecondsToDigits(DaySeconds value, std::span<char> digits, DigitLayout layout) {
  if (digits.empty()) return NumResult::kDone;
  if (!IsDaySecondsLength(digits.size(), layout)) return NumResult::kInvalid;
  // The seconds count as unsigned, so null ones show as 2147483648 seconds, modulo 100 hours.
  return WriteDateTime(value.day, static_cast<uint32_t>(value.seconds), 0, digits, layout);
}

}  // namespace qx
