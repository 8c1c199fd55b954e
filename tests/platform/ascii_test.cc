/*
 * Checks that trimming touches only the ends of a text, and that a conversion gives a value only
 * if the whole text is a number that fits the type, and an empty optional otherwise.
 */
#include "platform/ascii.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace qx {
namespace {

TEST(Trim, TakesTheBlanksFromOneEndOrBoth) {
  EXPECT_EQ(TrimEnd("  a b  "), "  a b");
  EXPECT_EQ(TrimEnd("a\t \t", " \t"), "a");
  EXPECT_EQ(TrimEnd("   "), "");
  EXPECT_EQ(TrimEnd("0.500", "0"), "0.5");
  EXPECT_EQ(TrimEnd(""), "");
  EXPECT_EQ(Trim(" \ta b\r\n"), "a b");
}

TEST(TextToNumber, TakesOnlyATextThatIsANumberAllThrough) {
  // Blanks, a plus sign and a base prefix are refused as well; 32768 is one more than int16_t
  // holds.
  const struct {
    const char* text;
    std::optional<int16_t> number;
  } cases[] = {
      {"42", 42}, {"-32768", -32768}, {"007", 7}, {"32768", {}}, {"", {}},     {" 1", {}},
      {"1 ", {}}, {"+1", {}},         {"1x", {}}, {"-", {}},     {"0x10", {}}, {"1.0", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToNumber<int16_t>(c.text), c.number) << c.text;
}

TEST(TextToNumber, KeepsToTheRangeAndBaseOfItsType) {
  EXPECT_EQ(TextToNumber<uint16_t>("65535"), 65535);
  EXPECT_EQ(TextToNumber<uint16_t>("65536"), std::nullopt);
  EXPECT_EQ(TextToNumber<uint16_t>("-1"), std::nullopt);
  EXPECT_EQ(TextToNumber<unsigned char>("fF", 16), 0xFF);
  EXPECT_EQ(TextToNumber<unsigned char>("100", 16), std::nullopt);
  // The sign comes before the digits in base 16 too, so this is -127.
  EXPECT_EQ(TextToNumber<int>("-7f", 16), -0x7F);
}

TEST(TextToNumber, ReadsFloatingNumbersInEitherForm) {
  EXPECT_EQ(TextToNumber<double>("-2.5"), -2.5);
  EXPECT_EQ(TextToNumber<double>("25E-1"), 2.5);
  // Too large for a double, which gives no value rather than infinity.
  EXPECT_EQ(TextToNumber<double>("1e999"), std::nullopt);
  EXPECT_EQ(TextToNumber<double>("+2.5"), std::nullopt);
  EXPECT_EQ(TextToNumber<double>("2.5 "), std::nullopt);
}

}  // namespace
}  // namespace qx
