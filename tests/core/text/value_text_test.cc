/*
 * Checks the conversions between numbers, digit texts and printable text. Most cases give the
 * input next to the exact result, and doubles are compared without tolerance, so a change in the
 * order of the arithmetic can show. Results that are null, invalid or out of range are told apart
 * by their code as well as their text.
 */
#include "core/text/value_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace qx::core {
namespace {

// The largest number accepted is 65525. 4294967297 is 2 to the 32nd plus 1 and would pass as 1 if
// the sum were allowed to wrap in 32 bits.
TEST(ValueText, ParsesDecimals) {
  EXPECT_EQ(CoreParseDecimal("65525"), 65525);
  EXPECT_EQ(CoreParseDecimal(""), 0);
  for (const char* bad : {"65526", "1a", "-1", "4294967297"}) {
    EXPECT_EQ(CoreParseDecimal(bad), std::nullopt) << bad;
  }
}

// A positive count means that the text begins with a date, a negative one that it is a time only.
// Parts cut off at the end count as zero: 1899122806 is 06:00 two days before day 0, about -1.75.
// A time of 36 hours keeps only its half day, 0.5. February 30 gives -2147483648, while a count
// that fits no form gives no value at all.
TEST(ValueText, ReadsDigitsAsATruncatedDateTime) {
  const std::pair<ctl::DigitText, std::optional<double>> cases[] = {
      {{"20000101120000", 14}, 36526.5},
      {{"1899122806", 10}, -1.7499999999999998},
      {{"060000", -6}, 0.25},
      {{"360000", -6}, 0.5},
      {{"20000101080000", 14}, 36526.333333333328},
      {{"20000230", 8}, -2147483648.0},
      {{"20000100", 8}, 0.0},
      {{nullptr, 0}, 0.0},
      {{"2000010", 7}, std::nullopt},
      {{"0000000000000000", -16}, std::nullopt},
  };
  for (const auto& [text, value] : cases)
    EXPECT_EQ(CoreDigitsToDateTime(text), value) << text.view();
  // A reader that keeps the last text reads each the same, after another text or after itself.
  CoreMomentReader reader;
  // The second round begins with the last text of the first still in the reader.
  for (int round = 0; round < 2; ++round) {
    for (const auto& [text, value] : cases) EXPECT_EQ(reader.Read(text), value) << text.view();
  }
  for (const auto& [text, value] : cases) {
    EXPECT_EQ(reader.Read(text), value) << text.view();
    EXPECT_EQ(reader.Read(text), value) << text.view();
  }
  // Texts of one count that differ in a single digit, wherever it lies, are told apart.
  for (const std::string first : {"19990101123456789", "1999010112345", "1999010"}) {
    // At a place that already holds a 2 both texts are the same, which must work too.
    for (size_t at = 0; at < first.size(); ++at) {
      std::string other = first;
      other[at] = '2';
      const int length = static_cast<int>(first.size());
      // Seven digits are too few for a date, so 1999010 is passed as a time.
      const int count = length < ctl::kDateCount ? -length : length;
      const ctl::DigitText texts[] = {{first.data(), count}, {other.data(), count}};
      for (const ctl::DigitText& text : texts) {
        EXPECT_EQ(reader.Read(text), CoreDigitsToDateTime(text)) << text.view();
      }
    }
  }

  // Units are hundredths of a second: 23:45:56.78 is 85556.78 seconds, thus 8555678.
  EXPECT_EQ(CoreDigitsToDaySeconds({"20000101", 8}).value.day, 36526);
  EXPECT_EQ(CoreDigitsToDaySeconds({"23455678", -8}).value.units, 8555678U);
  EXPECT_EQ(CoreDigitsToDaySeconds({"235959999999", -12}).result, NumResult::kOutOfRange);
}

TEST(ValueText, FormatsDoubles) {
  constexpr auto kExponent = DoubleFormat::Form::kExponent;
  const struct {
    double value;
    DoubleFormat format;
    const char* text;
    NumResult result = NumResult::kDone;
  } cases[] = {
      {0.1, {31, 15}, "0.1"},
      {4321.5, {31, 15}, "4321.5"},
      {1000, {31, 15}, "1000"},
      {10000, {31, 15}, "1E4"},
      {0.001, {31, 15}, "0.001"},
      {0.00098765, {31, 15}, "9.8765E-4"},
      {-0.0, {31, 15}, "-0"},
      {1.0 / 3, {31, 15}, "0.333333333333333"},
      {4321.5, {31, 1}, "4000"},
      {99999.95, {31, 1}, "1E5"},
      {-2.5, {31, 1}, "-3"},
      {1e20, {31, 15, kExponent}, " 1.00000000000000E+020"},
      {1.5e20,
       {.width = 31, .digits = 2, .form = kExponent, .characters = {.plus = '-'}},
       " 1.5E020"},
      {2, {.width = 4, .right_justified = true, .shows_plus = true}, "  +2"},
      {0.125, {4, 15}, ".125"},
      {-0.125, {4, 15}, "****", NumResult::kInvalid},
      {NAN, {31, 15}, "", NumResult::kNull},
      {-INFINITY, {31, 15}, "-1E999", NumResult::kOutOfRange},
  };
  for (const auto& c : cases) {
    const Converted<std::string> text = CoreFormatDouble(c.value, c.format);
    EXPECT_EQ(text.value, c.text);
    EXPECT_EQ(text.result, c.result) << c.text;
  }
}

}  // namespace
}  // namespace qx::core
