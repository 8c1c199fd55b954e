/*
 * Checks in-place conversion of a typed value by two converters, NumConvertValue and
 * PxConvertValue. Tables of cases give the type and bytes before, and the type, bytes and result
 * expected after. Cases on which both agree run through both; the last two tests hold the time
 * conversions on which they differ. Comparing bytes instead of numbers lets nulls, signed zeros
 * and untouched values be checked alike.
 */
#include "support/numbers/convert_value.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <limits>

namespace qx {
namespace {

using enum NumResult;

// A number of any type as the bytes at the start of a value.
struct Bits {
  // The argument's C++ type fixes how many bytes a case writes or compares: 7 gives four bytes,
  // 7.0 eight and Short(7) two. The remaining bits stay zero, so they can be compared as one
  // integer.
  template <typename T>
  Bits(T number) : size(sizeof number) {  // NOLINT(google-explicit-constructor)
    std::memcpy(&bits, &number, size);
  }

  uint64_t bits = 0;
  size_t size;
};

// Needed because a plain literal would be a four-byte int. Short(65535) holds the two bytes 0xFFFF
// and so serves for unsigned values too.
constexpr int16_t Short(int number) { return static_cast<int16_t>(number); }

struct Case {
  uint8_t from;
  Bits before;
  uint8_t to;
  Bits after;
  NumResult result = kDone;
};

using Converter = NumResult (*)(uint8_t, uint8_t, ValueData&);

void ExpectConversions(std::initializer_list<Converter> converters,
                       std::initializer_list<Case> cases) {
  for (const Converter convert : converters) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "case " << &c - cases.begin());
      ValueData value;
      // The filler makes a converter that reads beyond the source's bytes give a visibly wrong
      // result.
      std::memset(&value, 0xA5, sizeof value);
      std::memcpy(&value, &c.before.bits, c.before.size);
      EXPECT_EQ(convert(c.from, c.to, value), c.result);
      uint64_t after = 0;
      // Only the expected size is compared; what a converter leaves in the bytes after it does not
      // matter.
      std::memcpy(&after, &value, c.after.size);
      EXPECT_EQ(after, c.after.bits);
    }
  }
}

// The lowest value of a signed type is its null, so -32768.0 saturates to -32767 and is out of
// range, while -32767.9 is merely truncated to it. Unsigned shorts have no null and get 0. A null
// long stays null as a short, but a null short widens to the plain number -32768. Narrowing to a
// float also truncates: 0.1 gives 0x3DCCCCCC, although 0x3DCCCCCD is nearer.
TEST(ValueConversion, SaturatesTruncatesAndKeepsNullsAmongNumbers) {
  using Single = std::numeric_limits<float>;
  ExpectConversions({NumConvertValue, PxConvertValue},
                    {
                        {DOUBLE, 40000.0, SHORT_INTEGER, Short(32767), kOutOfRange},
                        {DOUBLE, -32768.0, SHORT_INTEGER, Short(-32767), kOutOfRange},
                        {DOUBLE, -32767.9, SHORT_INTEGER, Short(-32767)},
                        {DOUBLE, 0.3, SHORT_INTEGER, Short(0), kUnderflow},
                        {DOUBLE, kNullDouble, SHORT_INTEGER, kNullShort, kNull},
                        {DOUBLE, -1.0, USHORT_INTEGER, Short(0), kOutOfRange},
                        {DOUBLE, 65535.9, USHORT_INTEGER, Short(65535)},
                        {DOUBLE, kNullDouble, USHORT_INTEGER, Short(0), kNull},
                        {DOUBLE, -2147483648.0, LONG_INTEGER, -0x7FFFFFFF, kOutOfRange},
                        {DOUBLE, 5e-324, LONG_INTEGER, 0},
                        {DOUBLE, 0.1, FLOAT, 0x3DCCCCCC},
                        {DOUBLE, 3.4028236E38, FLOAT, Single::max()},
                        {DOUBLE, -1E39, FLOAT, -Single::infinity(), kOutOfRange},
                        {DOUBLE, 2.7E-45, FLOAT, Single::denorm_min()},
                        {DOUBLE, -1E-46, FLOAT, 0.0F, kUnderflow},
                        {DOUBLE, kNullDouble, FLOAT, kNullSingle, kNull},
                        {FLOAT, 3.9F, LONG_INTEGER, 3},
                        {FLOAT, Single::quiet_NaN(), DOUBLE, kNullDouble, kNull},
                        {LONG_INTEGER, 100000, SHORT_INTEGER, Short(32767), kOutOfRange},
                        {LONG_INTEGER, 16777217, FLOAT, 16777216.0F},
                        {LONG_INTEGER, kNullLong, SHORT_INTEGER, kNullShort, kNull},
                        {SHORT_INTEGER, kNullShort, LONG_INTEGER, -32768},
                        {SHORT_INTEGER, Short(-5), USHORT_INTEGER, Short(0), kOutOfRange},
                        {USHORT_INTEGER, Short(65535), DOUBLE, 65535.0},
                        {BOOLEAN, Short(2), DOUBLE, 1.0},
                        // Any bit set is true, even in -0.0 and the nulls.
                        {DOUBLE, 0.0, BOOLEAN, Short(0)},
                        {DOUBLE, -0.0, BOOLEAN, Short(1)},
                        {DOUBLE, kNullDouble, BOOLEAN, Short(1)},
                        {FLOAT, kNullSingle, BOOLEAN, Short(1)},
                        {LONG_INTEGER, 0x10000, BOOLEAN, Short(1)},
                        {SHORT_INTEGER, Short(0), BOOLEAN, Short(0)},
                        {BOOLEAN, Short(1), BPDATETIME, 1.0, kInvalid},
                        {PACKED_DECIMAL, 7, DOUBLE, 7, kInvalid},
                        {VARYING_LMBCS, 7, VARYING_LMBCS, 7},
                    });
}

