/*
 * Opens, creates, reads, writes and closes files on the scratch drive, then compares what the
 * calls report with what lies on the disk. Files are used first as objects and then through
 * numbered handles, which lead back to such objects. Tests that change the time zone, signals or
 * resource limits run in a child process, so the tests after them do not inherit the change. The
 * last tests check the fault injection itself, since other tests rely on its counting.
 */
#include "platform/file.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <array>
#include <csignal>
#include <ctime>
#include <filesystem>

#include "platform/bytes.h"
#include "platform/file_handle.h"
#include "platform/file_system.h"
#include "tests/common/faults.h"
#include "tests/common/process.h"
#include "tests/platform/fixture.h"

namespace qx::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using Files = OnDriveD;

TEST_F(Files, ReadAndWriteAtAPositionThatOffsetCallsLeaveAlone) {
  File file = *File::Create("D:\\F", IfExists::kFail, Share::kDenyAll);
  EXPECT_TRUE(file.Write("abcdef").ok());
  // Four back from the end of six bytes is position 2, where the plain Read below has to start.
  EXPECT_EQ(*file.Seek(-4, SeekOrigin::kEnd), 2U);
  // Writing at 7 leaves a gap at 6 that reads as a zero byte and makes the file eight bytes long.
  // ReadAt(7) therefore finds one byte for its buffer of three, and neither call moves the
  // position from 2.
  EXPECT_TRUE(file.WriteAt(7, AsBytes("h")).ok());
  std::array<std::byte, 3> buffer;
  EXPECT_EQ(*file.ReadAt(7, buffer), 1U);
  EXPECT_EQ(*file.Read(buffer), 3U);
  EXPECT_EQ(AsText(buffer), "cde");
  // The position is now 5, after "cde", and 5 - 6 would lie before the start. The refused seek
  // leaves it at 5, so the rest of the file is "f", the gap and "h". The expected string needs its
  // length because of the zero byte.
  EXPECT_EQ(file.Seek(-6, SeekOrigin::kCurrent).error(), DosError::kSeekError);
  EXPECT_EQ(*file.ReadToEnd(), std::string("f\0h", 3));

  EXPECT_TRUE(file.Truncate(2).ok());
  // Reserving sets space aside without changing the size, which is still 2 afterwards.
  EXPECT_TRUE(file.Reserve(100000).ok());
  EXPECT_TRUE(file.Sync().ok());
  EXPECT_EQ(*file.Size(), 2U);
  EXPECT_TRUE(file.Close().ok());
  EXPECT_EQ(scratch_.Read("F"), "ab");

  const std::string large(16384, 'x');
  scratch_.Write("LARGE", large);
  EXPECT_EQ(*ReadWholeFile("D:\\LARGE"), large);
}

TEST_F(Files, AreCreatedInUpperCaseUnlessTheyExistOrTheCallerAsks) {
  scratch_.Write("Old.Db", "old");
  EXPECT_EQ(File::Create("D:\\OLD.DB", IfExists::kFail, Share::kDenyNone).error(),
            DosError::kFileExists);
  // Opening keeps the three bytes of "old", and truncating drops them. Both find Old.Db and leave
  // its spelling alone, as the names below show.
  EXPECT_EQ(*File::Create("D:\\old.db", IfExists::kOpen, Share::kDenyNone)->Size(), 3U);
  EXPECT_EQ(*File::Create("D:\\OLD.DB", IfExists::kTruncate, Share::kDenyNone)->Size(), 0U);

  // A mask of 027 turns 0666 into 0640, the mode expected below. The mask belongs to the whole
  // process, so it is put back at once.
  const mode_t previous_mask = umask(027);
  EXPECT_TRUE(File::Create("D:\\new.db", IfExists::kOpen, Share::kDenyNone).ok());
  umask(previous_mask);
  EXPECT_TRUE(
      File::Create("D:\\My.wk3", IfExists::kFail, Share::kDenyNone, Spelling::kAsGiven).ok());
  EXPECT_THAT(scratch_.Names(), ElementsAre("My.wk3", "NEW.DB", "Old.Db"));
  EXPECT_EQ(fs::status(scratch_.native("NEW.DB")).permissions(), fs::perms(0640));
}

TEST_F(Files, ThatAreNotOrdinaryFilesAreRefusedWithoutHanging) {
  fs::create_directory(scratch_.native("DIR"));
  fs::create_symlink("nowhere", scratch_.native("LINK"));
  // A plain open of a pipe for reading waits until somebody opens it for writing. Nobody does
  // here, so an open that did not guard against this would hang the test.
  ASSERT_EQ(mkfifo(scratch_.native("PIPE").c_str(), 0600), 0);
  const std::pair<const char*, DosError> cases[] = {{"D:\\NONE", DosError::kFileNotFound},
                                                    {"D:\\LINK", DosError::kFileNotFound},
                                                    {"D:\\DIR", DosError::kAccessDenied},
                                                    {"D:\\", DosError::kAccessDenied},
                                                    {"D:\\PIPE", DosError::kAccessDenied}};
  for (const auto& [path, error] : cases) EXPECT_EQ(OpenError(path), error) << path;
  // A bad access mode is reported ahead of the missing file.
  EXPECT_EQ(OpenError("D:\\NONE", static_cast<Access>(3)), DosError::kInvalidAccess);
}

