// Several users in one table.

#include <algorithm>
#include <list>

#include "tests/common/faults.h"
#include "tests/paradox/engine/engine_test.h"

namespace qx::paradox {
namespace {

using namespace std::string_literals;

constexpr size_t kFirstEntry = 94;

using SharedTable = EngineTest;

// The reader keeps its place by key, not by record number, so rows may come and go on either side
// of it. Once it has reported the end it stays there, even when the greater key 10 is added.
TEST_F(SharedTable, ACursorGoesOnAtTheNextGreaterKeyAfterAnotherUsersChange) {
  MakeTable(kKeyed, kWide, 9);
  ASSERT_EQ(Start("A"), PXE_OK);
  Table reader(path_, kPxShared);
  Table writer(path_, kPxShared);
  const auto remove = [&](double id) {
    ASSERT_EQ(PxDeleteKeyedRecord(writer.index(), AsBytes(Row(kWide, id))), PXE_OK);
  };

  ASSERT_EQ(PxRewindKeyedTable(reader.index()), PXE_OK);
  ASSERT_EQ(writer.Add(Row(kWide, 0)), PXE_OK);
  EXPECT_EQ(reader.Next(), Row(kWide, 0));
  ASSERT_EQ(writer.Add(Row(kWide, -1)), PXE_OK);
  EXPECT_EQ(reader.Next(), Row(kWide, 1));
  // Rows -1, 0 and 1 now lead the table, so the row just read is number 3 although the reader has
  // stepped only twice.
  EXPECT_EQ(PxLastRecordNumber, 3);
  // This removes the row the cursor stands on as well; the next key left that is greater than 1 is
  // 7.
  for (int id = 1; id <= 6; ++id) remove(id);
  EXPECT_EQ(reader.Next(), Row(kWide, 7));
  remove(8);
  remove(9);
  EXPECT_EQ(reader.Next(), std::to_string(PXE_AT_END));
  ASSERT_EQ(writer.Add(Row(kWide, 10)), PXE_OK);
  EXPECT_EQ(reader.Next(), std::to_string(PXE_AT_END));
}

// A scan reads the blocks ahead of it in one go; what another user changes in them meanwhile must
// still reach it.
TEST_F(SharedTable, AScanSeesWhatAnotherUserChangedInTheBlocksAheadOfIt) {
  MakeTable(kKeyed, kWide, 30);
  ASSERT_EQ(Start("A"), PXE_OK);
  Table reader(path_, kPxShared);
  Table writer(path_, kPxShared);
  ASSERT_EQ(PxRewindKeyedTable(reader.index()), PXE_OK);
  for (int id = 1; id <= 7; ++id) ASSERT_EQ(reader.Next(), Row(kWide, id));
  // With three rows a block, 8 lies in the block the reader is in after row 7, 20 in the middle of
  // a later block and 30 at the very end.
  for (const int id : {8, 20, 30}) {
    ASSERT_EQ(PxUpdateKeyedRecord(writer.index(), AsBytes(Row(kWide, id, "changed"))), PXE_OK);
  }
  for (int id = 8; id <= 30; ++id) {
    const bool changed = id == 8 || id == 20 || id == 30;
    EXPECT_EQ(reader.Next(), Row(kWide, id, changed ? "changed" : "name")) << id;
  }
}

TEST_F(SharedTable, TwoUsersDoNotTakeTheSameFreeBlock) {
  MakeTable(kHeap, kWide, 6);
  ASSERT_EQ(Start("A"), PXE_OK);
  Table first(path_, kPxShared);
  // Each delete renumbers the rows behind it, so record 1 is row 1, then 2, then 3. That empties
  // the first of the two blocks.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(PxDeleteHeapRecord(first.data(), 1), PXE_OK);
  Table second(path_, kPxShared);
  EXPECT_EQ(second.All(), Rows(kWide, 4, 6));
  // These three rows fill one block, so they can use up the free one that second has already seen.
  // If second relied on that earlier view, its row 10 would land on top of them.
  for (const Record& row : Rows(kWide, 7, 9)) ASSERT_EQ(first.Add(row), PXE_OK);
  ASSERT_EQ(second.Add(Row(kWide, 10)), PXE_OK);
  EXPECT_EQ(first.All(), Rows(kWide, 4, 10));
  ExpectOnDisk(Rows(kWide, 4, 10));
}

TEST_F(SharedTable, AChangeThatFailedIsNeverWrittenLater) {
  MakeTable(kKeyed, kNarrow, 1);
  ASSERT_EQ(Start("A"), PXE_OK);
  Table table(path_, kPxShared);
  const auto fail_to_add = [&](double id) {
    test::DiskFaults faults;
    faults.OnlyFilesEndingIn(".DB");
    faults.FailNth(platform::FileOperation::kWrite, 1);
    EXPECT_EQ(table.Add(Row(kNarrow, id)), PXE_DOS_ERROR);
  };
  fail_to_add(100);
  EXPECT_EQ(table.Add(Row(kNarrow, 2)), PXE_OK);
  fail_to_add(101);
  // Another user writes while the failed row 101 is the last thing this handle tried. Closing it
  // must write neither 101 nor an outdated block over row 3.
  EXPECT_EQ(Table(path_, kPxShared).Add(Row(kNarrow, 3)), PXE_OK);
  EXPECT_EQ(table.Close(), PXE_OK);
  ExpectOnDisk(Rows(kNarrow, 1, 3));
  EXPECT_FALSE(std::filesystem::exists(lock_file_));
}

TEST_F(SharedTable, LocksOfOthersForbidReadingOrChanging) {
  OtherUser other(*this, "B",
                  {[&] { EXPECT_EQ(Lock(kPxPreventWriteLock), PXE_OK); },
                   [&] { EXPECT_EQ(Lock(kPxWriteLock), PXE_OK); },
                   [&] { EXPECT_EQ(Lock(kPxFullLock), PXE_OK); }});
  ASSERT_EQ(Start("A"), PXE_OK);
  // One pair for each lock B takes, in the order of its steps. Under the full lock a read reports
  // PXE_TABLE_LOCKED, but a change still reports PXE_WRITE_LOCKED.
  for (const auto& [read, change] : {std::pair(PXE_OK, PXE_OK),
                                     {PXE_OK, PXE_WRITE_LOCKED},
                                     {PXE_TABLE_LOCKED, PXE_WRITE_LOCKED}}) {
    other.Step();
    for (const TableKind kind : {kHeap, kKeyed}) {
      MakeTable(kind, kNarrow, 1);
      Table table(path_, kPxShared);
      Record record;
      Records records;
      EXPECT_EQ(table.Read(1, record), read);
      EXPECT_EQ(table.ReadAll(records), read);
      EXPECT_EQ(table.Add(Row(kNarrow, 2)), change);
    }
  }
}

TEST_F(SharedTable, ARecordLockIsRespectedAndFollowsItsRecord) {
  MakeTable(kKeyed, kWide, 9);
  OtherUser other(*this, "B");
  other.Step();
  ASSERT_EQ(Start("A"), PXE_OK);
  ASSERT_EQ(Lock(kPxPreventFullLock), PXE_OK);
  test::AddRecordLock(lock_file_, 1, "B", 7);
  const auto locked_record = [&] {
    return NumberAt(directory_.Read("T.LCK"), kFirstEntry + 28 + 22);
  };
  {
    Table table(path_, kPxShared);
    EXPECT_EQ(PxDeleteKeyedRecord(table.index(), AsBytes(Row(kWide, 7))), PXE_RECORD_LOCKED);
    // Key 6.5 sorts ahead of row 7, which moves from record 7 to 8, and the number in the lock
    // entry has to move with it.
    EXPECT_EQ(table.Add(Row(kWide, 6.5)), PXE_OK);
    EXPECT_EQ(locked_record(), 8U);
    EXPECT_EQ(PxUpdateKeyedRecord(table.index(), AsBytes(Row(kWide, 7))), PXE_RECORD_LOCKED);
  }
  ASSERT_EQ(Unlock(kPxPreventFullLock), PXE_OK);
  test::Patch(db_file_, 4, 2);  // Makes it a heap table.
  const Table table(path_, kPxShared);
  EXPECT_EQ(PxDeleteHeapRecord(table.data(), 10), PXE_OK);
  EXPECT_EQ(PxDeleteHeapRecord(table.data(), 9), PXE_OK);  // The last of its block.
  EXPECT_EQ(PxDeleteHeapRecord(table.data(), 8), PXE_RECORD_LOCKED);
  // Record 1 lies ahead of the lock, so the locked record drops from 8 to 7, as the refused update
  // then shows.
  EXPECT_EQ(PxDeleteHeapRecord(table.data(), 1), PXE_OK);
  EXPECT_EQ(PxUpdateHeapRecord(table.data(), 7, AsBytes(Row(kWide, 0))), PXE_RECORD_LOCKED);
}

TEST_F(SharedTable, APositionEntryRecordsWhatOthersDoAroundIt) {
  MakeTable(kKeyed, kNarrow, 70);
  std::optional<Table> theirs;
  Record record;
  OtherUser other(*this, "B",
                  {[&] { EXPECT_EQ(theirs.emplace(path_, kPxShared).Read(34, record), PXE_OK); },
                   [&] { EXPECT_EQ(theirs->Close(), PXE_OK); }});
  other.Step();
  const auto entry = [&] { return directory_.Read("T.LCK").substr(kFirstEntry, 246); };
  std::string expected(246, '\0');
  expected.replace(0, 7, "\xF6\0\x02\0\x01\0B"s);
  // 0x22 is record 34, and 0x039C is 924, or 33 records of 28 bytes: where record 34 starts among
  // the records of its block.
  expected.replace(22, 11, "\x01\0\x22\0\0\0\x01\0\x9C\x03\x0A"s);
  expected[240] = 34;
  EXPECT_EQ(entry(), expected);

  ASSERT_EQ(Start("A"), PXE_OK);
  Table table(path_, kPxShared);
  ASSERT_EQ(table.Add(Row(kNarrow, 69.5)), PXE_OK);
  EXPECT_EQ(entry(), expected) << "it lies behind the window";

  ASSERT_EQ(table.Add(Row(kNarrow, 14.5)), PXE_OK);
  EXPECT_EQ(NumberAt(entry(), 240, 4), 35U);
  ASSERT_EQ(PxDeleteKeyedRecord(table.index(), AsBytes(Row(kNarrow, 12))), PXE_OK);
  ASSERT_EQ(PxDeleteKeyedRecord(table.index(), AsBytes(Row(kNarrow, 1))), PXE_OK);
  ASSERT_EQ(PxUpdateKeyedRecord(table.index(), AsBytes(Row(kNarrow, 19, "new"))), PXE_OK);

  expected.replace(24, 8, "\x12\0\0\0\x01\0\xDC\x01"s);  // Record 18, where A now is.
  // A slot holds how far its record has moved, and slot 0 stands for row 10. Deleting row 1 moves
  // them all by -1. Slots 3 and 4, rows 13 and 14, also lose one for row 12. From row 15 on the
  // insert of 14.5 makes up for that: -2 + 1 = -1.
  for (int slot = 0; slot < 48; ++slot) {
    WriteLe<int32_t>(Writable(expected), 36 + 4 * slot, slot == 3 || slot == 4 ? -2 : -1);
  }
  // One bit a slot, lowest bit first: slot 9 is bit 1 of the second byte. Changes take bytes 228
  // to 233, deletions 234 to 239.
  expected[228 + 1] = 0x02;  // Slot 9 has changed.
  expected[234] = 0x04;      // Slot 2 is deleted.
  // 34, plus one insert and less two deletions ahead of it.
  expected[240] = 33;
  EXPECT_EQ(entry(), expected);

  other.Step();
  EXPECT_EQ(entry().substr(0, 7), "\xF6\0\x02\0\x02\0A"s);
}

TEST_F(SharedTable, FourProcessesLoseNothing) {
  constexpr int kUsers = 4;
  constexpr int kRounds = 4;
  constexpr int kRowsEach = 24;
  MakeTable(kKeyed, kWide);
  const auto work = [&](int user) {
    ASSERT_EQ(Start("User " + std::to_string(user)), PXE_OK);
    Table table(path_, kPxShared);
    const Records own = Rows(kWide, user * kRowsEach, (user + 1) * kRowsEach - 1);
    for (int round = 1;; ++round) {
      // 7 and 24 share no factor, so i * 7 % 24 takes each row once, in mixed order: 0, 7, 14, 21,
      // 4 and so on.
      for (int i = 0; i < kRowsEach; ++i) ASSERT_EQ(table.Add(own[i * 7 % kRowsEach]), PXE_OK);
      // The last round ends before the deletes, so its rows are there for the final check.
      if (round == kRounds) break;
      for (const Record& row : own)
        ASSERT_EQ(PxDeleteKeyedRecord(table.index(), AsBytes(row)), PXE_OK);
    }
    ASSERT_EQ(table.Close(), PXE_OK);
  };

  std::list<test::ChildProcess> users;
  for (int user = 0; user < kUsers; ++user) {
    users.emplace_back([&](const test::Rendezvous& parent) {
      // Waiting for the signal keeps a child from working before all four have been created.
      ASSERT_TRUE(parent.Await());
      work(user);
    });
  }
  for (const test::ChildProcess& user : users) user.Signal();
  for (test::ChildProcess& user : users) EXPECT_EQ(user.Wait(), 0);

  const test::TableReport report = ExpectOnDisk(Rows(kWide, 0, kUsers * kRowsEach - 1));
  EXPECT_LE(report.block_counts.size() + report.free_blocks, size_t{kUsers * kRowsEach});
  EXPECT_FALSE(std::filesystem::exists(lock_file_));
}

}  // namespace
}  // namespace qx::paradox
