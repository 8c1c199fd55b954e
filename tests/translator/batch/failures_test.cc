// Whatever fails, and whenever Cancel comes, every file but the log is as it was.

#include <filesystem>

#include "platform/file.h"
#include "platform/file_system.h"
#include "tests/common/faults.h"
#include "tests/translator/batch/fixture.h"

namespace qx::translator {
namespace {

using platform::FileOperation;
using ::testing::AnyOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::StartsWith;

// Asks for Cancel after the given number of checks: with 2, the first two answer false and the
// third true. With 0 the first check cancels.
class CancelAfter : public BatchProgress {
 public:
  explicit CancelAfter(int checks) : checks_left_(checks) {}
  bool XlPumpMessages() override { return --checks_left_ < 0; }

 private:
  int checks_left_;
};

// The parameter says whether the batch is in place.
class FailingBatch : public Batch, public ::testing::WithParamInterface<bool> {
 protected:
  // Both modes find files in the way, a backup at the source and two old files at the target, so a
  // run has to ask before it writes.
  FailingBatch() {
    source_.Write("A.WK3", kOldWorksheet);
    source_.Write("A.bk3", "old backup");
    source_.Write("A.fm3", "formats");
    target_.Write("a.wk3", "old target");
    target_.Write("a.fm3", "old formats");
  }

  static bool in_place() { return GetParam(); }

  // Says whether the file was translated. If it was not, nothing may have changed.
  bool Translates(BatchProgress&& progress = {}) {
    // Taken before the run, so that leftover temporaries, lost files and changed contents show up
    // alike.
    const Files sources = FilesIn(source_);
    const Files targets = FilesIn(target_);
    TranslateTo(in_place() ? source_.dos() : target_.dos(), {"A.WK3"}, std::move(progress));
    // A success leaves its files behind, and the next run in the same test starts from them.
    if (boxes.back() == kOneTranslated) return true;
    EXPECT_EQ(FilesIn(source_), sources);
    EXPECT_EQ(FilesIn(target_), targets);
    return false;
  }

  void ExpectFailure(const ::testing::Matcher<std::string>& message) {
    EXPECT_FALSE(Translates());
    EXPECT_THAT(boxes, Contains(message));
    EXPECT_EQ(boxes.back(), kNoneTranslated);
  }

  // Fails each such operation on these files in turn, and gives how many there are.
  int FailEach(FileOperation operation, const char* suffix,
               const ::testing::Matcher<std::string>& message) {
    // Moves the fault one operation further each round until the batch succeeds untouched: if
    // rounds 1 and 2 fail and round 3 succeeds, there are 2 operations.
    for (int n = 1;; ++n) {
      test::DiskFaults faults;
      faults.OnlyFilesEndingIn(suffix);
      faults.FailNth(operation, n);
      if (Translates()) {
        // A success after a struck fault would mean that the failure was swallowed.
        EXPECT_FALSE(faults.struck());
        return n - 1;
      }
      EXPECT_THAT(boxes, Contains(message)) << n;
      // The batch failed for another reason, which a higher n would not cure; 0 ends the loop and
      // fails the caller's count.
      if (!faults.struck()) return 0;
    }
  }

