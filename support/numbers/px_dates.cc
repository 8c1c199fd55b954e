/*
 * Converts between fixed-width digit texts and date-times, which are doubles that count days and
 * hold the time of day as a fraction. The readers check the length and the fields before they
 * combine day and time. The writers test for null and range and blank the whole text on failure,
 * so no partial result stays behind.
 */
#include "support/numbers/px_dates.h"

#include <algorithm>
#include <cmath>

#include "support/numbers/digits.h"

namespace qx {
namespace {

constexpr int kHundredthsPerSecond = 100;
constexpr int64_t kHundredthsPerDay = int64_t{kSecondsPerDay} * kHundredthsPerSecond;

// A date-time is taken apart as a fixed-point number of days.
constexpr int kFractionBits = 32;
constexpr int kSecondFractionBits = 16;
// A day has 2^32 units here and 8640000 hundredths, about 497.1 units each, so 248 is just under
// half a hundredth.
constexpr int64_t kNearlyHalfAHundredth = 248;

constexpr Converted<double> kRefused = {kNullDouble, NumResult::kInvalid};

// Seconds and hundredths merge into one count, at most 8639999, which fits an int32_t. The digits
// 12000000 give 4320000 of 8640000, half a day.
Converted<double> AddTimeToDay(DayNumber day, std::string_view time) {
  if (time.size() < kPxTimeDigits) return kRefused;
  const Converted<int32_t> seconds = PxDigitsToSeconds(time);
  const int hundredths = ReadDigits(time.substr(kTimeDigits, kPxTimeDigits - kTimeDigits));
  if (!seconds.ok() || hundredths >= kHundredthsPerSecond) return kRefused;
  return {DateTimeOf(day, seconds.value * kHundredthsPerSecond + hundredths, kHundredthsPerDay)};
}

NumResult Blank(std::span<char> text, NumResult result) {
  std::ranges::fill(text, ' ');
  return result;
}

}  // namespace

Converted<double> PxDigitsToDate(std::string_view digits) {
  const Converted<DayNumber> day = NumDigitsToDayNumber(digits);
  return day.ok() ? Converted<double>{static_cast<double>(day.value)} : kRefused;
}

Converted<double> PdxParseDateTimeText(std::string_view digits) {
  const Converted<DayNumber> day = NumDigitsToDayNumber(digits);
  return day.ok() ? AddTimeToDay(day.value, digits.substr(kDateDigits)) : kRefused;
}

Converted<double> PxDigitsToTime(std::string_view digits) { return AddTimeToDay(0, digits); }

Converted<int32_t> PxDigitsToSeconds(std::string_view digits) {
  if (digits.size() < kTimeDigits) return {kNullLong, NumResult::kInvalid};
  const ClockTime time = ReadTimeDigits(digits);
  if (!IsValidTime(time)) return {kNullLong, NumResult::kInvalid};
  return {SecondsOf(time)};
}

NumResult PxDateTimeToText(double value, std::span<char, kTimeStampDigits> text) {
  if (std::isnan(value)) return Blank(text, NumResult::kNull);
  // The test must precede the conversion to int64_t, which is undefined for a double out of range;
  // infinities end here too.
  if (std::fabs(value) >= kBeyondDateTimes) return Blank(text, NumResult::kOutOfRange);

  // Rounding down keeps the fraction positive before day 0 as well: -0.25 is day -1 with 0.75 of a
  // day. The added half makes the later cuts round to the nearest hundredth.
  const int64_t days =
      static_cast<int64_t>(std::floor(std::ldexp(value, kFractionBits))) + kNearlyHalfAHundredth;
  const int64_t day = days >> kFractionBits;
  // Rounding can carry the end of a day into the next, so the range is tested on the rounded day.
  if (day < kFirstDay || day > kLastDay) return Blank(text, NumResult::kOutOfRange);

  // The low 32 bits are the fraction of the day, and the product has whole seconds above bit 32:
  // 0.75 of a day gives 64800, or 18:00:00.
  const uint64_t seconds = uint64_t{static_cast<uint32_t>(days)} * kSecondsPerDay;
  // Sixteen bits of the fraction are kept so that the product with 100 fits an int; half a second
  // is 32768 and gives 50.
  const int second_fraction = static_cast<uint16_t>(seconds >> kSecondFractionBits);
  WriteTimeStamp(CivilDateOf(day), ClockTimeOf(static_cast<uint32_t>(seconds >> kFractionBits)),
                 (second_fraction * kHundredthsPerSecond) >> kSecondFractionBits, text);
  return NumResult::kDone;
}

NumResult PxDateToText(DayNumber day, std::span<char, kDateDigits> text) {
  if (day == kNullDay) return Blank(text, NumResult::kNull);
  const NumResult result = NumDayNumberToDigits(day, text);
  return result == NumResult::kDone ? result : Blank(text, result);
}

NumResult PxSecondsToText(int32_t seconds, std::span<char, kPxTimeDigits> text) {
  if (seconds == kNullLong) return Blank(text, NumResult::kNull);
  if (seconds < 0 || seconds >= kSecondsPerDay) return Blank(text, NumResult::kOutOfRange);
  return NumDaySecondsToDigits({.seconds = seconds}, text, DigitLayout::kTimeOnly);
}

}  // namespace qx
