/*
 * Checks the conversions among serial date-time numbers, digit strings and text laid out by a
 * picture. A serial number counts days from 1899-12-30. Its digits run from the century down to
 * fractions of a second: a positive count starts at the year, a negative one covers only the time
 * of day. Pictures use digits and $ as codes for those parts, in formatting and in parsing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "controllers/util/digit_text.h"
#include "controllers/util/pictures.h"

namespace qx::ctl {
namespace {

constexpr std::string_view kMonths = "/Jan/Feb/Mar/4/5/6/7/8/9/10/11/12/January/February";

TEST(DigitText, RoundsADateTimeToItsLastDigit) {
  const struct {
    double value;
    int count;
    const char* digits;
  } cases[] = {
      {36526.5, 17, "20000101120000000"},
      {36526.9999999, 14, "20000102000000"},
      {36526 + 1.0 / 3, 15, "200001010800000"},
      {36526.75, 0, "20000101"},
      {0.5 + 0.25 / 86400, -8, "12000025"},
      {-1.5, 12, "189912281200"},
      {0.0, 10, "1899123000"},
      // The last moments of 9999-12-31 would round into a year that no digits hold.
      {2958465.99999999, 17, "99991231235959999"},
      {2958465.99999, 14, "99991231235959"},
      {-693959.0000001, 14, "00000101000000"},
  };
  // The fraction counts upwards even below zero: -1.5 is half a day after day -2, which gives
  // 1899-12-28 at 12:00.
  for (const auto& c : cases) {
    EXPECT_EQ(CtlDateTimeToDigits(c.value, c.count).value.view(), c.digits);
  }
  for (const int count : {5, 24, -16}) {
    EXPECT_EQ(CtlDateTimeToDigits(1, count).result, NumResult::kInvalid) << count;
  }
  for (const double value : {3e6, -1e300, std::nan("")}) {
    EXPECT_EQ(CtlDateTimeToDigits(value, 8).result, NumResult::kOutOfRange) << value;
  }
}

TEST(DigitText, CountsUnitsOfTheLastDigit) {
  // With a count of -9 the last digit is a millisecond, and 85,556,789 of them are 23:45:56.789.
  // With 12 it is a minute, so 61 of them are 01:01.
  EXPECT_EQ(CtlConvertDigits(0, 85'556'789, -9).value.view(), "234556789");
  EXPECT_EQ(CtlConvertDigits(2, 61, 12).value.view(), "190001010101");
  EXPECT_EQ(CtlConvertDigits(0, 1, 5).result, NumResult::kInvalid);
  EXPECT_EQ(CtlConvertDigits(3'000'000, 0, 8).result, NumResult::kOutOfRange);
}

TEST(Pictures, FormatDigits) {
  const struct {
    DigitText digits;
    const char* picture;
    std::optional<std::string> text;
  } cases[] = {
      {{"19900729", 8}, "12-03-04", "1990-07-29"},
      {{"19900709", 8}, "4.3.2 55?", "9.7.90 5?"},
      {{"143005", -6}, "5:06 9M", "2:30 PM"},
      {{"003005", -6}, "05:06 09m", "12:30 am"},
      {{"19900229010203456", 17}, "$ 0$ 07.008", "Feb February 03.456"},
      {{"010203456789012", -15}, "000000000008", "456789012000"},
      {{"19900329", 8}, "0$", std::nullopt},
      {{"143005", -6}, "$", std::nullopt},
  };
  // A doubled code stands for itself, so 55 writes a 5. $ takes the month's entry in kMonths and
  // 0$ the one twelve further on, which March does not have.
  for (const auto& c : cases) {
    EXPECT_EQ(CtlFormatDigitString(c.digits, c.picture, kMonths), c.text) << c.picture;
  }
}

TEST(Pictures, ParseTexts) {
  const struct {
    const char* text;
    const char* picture;
    int count;
    const char* digits;
  } cases[] = {
      {"7/29/90", "3/4/2", 8, "19900729"},
      {" 2:30 pm ", "5:06 9M", -6, "143000"},
      {"12:30A", "5?069", -4, "0030"},
      {"2001 Feb", "0102$", 8, "20010201"},
      {"2000-01-02-03.04.05.678", "0102-03-04-05.06.07.008", 17, "20000102030405678"},
      {"123456789012", "000000000008", -99, "000000123456789"},
      {"12", "1122", 8, "00000000"},
      {"1190", "1122", 8, "failed"},
      {"7/29/90x", "3/4/2", 8, "failed"},
      {"7/29", "3/4?", 8, "failed"},
      {"Dec", "$", 8, "failed"},
  };
  // 1122 holds no codes, only the literal text 12, so it reads nothing and leaves zeros. Dec fails
  // because kMonths lists December as 12.
  for (const auto& c : cases) {
    const std::optional<Digits> digits = CtlParseDigitString(c.text, c.count, c.picture, kMonths);
    EXPECT_EQ(digits ? digits->view() : "failed", c.digits) << c.text;
  }
}

TEST(Pictures, TellTheirDigitCount) {
  EXPECT_EQ(CtlDigitPatternValue("12-03-04"), 8);
  EXPECT_EQ(CtlDigitPatternValue("12-03-04 05.06.07.008"), 17);
  EXPECT_EQ(CtlDigitPatternValue("05:06:07"), -6);
  // The fraction is 15 places wide but counts for 9 at most: 8 + 6 + 9 = 23.
  EXPECT_EQ(CtlDigitPatternValue("$ 000000000000008"), 23);
  EXPECT_EQ(CtlDigitPatternValue("none"), 0);
}

}  // namespace
}  // namespace qx::ctl
