/*
 * Checks reading and writing numbers in both byte orders at given offsets, and a reader that
 * remembers its first failure.
 */
#include "platform/bytes.h"

#include <gtest/gtest.h>

#include <limits>

namespace qx {
namespace {

using namespace std::string_view_literals;

TEST(Bytes, FieldsKeepTheirByteOrderAndSign) {
  Bytes bytes;
  AppendLe<int16_t>(bytes, -2);
  AppendBe<uint32_t>(bytes, 0x01020304);
  AppendBe<double>(bytes, 1.0);
  EXPECT_EQ(AsText(bytes), "\xFE\xFF\x01\x02\x03\x04\x3F\xF0\0\0\0\0\0\0"sv);
  EXPECT_EQ(ReadLe<int16_t>(bytes, 0), -2);
  EXPECT_EQ(ReadLe<uint32_t>(bytes, 2), 0x04030201u);
  EXPECT_EQ(ReadBe<double>(bytes, 6), 1.0);
  // 2 plus the largest size_t wraps round to 1, so a check that simply added the two would accept
  // this.
  EXPECT_FALSE(Holds(bytes, 2, std::numeric_limits<size_t>::max()));

  EXPECT_EQ(ReadLeUnsigned(bytes, 2, 3), 0x030201u);
  EXPECT_EQ(ReadLeUnsigned(bytes, 0, 8), 0xF03F0403'0201FFFEu);
  EXPECT_EQ(ReadLeUnsigned(bytes, 0, 0), 0u);
}

TEST(Bytes, AReaderThatRanOffTheEndStaysFailed) {
  ByteReader reader(AsBytes("ab\0\x01\x02xyz"sv));
  EXPECT_EQ(reader.TakeText(), "ab");
  EXPECT_EQ(reader.Be<uint16_t>(), 0x0102);
  EXPECT_TRUE(reader.ok());

  // No zero byte follows xyz, so this read fails; going back to the start does not clear the
  // failure, and the next read gives 0 instead of 'a'.
  EXPECT_EQ(reader.TakeText(), "");
  reader.Seek(0);
  EXPECT_EQ(reader.Le<uint8_t>(), 0);
  EXPECT_FALSE(reader.ok());
}

}  // namespace
}  // namespace qx
