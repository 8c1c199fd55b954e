// A full disk, failing reads and writes, and a host out of memory.

#include <gmock/gmock.h>

#include <set>

#include "tests/common/faults.h"
#include "tests/paradox/engine/engine_test.h"

namespace qx::paradox {
namespace {

using platform::FileOperation;
using ::testing::IsEmpty;

using Failure = EngineTest;

// Each row is tried with 0, 700, 1400, ... bytes of room until it fits. After each refusal the
// table must still read as rows 1 to id - 1, so a refused insert may leave no trace.
TEST_F(Failure, AFullDiskRefusesAnInsertWhereverItGrowsAFile) {
  ASSERT_EQ(Start("A"), PXE_OK);
  for (const auto& [kind, mode] :
       {std::pair(kHeap, kPxExclusive), {kKeyed, kPxExclusive}, {kKeyed, kPxShared}}) {
    MakeTable(kind, kWide);
    Table table(path_, mode);
    int refusals = 0;
    for (int id = 1; id <= 30; ++id) {
      for (int room = 0;; room += 700) {
        test::DiskFaults faults;
        faults.FillDiskAfter(room);
        const PxResultCode code = table.Add(Row(kWide, id));
        if (code == PXE_OK) break;
        ASSERT_EQ(code, PXE_DOS_ERROR);
        ASSERT_EQ(PxErrno, kErrnoDiskFull);
        ++refusals;
        faults.FillDiskAfter(mode == kPxShared ? 400 : 0);  // A shared read needs its lock file.
        ASSERT_TRUE(table.All() == Rows(kWide, 1, id - 1));
      }
    }
    EXPECT_GE(refusals, 20);

    // The inserts have already claimed the space, so the close must succeed with no room left.
    test::DiskFaults faults;
    faults.FillDiskAfter(0);
    EXPECT_EQ(table.Close(), PXE_OK);
    ExpectOnDisk(Rows(kWide, 1, 30));
  }
}

TEST_F(Failure, AFailedReadOrEvictionLosesNoEarlierChange) {
  for (const FileOperation operation : {FileOperation::kRead, FileOperation::kWrite}) {
    MakeTable(kKeyed, kWide);
    Table table(path_);
    int failures = 0;
    // Each change is tried with its first, second, ... operation failing, until it gets through.
    const auto persist = [&](const std::function<PxResultCode()>& change) {
      // If the nth operation is not reached, struck() is false and the change must succeed. A
      // change with two such operations fails at n = 1 and 2, passes at n = 3 and adds 2 to
      // failures.
      for (int n = 1;; ++n, ++failures) {
        test::DiskFaults faults;
        faults.FailNth(operation, n);
        const PxResultCode code = change();
        ASSERT_EQ(code, faults.struck() ? PXE_DOS_ERROR : PXE_OK);
        if (code == PXE_OK) return;
      }
    };
    // 101 is prime, so the keys 0 to 100 come once each in scattered order: 0, 37, 74, 10. The
    // deletes likewise take 0 to 59 once each, since 7 and 60 share no factor, and leave 60 to
    // 100.
    for (int i = 0; i < 101; ++i) persist([&] { return table.Add(Row(kWide, i * 37 % 101)); });
    for (int i = 0; i < 60; ++i) {
      persist([&] { return PxDeleteKeyedRecord(table.index(), AsBytes(Row(kWide, i * 7 % 60))); });
    }
    EXPECT_GT(failures, 100);
    EXPECT_EQ(table.Close(), PXE_OK);
    ExpectOnDisk(Rows(kWide, 60, 100));
  }
}

TEST_F(Failure, ACloseReportsWhatItCouldNotDoAndStillFreesTheHandle) {
  for (const auto operation :
       {FileOperation::kWrite, FileOperation::kSync, FileOperation::kClose}) {
    for (const int n : {1, 2}) {
      MakeTable(kKeyed, kNarrow, 1);
      Table table(path_);
      // This change leaves the close something to write.
      ASSERT_EQ(table.Add(Row(kNarrow, 2)), PXE_OK);
      test::DiskFaults faults;
      faults.FailNth(operation, n);
      EXPECT_EQ(table.Close(), PXE_DOS_ERROR);
      // The changes are written first, and the .PX file is closed before the .DB file.
      EXPECT_EQ(PxLastLocation, operation == FileOperation::kClose ? 16615 + n : 16615);
      EXPECT_EQ(host_.block_count(), 0U);
      // The next change sets the head right if its write did not come.
      if (operation != FileOperation::kWrite) {
        ASSERT_EQ(Table(path_).Add(Row(kNarrow, 3)), PXE_OK);
        ExpectOnDisk(Rows(kNarrow, 1, 3));
      }
    }
  }
}

TEST_F(Failure, CreatingOnAFullDiskLeavesNoFile) {
  // Even 3000 bytes are too few for the two files, and whatever was begun must be gone again.
  for (const int room : {0, 1000, 2048, 3000}) {
    test::DiskFaults faults;
    faults.FillDiskAfter(room);
    EXPECT_EQ(PxCreateKeyedTable(path_, kNarrow.fields, 1, kPxVersion35), PXE_DOS_ERROR);
    EXPECT_EQ(PxErrno, kErrnoDiskFull);
    EXPECT_THAT(directory_.Names(), IsEmpty());
  }
}

TEST_F(Failure, EveryAllocationMayFail) {
  // 27 is 3 * 3 * 3: nine data blocks of three rows, three index blocks of three entries and a
  // full root, so 4.5 finds room at no level.
  MakeTable(kKeyed, kWide, 27);
  const auto pristine = Snapshot();
  const auto work = [&] {
    PX_TRY(Start("A"));
    PX_TRY(static_cast<PxResultCode>(Lock(kPxWriteLock)));
    Table table(path_, kPxShared);
    PX_TRY(table.open_code());
    return table.Add(Row(kWide, 4.5));  // Splits every level, which needs more buffers.
  };
  int spared = 0;
  for (size_t n = 1;; ++n) {
    // Cleared so that each pass shows only its own allocation failure.
    host_.frame().status = 0;
    host_.FailAllocation(n);
    const PxResultCode code = work();
    PxExitEngine();
    EXPECT_EQ(host_.block_count(), 0U);
    // The work asked for fewer than n allocations, so each one has had its turn and the loop can
    // end.
    if (!host_.allocation_failed()) {
      EXPECT_EQ(code, PXE_OK);
      EXPECT_GT(n, 15U);
      break;
    }
    if (code == PXE_OK) {  // The room to read ahead, which only saves calls, and the row is added.
      EXPECT_EQ(host_.frame().status, 0) << n;
      EXPECT_LE(++spared, 2) << n;
      EXPECT_TRUE(directory_.Read("T.DB") != pristine.at("T.DB"));
      // Without the old files the next pass would meet the key 4.5 already in the table.
      for (const char* name : {"T.DB", "T.PX"}) directory_.Write(name, pristine.at(name));
      continue;
    }
    EXPECT_EQ(code, PXE_NO_MEMORY) << n;
    EXPECT_EQ(host_.frame().status, kPxStatusAllocationFailed);
    EXPECT_TRUE(directory_.Read("T.DB") == pristine.at("T.DB"));
    EXPECT_TRUE(directory_.Read("T.PX") == pristine.at("T.PX"));
  }
}

TEST_F(Failure, AnOpenWithoutMemorySaysWhetherTheHandleOrItsBuffersFailed) {
  MakeTable(kHeap, kNarrow, 3);
  std::set<int> locations;
  for (size_t n = 1;; ++n) {
    host_.FailAllocation(n);
    PxTableHandle* table = PxOpenHeapTable(path_, kPxExclusive, 3);
    if (!host_.allocation_failed()) {
      EXPECT_EQ(PxCloseHeapTable(table), PXE_OK);
      break;
    }
    EXPECT_EQ(table, nullptr) << n;
    EXPECT_EQ(PxLastOpenCode, PXE_NO_MEMORY) << n;
    // Several allocations may fail at the same place, so a set gathers the distinct locations, and
    // exactly two may come up.
    locations.insert(PxLastLocation);
  }
  EXPECT_EQ(locations, (std::set<int>{16604, 16614}));
  EXPECT_EQ(host_.block_count(), 0U);
}

// Reading ahead only saves calls, so a scan goes on without the room for it.
TEST_F(Failure, AScanNeedsNoRoomToReadAhead) {
  MakeTable(kKeyed, kWide, 60);
  ASSERT_EQ(Start("A"), PXE_OK);
  Table table(path_, kPxExclusive);
  ASSERT_EQ(table.open_code(), PXE_OK);
  host_.frame().status = 0;
  // Armed after the open, so the first allocation of the scan itself is the one refused.
  host_.FailAllocation(1);
  EXPECT_EQ(table.All(), Rows(kWide, 1, 60));
  EXPECT_TRUE(host_.allocation_failed());
  EXPECT_EQ(host_.frame().status, 0);
}

TEST_F(Failure, ARefusedReleaseIsRecordedInTheFrame) {
  EXPECT_EQ(PdxEngineAlloc(0), nullptr);
  void* block = PdxEngineAlloc(1);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0U);
  EXPECT_EQ(host_.frame().status, 0);

  const auto free_fixed = host_.services().FreeFixed;
  // The replacement answers 0 and frees nothing. The block therefore stays allocated, and the last
  // PdxEngineFree can release it once the old service is back.
  host_.services().FreeFixed = [](void*, uint32_t) { return int16_t{0}; };
  EXPECT_EQ(PdxEngineFree(block), 0);
  EXPECT_EQ(host_.frame().status, kPxStatusReleaseFailed);
  host_.services().FreeFixed = free_fixed;
  EXPECT_EQ(PdxEngineFree(block), 1);
}

}  // namespace
}  // namespace qx::paradox
