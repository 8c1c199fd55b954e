// Table locks and the lock file.

#include "platform/file.h"
#include "tests/common/faults.h"
#include "tests/common/settings.h"
#include "tests/paradox/engine/engine_test.h"

namespace qx::paradox {
namespace {

using namespace std::string_literals;

// Reads T.LCK as a 94-byte header, with the entry count in two bytes at offset 4, followed by
// entries of 28 bytes. The fourth byte of an entry is a letter for the kinds held.
class Locks : public EngineTest {
 protected:
  std::string Contents() const { return directory_.Read("T.LCK"); }
  bool HasLockFile() const { return std::filesystem::exists(lock_file_); }
  uint32_t EntryCount() const { return NumberAt(Contents(), 4, 2); }
  char FirstCode() const { return Contents().at(94 + 3); }
};

TEST_F(Locks, LiveInAFileThatTheLastReleaseRemoves) {
  EXPECT_EQ(Lock(kPxWriteLock), PXE_WRONG_MODE);
  ASSERT_EQ(Start("Ann"), PXE_OK);
  EXPECT_EQ(Lock(3), PXE_BAD_ARGUMENT);
  EXPECT_EQ(PxLockFile(path_ + ".DB", 3, kPxFullLock, nullptr), PXE_BAD_ARGUMENT);
  EXPECT_EQ(Unlock(kPxWriteLock), PXE_NOT_FOUND);
  EXPECT_FALSE(HasLockFile());

  ASSERT_EQ(PxLockFile(directory_.dos("t.db"), kPxLock, kPxWriteLock, nullptr), PXE_OK);
  // One entry makes 94 + 28 = 122 bytes. Each replacement is as long as what it replaces, so
  // nothing shifts, and the s suffix keeps the embedded zeros.
  std::string expected(94 + 28, '\0');
  expected.replace(0, 7, "\0\0\0\x02\x01\0\x1C"s);
  expected.replace(12, directory_.dos().size() + 1, directory_.dos() + "\\");
  expected.replace(94, 9, "\x1C\0\0g\x01\0Ann"s);
  expected.replace(94 + 22, 2, "DB");
  EXPECT_EQ(Contents(), expected);
  EXPECT_EQ(PxLockFile(path_ + ".lck", kPxLock, kPxFullLock, nullptr), PXE_BAD_FILE);

  const test::ScopedDrive other_way('D', directory_.native());
  // D: leads to the same directory, so this lock is already held. PXE_NOT_STARTED is the answer to
  // that here, although the engine is running.
  EXPECT_EQ(PxLockFile("D:T.DB", kPxLock, kPxWriteLock, nullptr), PXE_NOT_STARTED);
  // Both kinds share one entry, whose letter goes from g for the write lock to C for both and S
  // for what remains. The file goes only with the last kind.
  EXPECT_EQ(Lock(kPxPreventWriteLock), PXE_OK);
  EXPECT_EQ(FirstCode(), 'C');
  EXPECT_EQ(Lock(kPxPreventWriteLock), PXE_NOT_STARTED);
  EXPECT_EQ(Unlock(kPxWriteLock), PXE_OK);
  EXPECT_EQ(FirstCode(), 'S');
  EXPECT_EQ(Unlock(kPxPreventWriteLock), PXE_OK);
  EXPECT_FALSE(HasLockFile());
}

// An answer of 0 grants the lock; otherwise it gives all the kinds that the holder has. With 4 and
// 8 held, a request for 8 gets 12, though 8 alone would not refuse it.
TEST_F(Locks, ConflictByTheirKinds) {
  // By the kinds held: the answers to requests for 1, 2, 4 and 8.
  const std::pair<int, std::vector<int>> table[] = {{1, {1, 1, 1, 1}},     {2, {2, 0, 0, 0}},
                                                    {4, {4, 0, 0, 4}},     {8, {8, 0, 8, 0}},
                                                    {12, {12, 0, 12, 12}}, {16, {16, 0, 16, 0}}};
  OtherUser::Steps steps;
  for (const auto& row : table) {
    steps.emplace_back([this, held = row.first] {
      for (const int kind : {1, 2, 4, 8}) Unlock(kind);
      for (const int kind : {1, 2, 4, 8}) EXPECT_EQ((held & kind) != 0 ? Lock(kind) : 0, PXE_OK);
    });
  }
  OtherUser other(*this, "Bob", steps);
  ASSERT_EQ(Start("Ann"), PXE_OK);
  // This entry also keeps the lock file in being when Bob holds nothing, for the record lock that
  // is added to it below.
  ASSERT_EQ(PxLockFile(path_ + ".PX", kPxLock, kPxFullLock, nullptr), PXE_OK);  // Another file.

  for (const auto& [held, expected] : table) {
    other.Step();
    if (held == kPxRecordLock) test::AddRecordLock(lock_file_, 2, "Bob", 7);
    std::vector<int> answers;
    for (const int kind : {1, 2, 4, 8}) {
      std::string holder = "stale";
      answers.push_back(Lock(kind, &holder));
      EXPECT_EQ(holder, answers.back() > 0 ? "Bob" : "");
      // Released so that the next request is judged against Bob's locks alone.
      Unlock(kind);
    }
    EXPECT_EQ(answers, expected) << held;
  }
}

// A's entry comes first in the file, and the search for conflicts must go on past it to B's.
TEST_F(Locks, AnOwnEntryDoesNotHideALaterConflict) {
  OtherUser other(*this, "B", {[&] { EXPECT_EQ(Lock(kPxWriteLock), PXE_OK); }});
  ASSERT_EQ(Start("A"), PXE_OK);
  ASSERT_EQ(Lock(kPxWriteLock), PXE_OK);
  other.Step();
  EXPECT_EQ(Lock(kPxPreventWriteLock), kPxWriteLock);
}

TEST_F(Locks, DieWithTheirHolderWhoTakesThemOverOnComingBack) {
  MakeTable(kKeyed, kNarrow, 1);
  OtherUser a(*this, "A", {[&] { EXPECT_EQ(Lock(kPxWriteLock), PXE_OK); }});
  OtherUser namesake(*this, "Not A");
  a.Step();
  ASSERT_EQ(Start("B"), PXE_OK);
  {
    Table table(path_, kPxShared);
    EXPECT_EQ(Lock(kPxPreventWriteLock), kPxWriteLock);
    EXPECT_EQ(table.All(), Rows(kNarrow, 1, 1));
    EXPECT_EQ(table.Add(Row(kNarrow, 2)), PXE_WRITE_LOCKED);
    // The entry outlives the process but no longer counts, so B can lock and write. It is still in
    // the file afterwards, hence the count of 1.
    a.Kill();
    EXPECT_EQ(Lock(kPxFullLock), PXE_OK);
    EXPECT_EQ(table.Add(Row(kNarrow, 2)), PXE_OK);
    EXPECT_EQ(Unlock(kPxFullLock), PXE_OK);
  }
  EXPECT_EQ(EntryCount(), 1U);
  ASSERT_EQ(PxExitEngine(), PXE_OK);

  namesake.Step();  // It gets the number that A had.
  ASSERT_EQ(Start("B"), PXE_OK);
  // A's entry must not count again because a live process has A's number under another name.
  EXPECT_EQ(Lock(kPxFullLock), PXE_OK);
  EXPECT_EQ(Unlock(kPxFullLock), PXE_OK);
  ASSERT_EQ(PxExitEngine(), PXE_OK);
  namesake.Kill();

  ASSERT_EQ(Start("A"), PXE_OK);
  EXPECT_EQ(Lock(kPxWriteLock), PXE_OK);
  // The first Lock took over the old entry, so one Unlock is enough to remove the file.
  EXPECT_EQ(Lock(kPxWriteLock), PXE_NOT_STARTED);
  EXPECT_EQ(Unlock(kPxWriteLock), PXE_OK);
  EXPECT_FALSE(HasLockFile());
}

TEST_F(Locks, AreNotTakenOverAgainstOneGrantedInTheMeantime) {
  MakeTable(kHeap, kNarrow, 1);
  // C takes number 1 first. Once C and A are dead, B gets that number, and 2 is left for A's
  // return.
  OtherUser earlier_user(*this, "C");
  OtherUser earlier_life(*this, "A", {[&] { EXPECT_EQ(Lock(kPxFullLock), PXE_OK); }});
  OtherUser b(*this, "B",
              {[&] { EXPECT_EQ(Lock(kPxFullLock), PXE_OK); },
               [&] { EXPECT_EQ(Table(path_, kPxShared).Add(Row(kNarrow, 2)), PXE_OK); }});
  earlier_user.Step();
  earlier_life.Step();
  earlier_user.Kill();
  earlier_life.Kill();

  b.Step();
  ASSERT_EQ(Start("A"), PXE_OK);  // As user 2 again.
  std::string holder;
  // A's old entry must not win against the lock that B got while A was dead, nor stop B's insert
  // below.
  EXPECT_EQ(Lock(kPxFullLock, &holder), kPxFullLock);
  EXPECT_EQ(holder, "B");
  b.Step();
}

TEST_F(Locks, GuardChangesToATablesHeader) {
  MakeTable(kKeyed, kNarrow, 1);
  OtherUser other(*this, "B", {[&] { EXPECT_EQ(Lock(kPxPreventFullLock), PXE_OK); }});
  other.Step();
  ASSERT_EQ(Start("A"), PXE_OK);
  const auto before = Snapshot();
  // Both calls need a full lock, which B's lock refuses. The snapshot includes T.LCK, so no entry
  // of A's may stay behind either.
  EXPECT_EQ(PxSetWriteProtect(path_, true), PXE_TABLE_LOCKED);
  EXPECT_EQ(PxDropPrimaryIndex(path_), PXE_TABLE_LOCKED);
  EXPECT_TRUE(Snapshot() == before);

  other.Kill();
  EXPECT_EQ(PxSetWriteProtect(path_, false), PXE_OK);
  // The call has released the lock it took itself. One that the caller already holds is left in
  // place, as the last Unlock shows.
  EXPECT_EQ(Unlock(kPxFullLock), PXE_NOT_FOUND);
  ASSERT_EQ(Lock(kPxFullLock), PXE_OK);
  EXPECT_EQ(PxDropPrimaryIndex(path_), PXE_OK);
  EXPECT_EQ(Unlock(kPxFullLock), PXE_OK);
}

TEST_F(Locks, AFullFileIsClearedOfThoseWhoAreGone) {
  MakeTable(kHeap, kNarrow, 1);
  OtherUser other(*this, "B", {[&] {
    for (int i = 0; i < 142; ++i) {
      const std::string file = path_ + "." + std::to_string(i);
      ASSERT_EQ(PxLockFile(file, kPxLock, kPxFullLock, nullptr), PXE_OK);
    }
  }});
  other.Step();
  ASSERT_EQ(Start("A"), PXE_OK);
  Table table(path_, kPxShared);
  // The 142 entries are for other files, so nothing conflicts; there is just no room for another.
  EXPECT_EQ(Lock(kPxWriteLock), PXE_BUSY);
  EXPECT_EQ(table.Add(Row(kNarrow, 2)), PXE_BUSY);
  ExpectOnDisk(Rows(kNarrow, 1, 1));

  other.Kill();
  EXPECT_EQ(table.Add(Row(kNarrow, 2)), PXE_OK);
  EXPECT_EQ(EntryCount(), 1U);
  // Clearing lowers the count but does not shorten the file, which keeps 94 + 142 * 28 = 4070
  // bytes.
  EXPECT_EQ(Contents().size(), 94U + 142 * 28);
}

TEST_F(Locks, WaitingEndsAndAnAbandonedFileIsSetUpAgain) {
  PxWaitLimit = std::chrono::milliseconds(20);
  ASSERT_EQ(Start("A"), PXE_OK);
  {
    const auto holder = platform::File::Create(path_ + ".LCK", platform::IfExists::kFail,
                                               platform::Share::kDenyAll);
    EXPECT_EQ(Lock(kPxFullLock), PXE_BUSY);
  }
  EXPECT_EQ(Lock(kPxFullLock), PXE_OK);  // The file had no bytes.

  test::Patch(lock_file_, 0, 1);
  EXPECT_EQ(Lock(kPxWriteLock), PXE_OK);
  EXPECT_EQ(NumberAt(Contents(), 0, 2), 0U);
  EXPECT_EQ(EntryCount(), 1U);
}

TEST_F(Locks, AFullDiskSpoilsNoFile) {
  ASSERT_EQ(Start("A"), PXE_OK);
  test::DiskFaults faults;
  faults.FillDiskAfter(50);
  EXPECT_EQ(Lock(kPxWriteLock), PXE_DOS_ERROR);
  EXPECT_FALSE(HasLockFile());

  // Room for the header and one entry, with 10 bytes to spare. The full lock needs more and fails,
  // but the write lock can still be released.
  faults.FillDiskAfter(94 + 28 + 10);
  EXPECT_EQ(Lock(kPxWriteLock), PXE_OK);
  EXPECT_EQ(Lock(kPxFullLock), PXE_DOS_ERROR);
  EXPECT_EQ(Unlock(kPxWriteLock), PXE_OK);
  EXPECT_FALSE(HasLockFile());
}

TEST_F(Locks, ADamagedFileIsLeftAlone) {
  ASSERT_EQ(Start("A"), PXE_OK);
  ASSERT_EQ(Lock(kPxWriteLock), PXE_OK);
  const std::string sound = Contents();
  const auto with = [&](size_t offset, const std::string& bytes) {
    return std::string(sound).replace(offset, bytes.size(), bytes);
  };
  // In turn: a header one byte short, an entry cut off after 6 bytes, an entry that starts with 0
  // or 29 instead of 28, and 4003 instead of 28 at offset 6. Unlike an empty file, none of these
  // may be set up anew.
  for (const std::string& contents :
       {sound.substr(0, 93), sound.substr(0, 100), with(94, "\0"s), with(94, "\x1D"),
        with(6, "\xA3\x0F") + std::string(5000, 1)}) {
    directory_.Write("T.LCK", contents);
    EXPECT_EQ(Lock(kPxFullLock), PXE_DOS_ERROR);
    EXPECT_EQ(Contents(), contents);
  }
}

}  // namespace
}  // namespace qx::paradox
