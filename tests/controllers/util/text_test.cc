/*
 * Checks the controllers' helpers for setup fields, text comparison and number output. The number
 * tests look at the NumResult as well as the value, since a null and a refused number both give an
 * empty text. The lowest int16_t and the lowest money value stand for null.
 */
#include "controllers/util/text.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "controllers/util/number_text.h"
#include "controllers/util/setup_text.h"
#include "platform/bytes.h"

namespace qx::ctl {
namespace {

// The first byte of a text is its separator, so in OU1 the O separates and the only field is U1.
// Blanks around key and value are dropped, an equals sign is not, and the first match wins even if
// it is empty.
TEST(SetupText, FindsTheFirstFieldWithAKey) {
  const struct {
    const char* text;
    std::optional<std::string_view> value;
  } cases[] = {
      {"|OU  anna  |OA x", "anna"},
      {";XOU1;OU2", "2"},
      {"|  OU=a", "=a"},
      {"|OU1|OU2", "1"},
      {"|OU  |OA x", ""},
      {"||OU", ""},
      {"|ou1", std::nullopt},
      {"|O", std::nullopt},
      {"OU1", std::nullopt},
      {"", std::nullopt},
      {"|OUa b|c", "a b"},
  };
  for (const auto& c : cases) EXPECT_EQ(CtlFindKey(c.text, "OU"), c.value) << c.text;
}

TEST(SetupText, StepsOverLmbcsCharactersOnlyWhenAsked) {
  // In LMBCS the byte 10 leads two more bytes and 02 leads one, so the bars after 83 and 02 are
  // parts of characters. Read byte by byte, the first OU field is 1; read by characters, it is the
  // one that starts with 2.
  const std::string_view text = "|OAx\x10\x83|OU1|OU2\x02|3";
  EXPECT_EQ(CtlFindKey(text, "OU"), "1");
  EXPECT_EQ(CtlFindKey(text, "OU", TextEncoding::kLmbcs), "2\x02|3");
  EXPECT_EQ(CtlFindKey("|OU\x10", "OU", TextEncoding::kLmbcs), "\x10");
}

TEST(Text, ComparesUnsignedBytesWithPaddingAndFolding) {
  EXPECT_EQ(CtlComparePadded("ABC", "ABC  ", ' '), 0);
  EXPECT_EQ(CtlComparePadded("ABC x", "ABC", ' '), 1);
  EXPECT_EQ(CtlCompareText("ABC", "ABC  "), -1);
  EXPECT_EQ(CtlCompareText("\x82", "z"), 1);
  EXPECT_EQ(CtlCompareText("abc", "ABC"), 1);
  EXPECT_EQ(CtlCompareText("abc", "ABC", LetterCase::kFolded), 0);
}

void ExpectText(const Converted<std::string>& actual, std::string_view text,
                NumResult result = NumResult::kDone) {
  EXPECT_EQ(actual.value, text);
  EXPECT_EQ(actual.result, result) << text;
}

TEST(NumberText, WritesIntegers) {
  ExpectText(CtlIntToText(int16_t{-5}, {.width = 6, .padding = Padding::kBlanks}), "    -5");
  ExpectText(CtlIntToText(7, {.width = 4, .padding = Padding::kZeros, .shows_plus = true}), "+007");
  ExpectText(CtlIntToText(255, {.base = 16}), "FF");
  ExpectText(CtlIntToText(uint16_t{0x8000}), "32768");
  ExpectText(CtlIntToText(-2147483647), "-2147483647");
  ExpectText(CtlIntToText(654321, {.width = 3}), "***", NumResult::kInvalid);
  ExpectText(CtlIntToText(int16_t{-32768}), "", NumResult::kNull);
}

TEST(NumberText, WritesPackedDecimals) {
  const struct {
    std::vector<uint8_t> packed;
    PackedFormat format;
    const char* text;
    NumResult result = NumResult::kDone;
  } cases[] = {
      {{0x00, 0x5C}, {10, 2}, ".05"},
      {{0x98, 0x76, 0x54, 0x0D}, {10, 2}, "-98765.4"},
      {{0x98, 0x76, 0x50, 0x0C}, {10, 2}, "98765"},
      {{0x09, 0x87, 0x65, 0x43, 0x21, 0x00, 0x0C}, {20, 2}, "9876543210."},
      {{0x00, 0x0D}, {10, 2}, "0"},
      {{0x12, 0x0F}, {6, 0, true, true}, "  +120"},
      {{0x98, 0x76, 0x5C}, {4, 0}, "", NumResult::kOutOfRange},
      {{0x12, 0x3D}, {3, 0}, "", NumResult::kOutOfRange},
      {{0xC0}, {10, 0}, "", NumResult::kInvalid},
      {{0x1C}, {10, 2}, "", NumResult::kInvalid},
      {{0x12, 0x34}, {10, 0}, "", NumResult::kInvalid},
  };
  // The last half-byte is the sign, and a minus takes up width: -123 needs four places, so a width
  // of 3 is out of range. 98 76 54 0D with scale 2 is -98765.40, written without its last zero.
  for (const auto& c : cases) {
    ExpectText(CtlPackedToText(std::as_bytes(std::span(c.packed)), c.format), c.text, c.result);
  }
}

Converted<double> Money(int64_t value) {
  std::array<std::byte, 8> bytes{};
  // The high half comes first, each half being little-endian.
  WriteLe<int32_t>(bytes, 0, static_cast<int32_t>(value >> 32));
  WriteLe<uint32_t>(bytes, 4, static_cast<uint32_t>(value));
  return CtlMoneyToDouble(bytes);
}

TEST(NumberText, TruncatesMoney) {
  EXPECT_EQ(Money(98765).value, 9.876499999999998);
  EXPECT_EQ(Money(-50'000'000'002'500).value, -5'000'000'000.25);
  // The exact amount ends in .5807, and doubles of this size are 0.125 apart. Rounding to the
  // nearest would give .625, truncation gives .5.
  EXPECT_EQ(Money(INT64_MAX).value, 922337203685477.5);
  EXPECT_EQ(Money(0).value, 0.0);
  EXPECT_EQ(Money(INT64_MIN).result, NumResult::kNull);
}

}  // namespace
}  // namespace qx::ctl