TEST_F(Files, DoOnlyWhatTheirAccessModeAllows) {
  scratch_.Write("F", "data");
  // Opening succeeds in these three cases; it is the operation that is refused.
  EXPECT_EQ(Open("D:\\F", Access::kRead).Write("x").error(), DosError::kAccessDenied);
  EXPECT_EQ(Open("D:\\F", Access::kRead).Truncate(0).error(), DosError::kAccessDenied);
  EXPECT_EQ(Open("D:\\F", Access::kWrite).ReadToEnd().error(), DosError::kAccessDenied);
}

// Root is not bound by permission bits, so when the tests run as root these refusals cannot rest
// on the system's own check of them.
TEST_F(Files, ThatAreReadOnlyCannotBeChangedEvenByRoot) {
  scratch_.Write("F", "data");
  scratch_.Write("NEW", "new");
  ASSERT_TRUE(SetReadOnly("D:\\F", true).ok());
  EXPECT_EQ(GetFileInfo("D:\\F")->attributes, kAttributeArchive | kAttributeReadOnly);
  EXPECT_EQ(OpenError("D:\\F", Access::kWrite), DosError::kAccessDenied);
  EXPECT_EQ(File::Create("D:\\F", IfExists::kTruncate, Share::kDenyAll).error(),
            DosError::kAccessDenied);
  EXPECT_EQ(DeleteFile("D:\\F").error(), DosError::kAccessDenied);
  EXPECT_EQ(ReplaceFile("D:\\NEW", "D:\\F").error(), DosError::kAccessDenied);
  EXPECT_EQ(*ReadWholeFile("D:\\F"), "data");

  // The mark has to come off before the file can be deleted.
  ASSERT_TRUE(SetReadOnly("D:\\F", false).ok());
  EXPECT_TRUE(DeleteFile("D:\\F").ok());
}

TEST_F(Files, CarryLocalTimesInTwoSecondSteps) {
  scratch_.Write("F", "");
  // tzset changes the zone of the whole process. The child's failed checks do not reach this
  // process's gtest, so its exit code has to report them.
  const int exit_code = test::RunInChild([&] {
    // WEST5 is a made-up zone five hours behind UTC without summer time, so the result does not
    // depend on the machine's zone files.
    const test::ScopedVariable zone("TZ", "WEST5");
    tzset();
    File file = Open("D:\\F");
    const FileTime time = ToFileTime({1994, 2, 1, 13, 5, 9});
    // The date packs 14 years since 1980, month 2 and day 1: 14 * 512 + 2 * 32 + 1 = 0x1C41. The
    // time packs hour 13, minute 5 and half of 9 seconds rounded down: 13 * 2048 + 5 * 32 + 4 =
    // 0x68A4.
    EXPECT_EQ(time, (FileTime{0x1C41, 0x68A4}));
    EXPECT_TRUE(file.SetModifiedTime(time).ok());
    // February has no 31st. The refusal must leave the time set just before, which the checks
    // below read.
    EXPECT_EQ(file.SetModifiedTime(ToFileTime({1994, 2, 31})).error(), DosError::kInvalidParameter);

    struct stat native;
    ASSERT_EQ(stat(scratch_.native("F").c_str(), &native), 0);
    EXPECT_EQ(native.st_mtime, 760125908);  // 18:05:08 UTC
    EXPECT_EQ(*file.ModifiedTime(), time);
    EXPECT_EQ(ToLocalTime(GetFileInfo("D:\\F")->modified), (LocalTime{1994, 2, 1, 13, 5, 8}));
  });
  EXPECT_EQ(exit_code, 0);
  // The packed form starts in 1980, so an earlier date becomes its first day.
  EXPECT_EQ(ToLocalTime(ToFileTime({1970, 6, 6})), (LocalTime{1980, 1, 1}));
}

TEST_F(Files, ReportTheSystemsLimitsAsDosErrors) {
  const int exit_code = test::RunInChild([&] {
    File file = *File::Create("D:\\F", IfExists::kFail, Share::kDenyNone);
    // Just the soft limit is lowered. The hard one stays unlimited, so the process may raise the
    // soft one again.
    const rlimit three_bytes = {3, RLIM_INFINITY};
    const rlimit unlimited = {RLIM_INFINITY, RLIM_INFINITY};
    // By default this signal ends a process that writes past its limit. Ignored, it lets the write
    // return an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &three_bytes);
    // Three of the six bytes fit. The result carries the error and the count together, so a caller
    // can tell how far the write got.
    const WriteResult written = file.Write("abcdef");
    setrlimit(RLIMIT_FSIZE, &unlimited);
    EXPECT_EQ(written.error(), DosError::kDiskFull);
    EXPECT_EQ(written.count(), 3U);

    // A soft limit of 0 stops new descriptors while those already open keep working. It is raised
    // again before the check.
    const rlimit no_descriptors = {0, 64};
    const rlimit some_descriptors = {64, 64};
    setrlimit(RLIMIT_NOFILE, &no_descriptors);
    const DosError error = OpenError("D:\\F");
    setrlimit(RLIMIT_NOFILE, &some_descriptors);
    EXPECT_EQ(error, DosError::kTooManyFiles);
  });
  EXPECT_EQ(exit_code, 0);
}

