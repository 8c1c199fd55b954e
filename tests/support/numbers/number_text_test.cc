/*
 * Number-to-text cases run from tables: a format text is parsed into one packed word, a value is
 * written through it, and both the text and the result code are compared. Doubles and integers
 * share the layout of width, form and flags in that word, which explains the odder rows. A
 * malformed format still gives an object, and the writers answer it with empty text and kInvalid,
 * even for a null value.
 */
#include "support/numbers/number_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string_view>

namespace qx {
namespace {

using enum NumResult;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

template <typename Number>
struct Case {
  std::string_view format;
  Number value;
  std::string_view text;
  NumResult result = kDone;
};

// The low byte is the width: 0x0C is 12, 0xFF is 255. For doubles the next hex digit holds the
// decimals. The < flag is the lowest bit of that same digit, 0x0100, so <10.2F reads back as 2 | 1
// = 3 decimals. A semicolon ends the text, hence the ignored F.
TEST(NumberFormats, PackFlagsFormAndNumbersIntoOneWord) {
  EXPECT_EQ(NumParseFloatFormat("+>12.4g").word(), 0xF40C);
  EXPECT_EQ(NumParseFloatFormat(" 12 .4\tG>+;F").word(), 0xF40C);
  EXPECT_EQ(NumParseFloatFormat("F255.").word(), 0x00FF);
  EXPECT_EQ(NumParseFloatFormat("<10.2F").precision(), 3);
  EXPECT_EQ(NumParseIntegerFormat("<>+5S").word(), 0xD105);
  EXPECT_EQ(NumParseIntegerFormat("11.0L").word(), 0x300B);
}

TEST(NumberFormats, RejectMalformedTexts) {
  // The decimals must be fewer than the columns, so 12.12G fails; 16 decimals would not fit four
  // bits.
  for (const char* text : {"", "12.12G", "20.16G", "0F", "256F", "99999999999F", "F", "12.3", "8FF",
                           "8L", "8F2", "8.2.1F", "-8F", ".2F", "8:"}) {
    EXPECT_FALSE(NumParseFloatFormat(text).valid()) << text;
  }
  for (const char* text : {"8.1L", "8.18L", "8F"}) {
    EXPECT_FALSE(NumParseIntegerFormat(text).valid()) << text;
  }
}

TEST(NumberText, WritesDoubles) {
  // 999.5 under 3.0G rounds to 1000, too wide for three columns, and is written 1E3; 99.5 in two
  // columns fits neither way and gives stars. H gives up decimals to fit, so 98765432.1098765
  // keeps three in twelve columns.
  const Case<double> cases[] = {
      {"26.14G", 0, "0"},
      {"26.14G", -0.0, "-0"},
      {"26.14G", 5e-324, "0"},
      {"26.14G", 0.5, "0.5"},
      {"26.14G", 90.1, "90.1"},
      {"26.14G", 0.1 + 0.2, "0.3"},
      {"26.14G", 1.5E-7, "0.00000015"},
      {"26.14G", 2.0 / 3, "6.66666666666667E-1"},
      {"26.14G", 1E100, "1E100"},
      {"26.14G", -987.654, "-987.654"},
      {"26.14G", 1E16, "10000000000000000"},
      {"26.14G", -kInfinity, "-1E999", kOutOfRange},
      {"20.6G", 1.5E-7, "1.5E-7"},
      {"20.6G", 9.9999999, "10"},
      {"20.6G", 3.14159265358979, "3.141593"},
      {"20.6G", 98765.4321987654, "98765.432199"},
      {"3.0G", 999.5, "1E3"},
      {"2.0G", 99.5, "**", kInvalid},
      {"10.2E", 1, " 1.00E+000"},
      {"10.2E", 0, " 0.00E+000"},
      {"10.2E", -987.654, "-9.88E+002"},
      {"+10.0E", 0.096, "+1E-001"},
      {"10.9E", 1, "**********", kInvalid},
      {"12.4H", 0.5, "5.0000E-1"},
      {"12.4H", 1, "1.0000"},
      {"12.4H", 98765432.1098765, "98765432.110"},
      {"12.4H", 9876543210987.65, "9.8765E12"},
      {">10.2F", 987.654, "    987.65"},
      {"10.2F", 1E10, "**********", kInvalid},
      {"10.2F", kInfinity, "**********", kInvalid},
      {"10.2F", -1E-100, "-0.00"},
      // No digit of these is shown, so none is rounded.
      {"10.2F", 0.007, "0.00"},
      {"10.2F", 0.005, "0.00"},
      {">2.1G", 0.5, " 0"},
      {"10.2F", 0.07, "0.07"},
      {"10.2F", 0.004, "0.00"},
      {"10.2F", 0.0009, "0.00"},
      {"30.2F", 12345678901234567890.0, "12345678901234570000.00"},
      {"2.1F", 0.5, ".5"},
      {"1.0F", -0.2, "*", kInvalid},
      {"6.0F", 0.77, "0"},
      {"6.0F", 99.5, "100"},
      {">10.2F", kNullDouble, "          ", kNull},
      {"10.2F", kNullDouble, "", kNull},
      {"bad", kNullDouble, "", kInvalid},
  };
  for (const auto& c : cases) {
    const NumText text = NumDoubleToText(c.value, NumParseFloatFormat(c.format));
    EXPECT_EQ(text.c_str(), c.text) << c.format << " of " << c.value;
    EXPECT_EQ(text.result(), c.result) << c.format << " of " << c.value;
  }
}

TEST(NumberText, WritesIntegers) {
  // The letter sets the size: -1 under U is 65535, and null is 0x8000 under S but 0x80000000 under
  // L. Base 3 acts as base 2 with the < bit set, so 5 gives 101 filled with zeros to eight
  // columns.
  const Case<int64_t> cases[] = {
      {"6S", -5, "-5"},
      {">6S", -5, "    -5"},
      {"<6S", -5, "-00005"},
      {"+6S", 5, "+5"},
      {"+6U", -1, "65535"},
      {"3S", 4567, "***", kInvalid},
      {"6S", 0x8000, "", kNull},
      {"<4S", 0x8000, "0000", kNull},
      {">3L", 0x80000000, "   ", kNull},
      {"11L", 0, "0"},
      {"11L", -2147483647, "-2147483647"},
      {"11W", 0xFFFFFFFF, "4294967295"},
      {"8.16L", 255, "FF"},
      {"8.2L", 5, "101"},
      {"8.3L", 5, "00000101"},
      {"bad", 5, "", kInvalid},
  };
  for (const auto& c : cases) {
    const NumText text = NumIntegerToText(c.value, NumParseIntegerFormat(c.format));
    EXPECT_EQ(text.c_str(), c.text) << c.format << " of " << c.value;
    EXPECT_EQ(text.result(), c.result) << c.format << " of " << c.value;
  }
}

}  // namespace
}  // namespace qx
