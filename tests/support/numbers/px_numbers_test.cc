/*
 * Reads numbers from typed text and checks the value together with the result code. Blanks around
 * a number are skipped, a semicolon ends it, and blank text gives kNull. Values out of range
 * saturate, doubles to infinity and integers to their limits. Doubles are compared by their bits,
 * against fixed values and then against strtod.
 */
#include "support/numbers/px_numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <string>

namespace qx {
namespace {

using enum NumResult;
using Double = std::numeric_limits<double>;

template <typename T>
struct Case {
  std::string text;
  T value;
  NumResult result = kDone;
};

// T comes from the reader, since the braced cases have no type of their own.
template <typename T>
void ExpectReadings(Converted<T> (*read)(std::string_view), std::initializer_list<Case<T>> cases) {
  for (const Case<T>& c : cases) {
    EXPECT_EQ(read(c.text).value, c.value) << c.text;
    EXPECT_EQ(read(c.text).result, c.result) << c.text;
  }
}

TEST(TextToNumber, ReadsDoubles) {
  // The point's place and the exponent count together: a 1 after 200 zeros is 1E-201, and e201
  // brings it back to 1. Results below Double::min() become zero with kUnderflow, as 5e-324 does.
  const Case<double> cases[] = {
      {" \t42 ", 42},
      {"12;x", 12},
      {"-1.5E+2", -150},
      {"0.1", 0.1},
      {"1e", 1},
      {"1e-", 1},
      {"-0", 0},
      {".", 0},
      {"2.2250738585072014e-308", Double::min()},
      {"1.7976931348623157e308", Double::max()},
      {"0." + std::string(200, '0') + "1e201", 1},
      {"1" + std::string(200, '0') + "e-200", 1},
      {"1e309", Double::infinity(), kOutOfRange},
      {"-1e2600", -Double::infinity(), kOutOfRange},
      {"-1e-400", 0, kUnderflow},
      {"5e-324", 0, kUnderflow},
      {"  ", kNullDouble, kNull},
      {"4 2", kNullDouble, kInvalid},
      {"1.2.3", kNullDouble, kInvalid},
      {"--1", kNullDouble, kInvalid},
      {"1 e5", kNullDouble, kInvalid},
      {"1e5.0", kNullDouble, kInvalid},
      {"e5", kNullDouble, kInvalid},
  };
  for (const auto& c : cases) {
    const auto [value, result] = PxTextToDouble(c.text);
    // Comparing with == would take -0 for 0, and the reader must give plain 0 for "-0".
    EXPECT_EQ(std::bit_cast<uint64_t>(value), std::bit_cast<uint64_t>(c.value)) << c.text;
    EXPECT_EQ(result, c.result) << c.text;
  }
}

TEST(TextToNumber, StaysWithinOneBitOfTheNearestDoubleAtEveryScale) {
  // Within these powers even the longest digits, 2^64 - 1, stay a normal double: at e287 they make
  // about 1.8E306.
  for (int power = -307; power <= 287; ++power) {
    for (const std::string digits : {"1", "7.3", "18446744073709551615"}) {
      const std::string text = digits + "e" + std::to_string(power);
      const auto ours = std::bit_cast<int64_t>(PxTextToDouble(text).value);
      const auto nearest = std::bit_cast<int64_t>(std::strtod(text.c_str(), nullptr));
      // Neighbouring positive doubles have neighbouring bit patterns, so the difference counts
      // steps between doubles.
      ASSERT_LE(std::abs(ours - nearest), 1) << text;
    }
  }
}

TEST(TextToNumber, ReadsIntegersAndSaturates) {
  ExpectReadings(PxTextToSigned, {{" -5 ", -5},
                                  {"+32767;", 32767},
                                  {"-", 0},
                                  {"-32768", -32767, kOutOfRange},
                                  {"", kNullShort, kNull},
                                  {"1 2", kNullShort, kInvalid}});
  ExpectReadings(PxTextToUShort,
                 {{"65535", 65535}, {"65536", 65535, kOutOfRange}, {"-5", 0, kInvalid}});
  // 18446744073709551617 is 2^64 + 1, which would wrap to 1 in 64 bits. Blank text gives 0 here,
  // so only the result tells it from a typed 0.
  ExpectReadings(PxTextToULong, {{"4294967295", 0xFFFFFFFF},
                                 {"4294967296", 0xFFFFFFFF, kOutOfRange},
                                 {"18446744073709551617", 0xFFFFFFFF, kOutOfRange},
                                 {"\t", 0, kNull}});
}

}  // namespace
}  // namespace qx