  // The file stays open for as long as the returned object lives, so callers must keep it.
  static platform::File Lock(const std::string& path) {
    return *platform::File::Open(path, platform::Access::kRead, platform::Share::kDenyNone);
  }
};

INSTANTIATE_TEST_SUITE_P(InPlaceOrNot, FailingBatch, ::testing::Bool());

TEST_P(FailingBatch, ARefusedWorksheet) {
  source_.Write("A.WK3", test::WorksheetBuilder().Label("A1", "x").Password().Build());
  ExpectFailure("File is password protected");
  source_.Write("A.WK3", "no worksheet");
  ExpectFailure("Input file is not .WK1 or .WK3");
}

TEST_P(FailingBatch, CancelAtAnyMoment) {
  int checks = 0;
  // Cancels one check later each time until a run gets through, so that each check in turn is the
  // moment of Cancel.
  for (; !Translates(CancelAfter(checks)); ++checks) {
    ASSERT_EQ(boxes.back(), kNoneTranslated);
    ASSERT_LT(checks, 1000);
  }
  EXPECT_GT(checks, 10);
}

TEST_P(FailingBatch, AFailedReadWriteSyncOrClose) {
  // The suffix 3 takes in .WK3, .bk3 and .fm3.
  EXPECT_GT(FailEach(FileOperation::kRead, "3", "Low level IO"), 0);
  for (const auto operation :
       {FileOperation::kWrite, FileOperation::kSync, FileOperation::kClose}) {
    // In place only the worksheet has a temporary; elsewhere the copied companion has one too.
    EXPECT_EQ(FailEach(operation, ".TMP", "Error writing to output file"), in_place() ? 1 : 2);
  }
}

TEST_P(FailingBatch, AFailedRename) {
  const auto message = AnyOf(StartsWith("Cannot open input"), StartsWith("Cannot open output"));
  EXPECT_EQ(FailEach(FileOperation::kRename, "3", message), 2);
  EXPECT_EQ(FailEach(FileOperation::kRename, ".TMP", message), in_place() ? 1 : 2);
}

TEST_P(FailingBatch, ALockedWorksheet) {
  const platform::File lock = Lock(source_.dos("A.WK3"));
  ExpectFailure(in_place() ? source_.dos("A.WK3 is in use by another process.")
                           : "Cannot open input file (" + source_.dos("A.WK3)"));
}

TEST_P(FailingBatch, ALockedOrReadOnlyFileInTheWay) {
  const std::vector<std::string> in_the_way =
      in_place() ? std::vector{source_.dos("A.BK3")}
                 : std::vector{target_.dos("A.WK3"), target_.dos("A.FM3")};
  for (const std::string& path : in_the_way) {
    // In place it is the backup that stands in the way, yet the message names the worksheet.
    const std::string message = in_place() ? "Cannot open input file (" + source_.dos("A.WK3)")
                                           : "Cannot open output file (" + path + ")";
    platform::File lock = Lock(path);
    ExpectFailure(message);
    // The lock is released first, so that the second failure is due to the read-only mark alone.
    // The mark is cleared before the next path for the same reason.
    ASSERT_TRUE(lock.Close().ok() && platform::SetReadOnly(path, true).ok());
    ExpectFailure(message);
    ASSERT_TRUE(platform::SetReadOnly(path, false).ok());
  }
}

TEST_P(FailingBatch, AReadOnlyWorksheetLeavesNoTemporaryEither) {
  ASSERT_TRUE(platform::SetReadOnly(source_.dos("A.WK3"), true).ok());
  // A count above 0 also needs the last round to succeed, so a read-only worksheet is still
  // translated.
  EXPECT_GT(FailEach(FileOperation::kSync, ".TMP", "Error writing to output file"), 0);
}

TEST_P(FailingBatch, AnyAnswerButYes) {
  for (const Button answer : {Button::kNo, Button::kCancel}) {
    answers = {answer};
    EXPECT_FALSE(Translates());
    EXPECT_THAT(boxes, ElementsAre(in_place() ? kAskInPlace : kAskTargets));
    if (!in_place()) continue;
    // An in-place batch asks twice here, so this refusal comes at the backup question.
    answers = {Button::kYes, answer};
    EXPECT_FALSE(Translates());
    EXPECT_THAT(boxes, ElementsAre(kAskInPlace, kAskBackups));
  }
}

TEST_F(Batch, ATargetThatTakesNoFileStopsTheBatchBeforeItBegins) {
  source_.Write("A.WK3", kOldWorksheet);
  EXPECT_FALSE(TranslateTo("C:\\sys", {"A.WK3"}));  // Not even root may create a file there.
  EXPECT_THAT(boxes, ElementsAre("The target directory is write-protected."));
  EXPECT_FALSE(TranslateTo(target_.dos("gone"), {"A.WK3"}));
  EXPECT_THAT(boxes, ElementsAre("Cannot open output file (" + target_.dos("GONE\\A.WK3)")));
}

TEST_F(Batch, ATargetFileThatIsALinkToTheWorksheetIsRefused) {
  target_.Write("A.WK3", kOldWorksheet);
  // The source is the link here: writing the target would overwrite the very worksheet being read.
  std::filesystem::create_symlink(target_.native("A.WK3"), source_.native("A.WK3"));
  TranslateTo(target_.dos(), {"A.WK3"});
  EXPECT_EQ(boxes.back(), kNoneTranslated);
  EXPECT_EQ(FilesIn(target_), (Files{{"A.WK3", kOldWorksheet}}));
}

}  // namespace
}  // namespace qx::translator
