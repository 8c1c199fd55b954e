/*
 * Tests the driver's system routines and its model of real-mode services: memory blocks,
 * callbacks, vectors and page locks. Real-mode addresses are one number with the segment in the
 * upper sixteen bits and the offset in the lower. The driver keeps state between calls, so the
 * real-mode tests rely on their order: a block or callback is taken, used, given back, and then
 * expected at the same address again.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "platform/clock.h"
#include "quarrix/real_mode_services.h"
#include "support/numbers/now.h"
#include "support/numbers/px_dates.h"
#include "tests/common/settings.h"
#include "tests/services/scratch_host.h"

namespace qx::test {
namespace {

using SystemRoutines = SystemServicesTest;
using RealMode = SystemServicesTest;

TEST_F(SystemRoutines, DosErrorsMapToTheNearestListedOneBelow) {
  // The results have a numbering of their own. -1 stands for errors without a counterpart, both in
  // gaps such as 14 and far beyond the list, as with 300.
  const std::pair<uint16_t, int16_t> cases[] = {{0, 0},   {3, 2},   {9, 12},  {14, -1}, {32, 13},
                                                {39, 22}, {62, 28}, {80, 17}, {90, -1}, {300, -1}};
  for (const auto& [error, number] : cases) {
    EXPECT_EQ(services.Get<SvcMapDosErrorFn>(SVC_SYS_MAP_DOS_ERROR)(error), number) << error;
  }
}

TEST_F(SystemRoutines, VariablesAreFoundByTheirExactName) {
  const ScopedVariable variable("QX_COLOUR", "green");
  auto* get = services.Get<SvcGetEnvFn>(SVC_SYS_GETENV);
  const char* value = nullptr;
  EXPECT_EQ(get("QX_COLOUR", &value), 0);
  EXPECT_STREQ(value, "green");
  // Neither the beginning of the name nor another case may match, and the pointer must be cleared
  // so that "green" does not linger from the call before.
  for (const char* name : {"QX_COL", "qx_colour"}) {
    EXPECT_EQ(get(name, &value), SVC_END);
    EXPECT_EQ(value, nullptr);
  }
}

TEST_F(SystemRoutines, TellTheTimeAndWait) {
  const auto start = platform::MonotonicClock();
  EXPECT_EQ(services.Get<SvcDelayFn>(SVC_SYS_DELAY)(20), 0);
  // Just a lower bound, since a wait may last longer on a busy machine.
  EXPECT_GE(platform::MonotonicClock() - start, std::chrono::milliseconds(20));

  std::string stamp(kTimeStampDigits, '-');
  EXPECT_EQ(services.Get<SvcDateTimeDigitsFn>(SVC_SYS_DATETIME_DIGITS)(stamp.data()), 0);
  // The clock moves on between the two readings, so they can agree only within a tolerance.
  EXPECT_NEAR(PdxParseDateTimeText(stamp).value, NumCurrentDateTime(), 0.05) << stamp;
}

TEST_F(SystemRoutines, MoveOverlappingBlocksBeyond64Kilobytes) {
  std::string block = "a" + std::string(70000, 'b') + "c-";
  auto* move = services.Get<SvcHugeMoveFn>(SVC_HUGE_MOVE);
  // The block moves up by one byte onto itself. Copying from the front would spread the first "a"
  // over everything; done properly, it starts with "aab" and the final "c" replaces the dash. The
  // result is the end of the destination, 1 + 70002 = 70003, the length of the string.
  EXPECT_EQ(move(&block[1], block.data(), 70002), block.data() + block.size());
  EXPECT_TRUE(block.starts_with("aab") && block.ends_with("bbc"));
}

TEST_F(RealMode, BlocksHaveAddressesThatMapBackToThem) {
  auto* allocate = services.Get<SvcDosAllocFn>(SVC_DOS_ALLOC);
  auto* free = services.Get<SvcDosFreeFn>(SVC_DOS_FREE);
  auto* map = services.Get<SvcRealMapSegmentFn>(SVC_REAL_MAP_SEGMENT);
  auto* linear = services.Get<SvcLinearAddressFn>(SVC_LINEAR_ADDRESS);
  char elsewhere = 0;
  void* block = &elsewhere;
  // 0x10001 bytes are more than one block may have, and the result is 0.
  EXPECT_EQ(allocate(&block, 0x10001, 0), 0);
  const RealAddress address = allocate(&block, 100, 0);
  EXPECT_EQ(map(address >> 16, 0, 100), block);
  void* inside = static_cast<char*>(block) + 17;
  // The pointer is an input too: one that lies in an existing block gives its address and no new
  // block. 17 bytes in means one segment step of 16 and an offset of 1, hence 0x10001 more.
  EXPECT_EQ(allocate(&inside, 1, 0), address + 0x10001);

  EXPECT_EQ(linear(map(0xB800, 0, 0)), 0xB8000);
  EXPECT_EQ(linear(&elsewhere), 0);
  // Segment 0xFFFF starts at 0xFFFF0, just 16 bytes below one megabyte, so 17 do not fit.
  EXPECT_EQ(map(0xFFFF, 0, 17), nullptr);
  EXPECT_EQ(map(0, 0x21, 4), nullptr);

  int large_blocks = 0;
  // The pointer goes back to null each time so that a new block is taken, until no room is left.
  for (void* next = nullptr; allocate(&next, 0xFFFF, 0) != 0; next = nullptr) ++large_blocks;
  EXPECT_EQ(large_blocks, 9);
  // A block can be freed by its start alone, not by an address within it.
  EXPECT_NE(free(inside), 0);
  EXPECT_EQ(free(block), 0);
  block = nullptr;
  // Memory is handed out in paragraphs of 16 bytes, so the 100 bytes had occupied 112, and a
  // request for 112 fits exactly into the gap.
  EXPECT_EQ(allocate(&block, 112, 0), address);
}

TEST_F(RealMode, OnlyItsEightCallbacksCanBeCalled) {
  auto* allocate = services.Get<SvcRealAllocCallbackFn>(SVC_REAL_ALLOC_CALLBACK);
  // Counts its calls in the registers, which shows both that it ran and that its changes come back
  // to the caller.
  RealCallbackFn* handler = [](RealRegisters* copy) { ++copy->bytes[49]; };
  std::set<RealAddress> addresses;
  for (int i = 0; i < 8; ++i) addresses.insert(allocate(handler));
  EXPECT_EQ(addresses.size(), 8);
  EXPECT_EQ(allocate(handler), 0);

  RealRegisters registers{};
  const auto call = [&](RealAddress address) {
    return services.Get<SvcRealCallFn>(SVC_REAL_CALL)(address >> 16, address & 0xFFFF, &registers,
                                                      nullptr, 0);
  };
  const RealAddress callback = *addresses.begin();
  EXPECT_EQ(call(callback), 0);
  EXPECT_EQ(call(0x21), -1);
  services.Get<SvcRealFreeCallbackFn>(SVC_REAL_FREE_CALLBACK)(callback);
  EXPECT_EQ(call(callback), -1);
  // The calls to 0:0x21 and to the freed callback were refused with -1 without running the
  // handler.
  EXPECT_EQ(registers.bytes[49], 1);
  // The other seven are still taken, so the freed address is the one to be given out again.
  EXPECT_EQ(allocate(handler), callback);
}

TEST_F(RealMode, KeepsVectorsAndLockCounts) {
  auto* set_vector = services.Get<SvcSetPmVectorFn>(SVC_SET_PM_VECTOR);
  const uintptr_t vector = 0x1234;
  EXPECT_EQ(set_vector(0x21, &vector), 0);
  // Setting a vector returns the previous one, so the second call shows what the first had stored.
  EXPECT_EQ(set_vector(0x21, &vector), vector);

  auto* lock = services.Get<SvcPageLockFn>(SVC_PAGE_LOCK);
  auto* unlock = services.Get<SvcPageUnlockFn>(SVC_PAGE_UNLOCK);
  EXPECT_EQ(lock(&vector), 0);
  // A second lock of the same address answers 0x10000 instead of 0. Of the unlocks the first alone
  // gives 0, and further ones keep giving 0xFFFFFFFF.
  EXPECT_EQ(lock(&vector), 0x10000);
  EXPECT_EQ(unlock(&vector), 0);
  EXPECT_EQ(unlock(&vector), 0xFFFFFFFF);
  EXPECT_EQ(unlock(&vector), 0xFFFFFFFF);
}

}  // namespace
}  // namespace qx::test
