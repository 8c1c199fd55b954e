// Share modes and region locks, within one process and between several.

#include <filesystem>
#include <list>
#include <string>

#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "tests/common/process.h"
#include "tests/platform/fixture.h"

namespace qx::platform {
namespace {

// Gives each test a fresh D:\T.DB with the four bytes "rows", so that offsets 0 to 3 hold data and
// later ones lie past the end.
class Sharing : public OnDriveD {
 protected:
  static constexpr char kPath[] = "D:\\T.DB";

  Sharing() { scratch_.Write("T.DB", "rows"); }

  // Runs `work` in four processes at once.
  static void Race(const std::function<void()>& work) {
    // A list constructs its elements in place and does not move them later, so ChildProcess need
    // not be movable.
    std::list<test::ChildProcess> racers;
    for (int i = 0; i < kRacers; ++i) {
      racers.emplace_back([&](const test::Rendezvous& parent) {
        // Holds the racer back until the parent has started all of them; otherwise the first could
        // finish its rounds before the last begins, and nothing would be contended.
        parent.Await();
        work();
      });
    }
    for (const test::ChildProcess& racer : racers) racer.Signal();
    for (test::ChildProcess& racer : racers) EXPECT_EQ(racer.Wait(), 0);
  }

  // Adds a byte in a way that loses one if two processes do it at the same time.
  static void AppendByte(File& file) { EXPECT_TRUE(file.WriteAt(*file.Size(), AsBytes("x")).ok()); }

