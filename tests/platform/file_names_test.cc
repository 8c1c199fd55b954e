// Deleting, renaming and replacing.

#include <filesystem>

#include "platform/file.h"
#include "platform/file_system.h"
#include "tests/common/faults.h"
#include "tests/platform/fixture.h"

namespace qx::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Each test starts with Cust.db holding "old". Most calls ask for it as CUST.DB, so a lookup that
// heeded case would miss it.
class FileNames : public OnDriveD {
 protected:
  FileNames() { scratch_.Write("Cust.db", "old"); }

  // Makes a second file beside Cust.db under a name the platform picks. The write is checked with
  // EXPECT because gtest's ASSERT macros do not compile in a function that returns a value.
  static File Replacement() {
    File file = *File::CreateUnique("D:\\");
    EXPECT_TRUE(file.Write("new").ok());
    return file;
  }
};

TEST_F(FileNames, RenamingRefusesATargetThatExistsInAnyCase) {
  scratch_.Write("Other.db", "other");
  EXPECT_EQ(RenameFile("D:\\CUST.DB", "D:\\OTHER.DB").error(), DosError::kAccessDenied);
  EXPECT_EQ(RenameFile("D:\\CUST.DB", "D:\\NO\\X").error(), DosError::kPathNotFound);
  EXPECT_EQ(RenameFile("D:\\NONE", "D:\\X").error(), DosError::kFileNotFound);
  EXPECT_TRUE(RenameFile("D:\\CUST.DB", "D:\\a.db").ok());
  // Without kAsGiven the new name is stored in capitals, as a.db became A.DB just above.
  EXPECT_TRUE(RenameFile("D:\\OTHER.DB", "D:\\b.bk3", Spelling::kAsGiven).ok());
  EXPECT_THAT(scratch_.Names(), ElementsAre("A.DB", "b.bk3"));
}

TEST_F(FileNames, RenamingExactlyRefusesOnlyTheSameSpelling) {
  scratch_.Write("Other.db", "other");
  EXPECT_EQ(AsOnDisk("D:\\OTHER.DB"), "D:\\Other.db");
  EXPECT_EQ(RenameFileExactly("D:\\CUST.DB", "D:\\Other.db").error(), DosError::kAccessDenied);
  // Other.db and other.db are two names on disk, so this succeeds where RenameFile would refuse.
  // It needs a scratch directory on a file system that tells case apart.
  EXPECT_TRUE(RenameFileExactly("D:\\CUST.DB", "D:\\other.db").ok());
  EXPECT_THAT(scratch_.Names(), ElementsAre("Other.db", "other.db"));
}

TEST_F(FileNames, AHolderDeletesOnlyWhenItIsAlone) {
  File holder = Open("D:\\CUST.DB");
  File other = Open("D:\\CUST.DB", Access::kRead);
  EXPECT_EQ(holder.Delete().error(), DosError::kSharingViolation);
  EXPECT_EQ(OpenError("D:\\CUST.DB"), DosError::kNone);  // It still shares the file.
  EXPECT_TRUE(other.Close().ok());
  // The refused attempt left the holder open, so it can try again once it is alone. Success closes
  // it as well.
  EXPECT_TRUE(holder.Delete().ok());
  EXPECT_FALSE(holder.is_open());
  EXPECT_THAT(scratch_.Names(), ElementsAre());
}

TEST_F(FileNames, AHolderReplacesItsFileKeepingTheNameAndThePermissions) {
  // The usual umasks do not give a new file 0604, so the last check fails if the replacement's own
  // mode survives.
  fs::permissions(scratch_.native("Cust.db"), fs::perms(0604));
  File holder = Open("D:\\CUST.DB", Access::kReadWrite, Share::kDenyAll);
  File replacement = Replacement();
  ASSERT_TRUE(holder.ReplaceWith(replacement).ok());
  EXPECT_EQ(replacement.path(), "D:\\CUST.DB");
  EXPECT_EQ(OpenError("D:\\CUST.DB"), DosError::kSharingViolation);
  EXPECT_THAT(scratch_.Names(), ElementsAre("Cust.db"));
  EXPECT_EQ(scratch_.Read("Cust.db"), "new");
  EXPECT_EQ(fs::status(scratch_.native("Cust.db")).permissions(), fs::perms(0604));
}

TEST_F(FileNames, AFailedReplacementLeavesTheOldFile) {
  File holder = Open("D:\\CUST.DB");
  File replacement = Replacement();
  // The same two files go through both rounds, so a failed sync or rename has to leave them
  // usable. The faults end with their round.
  for (const FileOperation operation : {FileOperation::kSync, FileOperation::kRename}) {
    test::DiskFaults faults;
    faults.FailNth(operation, 1);
    EXPECT_EQ(holder.ReplaceWith(replacement).error(), DosError::kWriteFault);
  }
  const File reader = Open("D:\\CUST.DB", Access::kRead);
  EXPECT_EQ(holder.ReplaceWith(replacement).error(), DosError::kSharingViolation);
  // The replacement still has its own file after three refusals. Left there, it would show up
  // among the names below.
  EXPECT_TRUE(replacement.Delete().ok());
  EXPECT_THAT(scratch_.Names(), ElementsAre("Cust.db"));
  EXPECT_EQ(scratch_.Read("Cust.db"), "old");
}

TEST_F(FileNames, ReplacingByNameFollowsALinkOrMakesTheFile) {
  // The link has to survive with its target's contents changed. Replacing the link itself would
  // leave "old" in Cust.db.
  fs::create_symlink("Cust.db", scratch_.native("LINK"));
  scratch_.Write("ONE", "one");
  scratch_.Write("TWO", "two");
  EXPECT_TRUE(ReplaceFile("D:\\ONE", "D:\\LINK").ok());
  EXPECT_TRUE(ReplaceFile("D:\\TWO", "D:\\Fresh", Spelling::kAsGiven).ok());
  EXPECT_THAT(scratch_.Names(), ElementsAre("Cust.db", "Fresh", "LINK"));
  EXPECT_EQ(scratch_.Read("Cust.db"), "one");
  EXPECT_EQ(scratch_.Read("Fresh"), "two");
}

TEST_F(FileNames, IdentityIsSeenThroughDrivesAndLinks) {
  fs::create_directory_symlink(".", scratch_.native("HERE"));
  EXPECT_TRUE(IsSameFile("D:\\here", scratch_.dos()));
  EXPECT_TRUE(IsSameFile("D:\\HERE\\cust.db", scratch_.dos("CUST.DB")));
  EXPECT_FALSE(IsSameFile("D:\\", "D:\\CUST.DB"));
  // A file that does not exist is not even the same as itself.
  EXPECT_FALSE(IsSameFile("D:\\NONE", "D:\\NONE"));
}

}  // namespace
}  // namespace qx::platform
