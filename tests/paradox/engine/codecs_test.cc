/*
 * Checks how values are stored in a table's fields and how text keys are ordered. The codec tests
 * encode a value, compare the exact bytes and decode them again. The sort order tests first check
 * the rank tables by themselves and then build keyed tables, whose rows must come back in the
 * order chosen at creation.
 */
#include <cmath>
#include <set>

#include "paradox/engine/sort_order.h"
#include "tests/paradox/engine/engine_test.h"

namespace qx::paradox {
namespace {

using namespace std::string_literals;

TEST(Codecs, NumbersAreStoredSoThatTheirBytesSortLikeThem) {
  // The sign bit of a positive number is flipped, so 1.0 goes from 3FF0... to BFF0.... A negative
  // number has all its bits flipped, so -1.0 goes from BFF0... to 400F FFFF....
  const std::pair<double, std::string> ascending[] = {
      {-1.0, "\x40\x0F\xFF\xFF\xFF\xFF\xFF\xFF"s},
      {-0.0, "\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFF"s},
      {0.0, "\x80\0\0\0\0\0\0\0"s},
      {1.0, "\xBF\xF0\0\0\0\0\0\0"s},
  };
  std::string field(8, '\0');
  // Eight zero bytes are a blank, not the number 0.
  EXPECT_EQ(PxDecodeNumber(AsBytes(field)), std::nullopt);
  for (const auto& [value, stored] : ascending) {
    PxEncodeNumber(value, Writable(field));
    EXPECT_EQ(field, stored) << value;
    EXPECT_EQ(PxDecodeNumber(AsBytes(field)), value);
    // -0.0 equals 0.0, so only the sign bit tells whether it survived.
    EXPECT_EQ(std::signbit(*PxDecodeNumber(AsBytes(field))), std::signbit(value));
  }
}

TEST(Codecs, TheLowestShortIsBlank) {
  // Flipping the top bit turns -1 from FFFF into 7FFF. It turns -32768 into 0000, the blank, so
  // that value cannot be read back.
  const std::pair<int16_t, std::string> cases[] = {
      {-32768, "\0\0"s}, {-1, "\x7F\xFF"s}, {0, "\x80\0"s}, {1, "\x80\x01"s}};
  for (const auto& [value, stored] : cases) {
    std::string field(2, 'x');
    PxEncodeShort(value, Writable(field));
    EXPECT_EQ(field, stored);
    EXPECT_EQ(PxDecodeShort(AsBytes(field)), value == -32768 ? std::nullopt : std::optional(value));
  }
}

TEST(Codecs, DatesCountDaysFromTheYearOne) {
  const std::pair<PxDate, uint32_t> cases[] = {
      {{1, 1, 1}, 1},          {{12, 31, 1899}, 693595},  {{1, 1, 2000}, 730120},
      {{2, 29, 2000}, 730179}, {{12, 31, 9999}, 3652059}, {{}, 0x80000000},
  };
  Bytes field(4);
  for (const auto& [date, day] : cases) {
    EXPECT_EQ(PxEncodeDate(date, field), PXE_OK);
    // The day is stored with its top bit flipped, high byte first. The empty date stands for day
    // 0x80000000 and so becomes four zero bytes.
    EXPECT_EQ(ReadBe<uint32_t>(field, 0), day ^ 0x80000000);
    EXPECT_EQ(PxDecodeDate(field), date);
  }

  // Day 0 is accepted as the day before the first: March 0 of 2000 is February 29.
  EXPECT_EQ(PxEncodeDate({3, 0, 2000}, field), PXE_OK);
  EXPECT_EQ(PxDecodeDate(field), (PxDate{2, 29, 2000}));
  for (const PxDate bad : {PxDate{2, 29, 1900},
                           {4, 31, 2000},
                           {13, 1, 2000},
                           {0, 1, 2000},
                           {1, -1, 2000},
                           {1, 1, -1}}) {
    EXPECT_EQ(PxEncodeDate(bad, field), PXE_BAD_ARGUMENT);
  }

  // The decoder takes days that the encoder refuses to write: the highest, 2147483647, and the
  // lowest that is not blank, in a year below 1.
  EXPECT_EQ(PxDecodeDate(AsBytes("\xFF\xFF\xFF\xFF")), (PxDate{7, 11, 5879611}));
  EXPECT_EQ(PxDecodeDate(AsBytes("\0\0\0\1"s)).year, -5879610);
}

TEST(SortOrders, RanksArePermutationsThatBeginAsOtherProgramsExpect) {
  const std::vector<int> nordic = {64, 97,  160, 133, 131, 65, 98,  66,
                                   99, 135, 67,  128, 100, 68, 101, 137};
  const struct {
    uint8_t mark;
    std::vector<int> from_rank_64;
    std::map<int, int> ranks;
  } orders[] = {
      {kIntlMark,
       {64, 97, 132, 160, 133, 131, 65, 142, 98, 66, 99, 135, 67, 128, 100, 68},
       {{122, 145}, {90, 146}, {255, 255}}},
      {kNordanMark, nordic, {{90, 141}, {155, 146}}},
      {kSwedfinMark, nordic, {{90, 139}, {155, 163}}},
  };
  for (const auto& order : orders) {
    const auto& ranks = CollationOf(order.mark)->ranks;
    // 256 different ranks mean that no two characters compare as equal.
    EXPECT_EQ(std::set(ranks.begin(), ranks.end()).size(), 256U);
    for (int code = 0; code < 64; ++code) EXPECT_EQ(ranks[code], code);
    // The list runs from rank to code: its entry i is the character that has rank 64 + i.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(ranks[order.from_rank_64[i]], 64 + i);
    for (const auto& [code, rank] : order.ranks) EXPECT_EQ(ranks[code], rank) << code;
  }
}

using SortedTable = EngineTest;

TEST_F(SortedTable, KeepsItsAlphaKeysInItsOwnOrder) {
  const std::pair<PxSortOrder, std::vector<std::string>> orders[] = {
      {kPxSortAscii, {"Apple", "Z", "apple", "b", "\x84"}},
      {kPxSortIntl, {"apple", "Apple", "apricot", "\x84", "b", "sz", "\xE1", "t"}},
      {kPxSortNordan, {"y", "\x81", "Z", "\x86", "\x91", "\x84", "\x9B", "\x94"}},
      {kPxSortSwedfin, {"\x82", "F", "z", "\x86", "\x84", "\x8E", "\x94", "\x81"}},
  };
  for (const auto& [order, words] : orders) {
    // The short decides first and by its bytes: 0x61 and 0x42 would swap places as letters.
    Records expected;
    for (const std::string group : {"\x80\x42", "\x80\x61"}) {
      for (const std::string& word : words) {
        // Stored text is filled up with zero bytes to the eight of the field.
        expected.push_back(group + word + std::string(8 - word.size(), '\0'));
      }
    }
    PxSortSelector = order;
    ASSERT_EQ(PxCreateKeyedTable(path_, Fields{{"G", "S"}, {"W", "A8"}}, 2, kPxVersion40), PXE_OK);
    EXPECT_EQ(PxReadSortOrder(path_ + ".px"), order);

    // The selector is set back so that the table can get its order only from its own files.
    PxSortSelector = kPxSortAscii;
    Table table(path_);
    // Rows go in backwards, so a table that merely kept the order of insertion would fail.
    for (auto row = expected.rbegin(); row != expected.rend(); ++row) {
      ASSERT_EQ(table.Add(*row), PXE_OK);
    }
    EXPECT_EQ(table.All(), expected) << order;
  }
}

}  // namespace
}  // namespace qx::paradox