  static constexpr int kRacers = 4;
  static constexpr int kRounds = 100;
};

TEST_F(Sharing, ModesExcludeInBothDirections) {
  struct Mode {
    Access access;
    Share share;
  };
  constexpr Mode kReader = {Access::kRead, Share::kDenyNone};
  constexpr Mode kWriter = {Access::kWrite, Share::kCompatibility};
  // Two ways to open the file and whether they may coexist. Each denial is weighed against the
  // other side's access: a reader gets along with kDenyWrite, but a writer does not.
  const std::tuple<Mode, Mode, bool> cases[] = {
      {kReader, kWriter, true},
      {kWriter, kWriter, true},
      {kReader, {Access::kRead, Share::kDenyAll}, false},
      {kWriter, {Access::kRead, Share::kDenyAll}, false},
      {kReader, {Access::kReadWrite, Share::kDenyWrite}, true},
      {kWriter, {Access::kRead, Share::kDenyWrite}, false},
      {kReader, {Access::kWrite, Share::kDenyRead}, false},
      {kWriter, {Access::kRead, Share::kDenyRead}, true},
      {{Access::kRead, Share::kDenyWrite}, {Access::kRead, Share::kDenyWrite}, true},
  };
  int row = 0;
  for (const auto& [a, b, allowed] : cases) {
    SCOPED_TRACE(++row);
    // Tries both orders, because a newcomer's access must respect the holder's denial and its own
    // denial must respect the holder's access.
    for (const auto& [first, second] : {std::pair(a, b), std::pair(b, a)}) {
      // The holder closes at the end of each pass, so the next pair finds the file free.
      const File holder = Open(kPath, first.access, first.share);
      EXPECT_EQ(OpenError(kPath, second.access, second.share),
                allowed ? DosError::kNone : DosError::kSharingViolation);
    }
  }
}

TEST_F(Sharing, DenyAllKeepsOutThisProcessAndOthersAndTheBytesStay) {
  // Runs first in this process and then in a child, since a refusal must not depend on who asks.
  const auto expect_refusals = [] {
    EXPECT_EQ(OpenError(kPath), DosError::kSharingViolation);
    EXPECT_EQ(DeleteFile(kPath).error(), DosError::kSharingViolation);
    EXPECT_EQ(RenameFile(kPath, "D:\\U.DB").error(), DosError::kSharingViolation);
    // The refusal must come before the truncation, or the file would be empty when its bytes are
    // compared below.
    EXPECT_EQ(File::Create(kPath, IfExists::kTruncate, Share::kDenyNone).error(),
              DosError::kSharingViolation);
  };
  const File holder = Open(kPath, Access::kRead, Share::kDenyAll);
  expect_refusals();
  EXPECT_EQ(test::RunInChild(expect_refusals), 0);
  EXPECT_EQ(scratch_.Read("T.DB"), "rows");
}

TEST_F(Sharing, AFileSetAsideIsClosedToOthersAndTakenUpOnlyUnderItsName) {
  File kept = Open(kPath, Access::kReadWrite, Share::kDenyAll);
  ASSERT_TRUE(kept.SetAside().ok());
  // While the file is set aside, even an opening that denies everything to others succeeds.
  EXPECT_EQ(OpenError(kPath, Access::kReadWrite, Share::kDenyAll), DosError::kNone);
  {
    const File other = Open(kPath, Access::kRead, Share::kDenyNone);
    // Taking up restores the original kDenyAll, which cannot be granted while another handle is
    // open, however little that handle denies.
    EXPECT_EQ(kept.TakeUp().error(), DosError::kSharingViolation);
  }
  ASSERT_TRUE(kept.TakeUp().ok());
  EXPECT_EQ(OpenError(kPath), DosError::kSharingViolation);

  ASSERT_TRUE(kept.SetAside().ok());
  // The file was opened for reading and writing, so leaving it readable alone makes taking it up
  // fail.
  std::filesystem::permissions(scratch_.native("T.DB"), std::filesystem::perms::owner_read);
  EXPECT_EQ(kept.TakeUp().error(), DosError::kAccessDenied);
  scratch_.Write("U.DB", "other rows");
  // Puts a different file under the old name. TakeUp must notice that it is not the one set aside,
  // and must leave no hold on it, as the last check shows.
  std::filesystem::rename(scratch_.native("U.DB"), scratch_.native("T.DB"));
  EXPECT_EQ(kept.TakeUp().error(), DosError::kFileNotFound);
  EXPECT_EQ(OpenError(kPath, Access::kReadWrite, Share::kDenyAll), DosError::kNone);
}

TEST_F(Sharing, RegionLocksExcludeWhateverTheAccessMode) {
  for (const Access first_access : {Access::kRead, Access::kReadWrite}) {
    for (const Access second_access : {Access::kRead, Access::kWrite}) {
      File first = Open(kPath, first_access);
      File second = Open(kPath, second_access);
      // Locks bytes 10 to 14, past the end of the four-byte file. Even a read-only handle gets a
      // lock that excludes others.
      ASSERT_TRUE(first.Lock(10, 5).ok());
      // Closing another handle of the same process must not drop the lock, as would happen with
      // plain POSIX record locks.
      EXPECT_TRUE(Open(kPath).Close().ok());
      // Byte 14 is the last one locked, and byte 15, tried below, is the first free one.
      EXPECT_EQ(second.Lock(14, 1).error(), DosError::kLockViolation);
      EXPECT_EQ(second.Lock(0, 0xFFFFFFFF).error(), DosError::kLockViolation);
      EXPECT_EQ(second.Unlock(10, 5).error(), DosError::kLockViolation);
      EXPECT_TRUE(second.Lock(15, 1).ok());
      EXPECT_TRUE(first.Lock(0, 10).ok());  // The refused request left nothing behind.
      // Frees bytes 10 to 14 but not the separate region 0 to 9, so byte 14 can now be locked by
      // the second handle while byte 9 is still refused.
      EXPECT_TRUE(first.Unlock(10, 5).ok());
      EXPECT_TRUE(second.Lock(14, 1).ok());
      EXPECT_EQ(second.Lock(9, 1).error(), DosError::kLockViolation);
    }
  }
}

TEST_F(Sharing, RegionLocksBindTheirOwnHandleAndKeepOthersFromTheirBytes) {
  File file = Open(kPath);
  ASSERT_TRUE(file.Lock(2, 4).ok());
  // Bytes 2 to 5 are locked, and each of these regions shares at least one of them: 0 to 2 touches
  // byte 2, and 5 to 13 touches byte 5. The handle's own lock counts against it as well.
  for (const auto& [offset, length] : {std::pair(2, 4), {0, 3}, {5, 9}, {3, 1}, {0, 99}}) {
    EXPECT_EQ(file.Lock(offset, length).error(), DosError::kLockViolation) << offset;
  }
  // A region is unlocked with exactly the offset and length it was locked with, not in part.
  EXPECT_EQ(file.Unlock(2, 3).error(), DosError::kLockViolation);
  // The end of this region does not fit in 32 bits, and must not wrap round into the bytes locked
  // above.
  EXPECT_TRUE(file.Lock(0xFFFFFFFF, 0xFFFFFFFF).ok());

  // The holder reads and writes its bytes; another handle only those around them.
  EXPECT_TRUE(file.WriteAt(2, AsBytes("WS")).ok());
  File other = Open(kPath);
  std::string bytes(2, '-');
  EXPECT_EQ(other.ReadAt(1, std::as_writable_bytes(std::span(bytes))).error(),
            DosError::kLockViolation);
  // Starts at the handle's position, 0, and would reach the locked bytes 2 and 3. It is refused as
  // a whole, with no byte written and the position unmoved, so the next Write puts RO at offset 0.
  const WriteResult refused = other.Write("ROWS");
  EXPECT_EQ(refused.error(), DosError::kLockViolation);
  EXPECT_EQ(refused.count(), 0U);
  EXPECT_TRUE(other.Write("RO").ok());
  EXPECT_EQ(*other.ReadAt(0, std::as_writable_bytes(std::span(bytes))), 2U);
  EXPECT_EQ(bytes, "RO");
  EXPECT_TRUE(file.Unlock(2, 4).ok());
  // Goes on at offset 2, since ReadAt leaves the position alone. The holder's WS is overwritten
  // and the file reads ROws.
  EXPECT_TRUE(other.Write("ws").ok());
  EXPECT_EQ(*ReadWholeFile(kPath), "ROws");
}

TEST_F(Sharing, EndsWhenTheHolderIsKilled) {
  test::ChildProcess holder([](const test::Rendezvous& parent) {
    File file = Open(kPath, Access::kReadWrite, Share::kDenyWrite);
    ASSERT_TRUE(file.Lock(1, 1).ok());
    parent.Signal();
    // Keeps the handle and its lock alive until the parent kills this process.
    parent.Await();
  });
  ASSERT_TRUE(holder.Await());
  File reader = Open(kPath, Access::kRead);
  EXPECT_EQ(reader.Lock(1, 1).error(), DosError::kLockViolation);
  std::string bytes(4, '-');
  EXPECT_EQ(reader.ReadAt(0, std::as_writable_bytes(std::span(bytes))).error(),
            DosError::kLockViolation);
  EXPECT_EQ(OpenError(kPath, Access::kWrite), DosError::kSharingViolation);

  // The child gets no chance to run its destructors, so both the share mode and the region lock
  // must end with the process itself.
  holder.Kill();
  EXPECT_EQ(*reader.ReadAt(0, std::as_writable_bytes(std::span(bytes))), 4U);
  EXPECT_TRUE(reader.Lock(1, 1).ok());
  EXPECT_EQ(OpenError(kPath, Access::kWrite), DosError::kNone);
}

TEST_F(Sharing, RacersTakeTurnsAtALockFileThatEachDeletes) {
  Race([] {
    File table = Open(kPath);
    for (int done = 0; done < kRounds;) {
      Result<File> lock = File::Create("D:\\t.lck", IfExists::kOpen, Share::kDenyAll);
      // Another racer holds the lock file. The round is not counted, so that each racer still
      // appends kRounds bytes.
      if (lock.error() == DosError::kSharingViolation) continue;
      ASSERT_EQ(lock.error(), DosError::kNone);
      AppendByte(table);
      // Deletes through the handle while the lock is still held. Were a racer left holding a file
      // whose name is gone, another could create a new one and both would append at once.
      ASSERT_EQ(lock->Delete().error(), DosError::kNone);
      ++done;
    }
  });
  // A lost append would leave fewer than 4 * 100 = 400 added bytes.
  EXPECT_EQ(scratch_.Read("T.DB"), "rows" + std::string(kRacers * kRounds, 'x'));
}

TEST_F(Sharing, RacersTakeTurnsAtARegionThroughReadOnlyHandles) {
  Race([] {
    File table = Open(kPath);
    File locker = Open(kPath, Access::kRead);
    for (int done = 0; done < kRounds;) {
      if (!locker.Lock(0, 1).ok()) continue;
      // The write goes through a handle that does not own the lock. It is allowed because it lands
      // at offset 4 or later, outside the locked byte 0.
      AppendByte(table);
      ASSERT_TRUE(locker.Unlock(0, 1).ok());
      ++done;
    }
  });
  EXPECT_EQ(scratch_.Read("T.DB"), "rows" + std::string(kRacers * kRounds, 'x'));
}

}  // namespace
}  // namespace qx::platform
