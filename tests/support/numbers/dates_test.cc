/*
 * Checks conversions between digit strings and day numbers, doubles that count days, and pairs of
 * days and seconds. Day 0 is 30 December 1899, and a double's fraction is the time after the start
 * of its day, also before day 0. The first tests cover the general functions, where the length of
 * the digits sets the precision; the EngineDates tests cover the fixed-width ones, which check
 * fields more strictly. Most tests are tables that pair an input with its expected value and
 * result.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <chrono>
#include <string>
#include <string_view>

#include "support/numbers/date_digits.h"
#include "support/numbers/px_dates.h"

namespace qx {
namespace {

using enum NumResult;
using enum DigitLayout;

// The arrays hold no terminator, so the length has to come from the type.
template <size_t kSize>
std::string_view View(const std::array<char, kSize>& text) {
  return {text.data(), kSize};
}

// Bits are compared because a NaN never equals itself. For the same reason expected != expected
// picks out the null cases, which must be reported as kInvalid.
void ExpectDouble(Converted<double> actual, double expected, std::string_view digits) {
  EXPECT_EQ(std::bit_cast<uint64_t>(actual.value), std::bit_cast<uint64_t>(expected)) << digits;
  EXPECT_EQ(actual.result, expected != expected ? kInvalid : kDone) << digits;
}

TEST(DayNumbers, EveryDayMatchesTheStandardCalendarAndRoundTrips) {
  // The days from day 0 to 1 January 1970, where the standard calendar starts counting.
  constexpr DayNumber kUnixEpoch = 25569;
  std::array<char, kDateDigits> digits{};
  for (DayNumber day = kFirstDay; day <= kLastDay; ++day) {
    const std::chrono::year_month_day date{
        std::chrono::sys_days(std::chrono::days(day - kUnixEpoch))};
    const CivilDate expected{int{date.year()}, static_cast<int>(unsigned{date.month()}),
                             static_cast<int>(unsigned{date.day()})};
    if (NumDayNumberToDigits(day, digits) != kDone || ReadDateDigits(View(digits)) != expected ||
        NumDigitsToDayNumber(View(digits)).value != day) {
      // Stops at the first wrong day instead of reporting each later one as well.
      FAIL() << day << " is written " << View(digits);
    }
  }
  EXPECT_EQ(View(digits), "99991231");
}

TEST(DayNumbers, RefuseImpossibleDatesButTakeDayZeroAsNoDate) {
  for (const char* digits : {"19000229", "21000229", "20001301", "20000001", "20000431", "2000"}) {
    EXPECT_EQ(NumDigitsToDayNumber(digits).value, kNullDay) << digits;
    EXPECT_EQ(NumDigitsToDayNumber(digits).result, kInvalid) << digits;
  }
  // Day 00 means no date whatever the month says, so even month 13 is accepted.
  for (const char* digits : {"20000100", "00000000", "19001300"}) {
    EXPECT_EQ(NumDigitsToDayNumber(digits).value, 0) << digits;
    EXPECT_TRUE(NumDigitsToDayNumber(digits).ok()) << digits;
  }
}

// Missing fields at the end count as zero, and a lone time digit is the tens of the hour, so "1"
// is ten o'clock. Hour 30 wraps to 6 without moving the date. A date that is begun must be
// complete: seven digits are refused.
TEST(DateDigits, BecomeDateTimes) {
  const struct {
    std::string_view digits;
    DigitLayout layout;
    double value;
  } cases[] = {
      {"20000101120000", kDateAndTime, 36526.5},
      {"2000010112", kDateAndTime, 36526.5},
      {"18991228120000000000000", kDateAndTime, -1.5},
      {"2000010130", kDateAndTime, 36526.25},
      {"9999123123595999999", kDateAndTime, 2958465.9999999995},
      {"", kDateAndTime, 0},
      {"06", kTimeOnly, 0.25},
      {"1", kTimeOnly, 10.0 / 24},
      {"0000005", kTimeOnly, 0.5 / 86400},
      {"2000010", kDateAndTime, kNullDouble},
      {"20000230", kDateAndTime, kNullDouble},
      {"1200000000000000", kTimeOnly, kNullDouble},
  };
  for (const auto& c : cases) {
    ExpectDouble(NumDigitsToDateTime(c.digits, c.layout), c.value, c.digits);
  }
}

// The buffer's length chooses the unit to round to. 0.999995 is 23:59:59.568, so eight digits end
// in 57 and seven in 6, while six round up to midnight. With a date, that carry moves on to the
// next day.
TEST(DateDigits, AreWrittenRoundedFromDateTimes) {
  const struct {
    double value;
    DigitLayout layout;
    std::string_view digits;  // '-' where nothing is written.
    NumResult result = kDone;
  } cases[] = {
      {36526.5, kDateAndTime, "2000010112000000"},
      {36526.5, kDateAndTime, "200001011"},
      {36526.999995, kDateAndTime, "20000102000000"},
      {-1.5, kDateAndTime, "18991228120000"},
      {-1e-20, kDateAndTime, "18991230000000000000000"},
      {0.75, kTimeOnly, "180000"},
      {0.999995, kTimeOnly, "000000"},
      {0.999995, kTimeOnly, "23595957"},
      {0.999995, kTimeOnly, "2359596"},
      {36526.5, kDateAndTime, "------", kInvalid},
      {36526.5, kDateAndTime, "------------------------", kInvalid},
      {2958466, kDateAndTime, "00000000", kOutOfRange},
      {4194304, kTimeOnly, "------", kOutOfRange},
      {kNullDouble, kTimeOnly, "------", kOutOfRange},
  };
  for (const auto& c : cases) {
    // The dashes show whether a failing call has written anything.
    std::string digits(c.digits.size(), '-');
    EXPECT_EQ(NumDateTimeToDigits(c.value, digits, c.layout), c.result) << c.digits;
    EXPECT_EQ(digits, c.digits);
  }
}

// Seconds are taken as unsigned and hours keep their last two digits. 363600 is 101 hours, written
// as 01. -1 is read as 4294967295, which is 1193046 hours, 28 minutes and 15 seconds, hence
// 462815. A null day is written as zeros with kDone, but a day before the first is out of range.
TEST(DateDigits, AreWrittenFromDaysAndSeconds) {
  const struct {
    DaySeconds value;
    DigitLayout layout;
    std::string_view digits;
    NumResult result = kDone;
  } cases[] = {
      {{36526, 56730}, kDateAndTime, "20000101154530000000"},
      {{36526, 56730}, kDateAndTime, "2000010115"},
      {{0, 359999}, kTimeOnly, "995959"},
      {{0, 363600}, kTimeOnly, "010000"},
      {{kNullDay, kNullLong}, kDateAndTime, "00000000231408"},
      {{0, -1}, kTimeOnly, "462815"},
      {{36526, 56730}, kDateAndTime, "------", kInvalid},
      {{kFirstDay - 1, 0}, kDateAndTime, "00000000", kOutOfRange},
  };
  for (const auto& c : cases) {
    std::string digits(c.digits.size(), '-');
    EXPECT_EQ(NumDaySecondsToDigits(c.value, digits, c.layout), c.result) << c.digits;
    EXPECT_EQ(digits, c.digits);
  }
}

// An impossible date makes only the day null; the hour after it is still read, as 3600 seconds.
// Hundredths are dropped, not rounded.
TEST(DateDigits, BecomeDaysAndSeconds) {
  const struct {
    std::string_view digits;
    DigitLayout layout;
    DaySeconds value;
    NumResult result = kDone;
  } cases[] = {
      {"2000010115453099", kDateAndTime, {36526, 56730}},
      {"2000023001", kDateAndTime, {kNullDay, 3600}},
      {"995959", kTimeOnly, {0, 359999}},
      {"", kDateAndTime, {}},
      {"2000010", kDateAndTime, {}, kInvalid},
  };
  for (const auto& c : cases) {
    const auto [value, result] = NumDigitsToDaySeconds(c.digits, c.layout);
    EXPECT_EQ(value.day, c.value.day) << c.digits;
    EXPECT_EQ(value.seconds, c.value.seconds) << c.digits;
    EXPECT_EQ(result, c.result) << c.digits;
  }
}

// Hour 24, minute 60, second 60, a missing digit or a character that is no digit makes the whole
// value null. There are 8640000 hundredths in a day, so 23:59:59.99 is 8639999 of them. Day 00
// still reads as 0.
TEST(EngineDates, CheckEveryFieldWhenRead) {
  const struct {
    Converted<double> (*read)(std::string_view);
    std::string_view digits;
    double value;
  } cases[] = {
      {PxDigitsToDate, "20000229", 36585},
      {PxDigitsToDate, "20001300", 0},
      {PxDigitsToDate, "19000229", kNullDouble},
      {PdxParseDateTimeText, "2000010123595999", (36526 * 8640000.0 + 8639999) / 8640000},
      {PdxParseDateTimeText, "1899122912000000", -0.5},
      {PdxParseDateTimeText, "2000010124000000", kNullDouble},
      {PdxParseDateTimeText, "2000010100600000", kNullDouble},
      {PdxParseDateTimeText, "20000101000000", kNullDouble},
      {PxDigitsToTime, "18000000", 0.75},
      {PxDigitsToTime, "00006000", kNullDouble},
      {PxDigitsToTime, "000000:0", kNullDouble},
  };
  for (const auto& c : cases) ExpectDouble(c.read(c.digits), c.value, c.digits);
}

// 0.99999999 of a day rounds up to 8640000 hundredths and so becomes midnight of day 1, 31
// December 1899. -1.25 is day -2 at 18:00. Values that cannot be written fill the text with
// blanks, so no old digits remain.
TEST(EngineDates, AreWrittenToTheHundredthOrBlank) {
  constexpr std::string_view kBlank = "                ";
  const struct {
    double value;
    std::string_view text;
    NumResult result = kDone;
  } cases[] = {
      {0.99999999, "1899123100000000"}, {36526.999999, "2000010123595991"},
      {-1.25, "1899122818000000"},      {kNullDouble, kBlank, kNull},
      {2958466, kBlank, kOutOfRange},   {-693960, kBlank, kOutOfRange},
      {1e300, kBlank, kOutOfRange},
  };
  for (const auto& c : cases) {
    std::array<char, kTimeStampDigits> text{};
    EXPECT_EQ(PxDateTimeToText(c.value, text), c.result) << c.value;
    EXPECT_EQ(View(text), c.text);
  }
}

// Seconds must lie within one day: 86400 is blanked here, where NumDaySecondsToDigits accepts
// longer times. The last two digits are hundredths, which whole seconds leave at 00.
TEST(EngineDates, WriteDaysAndSecondsOrBlanks) {
  constexpr std::string_view kBlank = "        ";
  const struct {
    NumResult (*write)(int32_t, std::span<char, 8>);
    int32_t value;
    std::string_view text;
    NumResult result = kDone;
  } cases[] = {
      {PxDateToText, kLastDay, "99991231"},          {PxDateToText, -693960, kBlank, kOutOfRange},
      {PxDateToText, kNullDay, kBlank, kNull},       {PxSecondsToText, 86399, "23595900"},
      {PxSecondsToText, 86400, kBlank, kOutOfRange}, {PxSecondsToText, -1, kBlank, kOutOfRange},
      {PxSecondsToText, kNullLong, kBlank, kNull},
  };
  for (const auto& c : cases) {
    std::array<char, 8> text{};
    EXPECT_EQ(c.write(c.value, text), c.result) << c.value;
    EXPECT_EQ(View(text), c.text);
  }
}

}  // namespace
}  // namespace qx