TEST_F(Files, GoByNumbersThatTurnBadWhenClosed) {
  scratch_.Write("F", "data");
  const FileHandle handle = *MakeFileHandle(Open("D:\\F", Access::kRead, Share::kDenyAll));
  EXPECT_EQ(*FileOf(handle).ReadToEnd(), "data");
  EXPECT_TRUE(CloseFileHandle(handle).ok());

  // Taken after the close, so that a number handed out twice would show: calls through the old
  // handle would then reach this open file and succeed.
  const FileHandle next = *MakeFileHandle(Open("D:\\F"));
  for (const FileHandle bad : {handle, FileHandle{3}, FileHandle{0xFFFF}}) {
    // FileOf gives a File even for a bad number, and that File refuses the operations below with
    // kInvalidHandle.
    File& file = FileOf(bad);
    for (const Status status : std::initializer_list<Status>{
             file.ReadToEnd(), file.Write("x"), file.Seek(0), file.Size(), file.Truncate(0),
             file.Sync(), file.Lock(0, 1), file.Delete(), CloseFileHandle(bad)}) {
      EXPECT_EQ(status.error(), DosError::kInvalidHandle);
    }
  }
  // The handle still closes properly, so none of the calls on bad numbers touched it.
  EXPECT_TRUE(CloseFileHandle(next).ok());
}

TEST(StandardHandles, WriteAtTheSharedPositionAndStayOpen) {
  ::testing::internal::CaptureStdout();
  // The results are kept and checked after the capture ends, because a failure message printed
  // before then could land in the captured text.
  const Status first = FileOf(kStandardOutput).Write("one ");
  // Closing a standard handle reports success but leaves it open, so "two" still arrives.
  const Status closed = CloseFileHandle(kStandardOutput);
  const Status second = FileOf(kStandardOutput).Write("two");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "one two");
  EXPECT_TRUE(first.ok() && closed.ok() && second.ok());
}

using Faults = OnDriveD;

TEST_F(Faults, StrikeTheNthOperationOnTheChosenFiles) {
  scratch_.Write("T.DB", "");
  scratch_.Write("T.LCK", "");
  File table = Open("D:\\T.DB");
  test::DiskFaults faults;
  // The ending matches T.DB whatever its case. The write to T.LCK is not counted, so "b" is the
  // second write and fails.
  faults.OnlyFilesEndingIn(".db");
  faults.FailNth(FileOperation::kWrite, 2);
  faults.FailNth(FileOperation::kRead, 1);
  faults.FailNth(FileOperation::kClose, 1);
  EXPECT_TRUE(table.Write("a").ok());
  EXPECT_TRUE(Open("D:\\T.LCK").Write("a").ok());
  EXPECT_EQ(table.Write("b").error(), DosError::kWriteFault);
  // The failed write of "b" did not move the position, so "c" lands right after "a".
  EXPECT_TRUE(table.Write("c").ok());
  EXPECT_EQ(table.ReadToEnd().error(), DosError::kReadFault);
  // A failed close is reported as a write fault.
  EXPECT_EQ(table.Close().error(), DosError::kWriteFault);
  EXPECT_EQ(scratch_.Read("T.DB"), "ac");
}

TEST_F(Faults, FillTheDiskButSpareWhatIsWrittenOrReserved) {
  File file = *File::Create("D:\\F", IfExists::kFail, Share::kDenyAll);
  test::DiskFaults faults;
  // There is room for six more bytes. Reserving takes four of them, and the write uses those four
  // and the two left, so it stops after "abcdef".
  faults.FillDiskAfter(6);
  EXPECT_TRUE(file.Reserve(4).ok());
  const WriteResult written = file.Write("abcdefgh");
  EXPECT_EQ(written.error(), DosError::kDiskFull);
  EXPECT_EQ(written.count(), 6U);
  // These bytes already have their space, so a full disk does not matter. The write at 100 would
  // need new space and gets none.
  EXPECT_TRUE(file.WriteAt(0, AsBytes("AB")).ok());
  EXPECT_EQ(file.WriteAt(100, AsBytes("x")).count(), 0U);
  EXPECT_EQ(file.Reserve(7).error(), DosError::kDiskFull);
  EXPECT_EQ(scratch_.Read("F"), "ABcdef");
}

}  // namespace
}  // namespace qx::platform