// Days are rounded down, not towards zero, so -1.5 falls in day -2. Seconds come from the fraction
// alone: 0.75 of 86400 is 64800. A date and time turned into a date keeps its fraction. The pairs
// refused here leave the value as it was.
TEST(ValueConversion, TakesTheDayInWhichAMomentFalls) {
  ExpectConversions({NumConvertValue, PxConvertValue},
                    {
                        {BPDATETIME, -1.5, BPDAYS, -2},
                        {BPDATE, 0.5, BPDAYS, 0},
                        {BPDATE, kNullDouble, BPDAYS, kNullLong, kNull},
                        {BPDATE, 1e10, BPDAYS, 0x7FFFFFFF, kOutOfRange},
                        {BPDAYS, kNullLong, BPDATE, kNullDouble, kNull},
                        {BPDATETIME, 36526.5, BPDATE, 36526.5},
                        {BPTIME, 0.25, BPDATETIME, 0.25},
                        {BPDATETIME, 36526.75, BPSECONDS, 64800},
                        {BPSECONDS, 43200, BPTIME, 0.5},
                        {BPTIME, 0.25, BPDATE, 0.25, kInvalid},
                        {BPDATE, 1.0, BPSECONDS, 1.0, kInvalid},
                        {BPDAYS, 1, BPTIME, 1, kInvalid},
                        {BPDAYS, 1, BOOLEAN, 1, kInvalid},
                    });
}

// 0.999995 of a day is 86399.568 seconds, which rounds to 86400 and wraps to 0. Likewise 90000
// seconds, 25 hours, become one hour. For -1.25 the time is what lies above day -2, so 0.75.
TEST(ValueConversion, TheLibraryRoundsAndWrapsTimes) {
  ExpectConversions({NumConvertValue}, {
                                           {BPDATETIME, -1.25, BPTIME, 0.75},
                                           {BPDATE, 5.0, BPTIME, 0.0, kInvalid},
                                           {BPTIME, 0.999995, BPSECONDS, 0},
                                           {BPTIME, kNullDouble, BPSECONDS, -1, kOutOfRange},
                                           {BPSECONDS, 90000, BPTIME, 1.0 / 24},
                                           {BPSECONDS, kNullLong, BPTIME, kNullDouble, kNull},
                                       });
}

// The same 86399.568 seconds are cut to 86399, and 90000 is refused instead of wrapped. A refused
// or null value keeps its old bytes, so a null number of seconds remains a null long and does not
// become a null double.
TEST(ValueConversion, TheEngineCutsAndChecksTimes) {
  ExpectConversions({PxConvertValue}, {
                                          {BPDATETIME, -1.25, BPTIME, -1.25},
                                          {BPDATE, 5.0, BPTIME, 5.0, kInvalid},
                                          {BPTIME, 0.999995, BPSECONDS, 86399},
                                          {BPTIME, kNullDouble, BPSECONDS, kNullDouble, kNull},
                                          {BPSECONDS, 90000, BPTIME, 90000, kOutOfRange},
                                          {BPSECONDS, kNullLong, BPTIME, kNullLong, kNull},
                                      });
}

}  // namespace
}  // namespace qx
