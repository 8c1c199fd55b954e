/*
 * Checks packed decimals in both directions: text into a buffer of fixed size, and packed bytes
 * into text under a float format that places the point. Two digits share a byte, and the last half
 * byte is the sign, C for plus and D for minus. Failure shows in the result code, beside a packed
 * zero or a row of stars.
 */
#include "support/numbers/packed_decimal.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/bytes.h"

namespace qx {
namespace {

using enum NumResult;
using namespace std::string_view_literals;

TEST(PackedDecimals, ArePackedFromTheRight) {
  const struct {
    std::string_view text;
    std::string_view packed;
    NumResult result = kDone;
  } cases[] = {
      {"456", "\x45\x6C"},
      {"-456", "\x00\x45\x6D"sv},
      {" 45.67 ", "\x04\x56\x7C"},
      {"\t+.1.2.", "\x01\x2C"},
      {"00045", "\x04\x5C"},
      {"-0", "\x00\x0D"sv},
      {"   ", "\x00\x0C"sv, kNull},
      {"-4567", "\x00\x0C"sv, kInvalid},
      {"- 45", "\x00\x0C"sv, kInvalid},
      {"4-5", "\x00\x0C"sv, kInvalid},
      {"45 6", "\x00\x0C"sv, kInvalid},
      {"45a", "\x00\x0C"sv, kInvalid},
      {"1", "", kInvalid},
  };
  for (const auto& c : cases) {
    // The buffer's size sets the limit: two bytes hold three digits and the sign, so -4567 is
    // refused. The 0xFF filling shows up any byte left unwritten.
    Bytes packed(c.packed.size(), std::byte{0xFF});
    EXPECT_EQ(NumTextToBcd(c.text, packed), c.result) << c.text;
    EXPECT_EQ(AsText(packed), c.packed) << c.text;
  }
}

TEST(PackedDecimals, AreWrittenAtTheScaleOfTheFormat) {
  // The bytes carry no scale, so 456 is 4.56 under 10.2F and 0.0456 under 10.4F. Sign F reads as
  // plus, and a digit above 9, as in 4A 6C, gives stars.
  const struct {
    std::string_view packed;
    std::string_view format;
    std::string_view text;
  } cases[] = {
      {"\x00\x45\x6C"sv, "10.0F", "456"},
      {"\x00\x45\x6C"sv, "10.2F", "4.56"},
      {"\x00\x45\x6C"sv, "10.4F", "0.0456"},
      {"\x00\x45\x6C"sv, "10.5F", "0.00456"},
      {"\x00\x45\x6C"sv, "10.6F", "0.000456"},
      {"\x00\x45\x6C"sv, "5.4F", ".0456"},
      {"\x00\x45\x6C"sv, ">10.2F", "      4.56"},
      {"\x00\x45\x6F"sv, "+10.2F", "+4.56"},
      {"\x00\x00\x1D"sv, "10.4F", "-0.0001"},
      {"\x5C", "10.2F", "0.05"},
      {"\x0D", "5.0F", "-0"},
      {"\x00\x45\x6C"sv, "3.2F", "***"},
      {"\x45\x67\x8C", "4.2E", "****"},
      {"\x4A\x6C", "4.0F", "****"},
      {"", "4.0F", "****"},
  };
  for (const auto& c : cases) {
    const NumText text = NumBcdToText(AsBytes(c.packed), NumParseFloatFormat(c.format));
    EXPECT_EQ(text.view(), c.text) << c.format;
    EXPECT_EQ(text.result(), c.text.starts_with('*') ? kInvalid : kDone) << c.format;
  }
}

}  // namespace
}  // namespace qx
