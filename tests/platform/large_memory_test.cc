/*
 * Checks that large buffers are usable to their last byte, that the running total of mapped bytes
 * follows their lifetime, and how a size is cut to whole large pages.
 */
#include "platform/large_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

namespace qx::platform {
namespace {

constexpr size_t kLargePage = LargeBuffer::kLargePage;

TEST(LargeMemory, IsCountedWhileItIsHeldAndCanBeWrittenThroughout) {
  // Taken as a base, because the total covers the whole process.
  const size_t before = LargeBuffer::MappedBytes();
  // One byte, just over 4 KiB, exactly one large page, and two with an odd rest.
  for (const size_t size : {size_t{1}, size_t{4096} + 1, kLargePage, 2 * kLargePage + 12345}) {
    {
      const LargeBuffer buffer(size);
      ASSERT_EQ(buffer.size(), size);
      EXPECT_EQ(LargeBuffer::MappedBytes(), before + size);
      std::fill_n(buffer.data(), size, std::byte{0x5A});
      EXPECT_EQ(buffer.data()[size - 1], std::byte{0x5A});
    }
    EXPECT_EQ(LargeBuffer::MappedBytes(), before) << size;
  }
  const LargeBuffer none(0);
  EXPECT_EQ(none.data(), nullptr);
  EXPECT_EQ(none.size(), 0u);
}

TEST(LargeMemory, FitsWholeLargePagesFromOneUp) {
  EXPECT_EQ(LargeBuffer::FittingLargePages(1000), 1000u);
  EXPECT_EQ(LargeBuffer::FittingLargePages(kLargePage - 1), kLargePage - 1);
  EXPECT_EQ(LargeBuffer::FittingLargePages(kLargePage), kLargePage);
  // From one large page up, the part beyond the last whole page is dropped. Smaller sizes come
  // back as they are.
  EXPECT_EQ(LargeBuffer::FittingLargePages(3 * kLargePage - 1), 2 * kLargePage);
}

}  // namespace
}  // namespace qx::platform
