/*
 * Checks finding a module's directory and reading or changing the current one. The fixture mounts
 * a scratch directory as drive D and makes that directory current. A refused call must leave the
 * current directory as it was, or an empty string in the caller's buffer.
 */
#include "support/directories/directories.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "platform/module.h"
#include "platform/path.h"
#include "quarrix/return_codes.h"
#include "tests/common/files.h"
#include "tests/common/settings.h"

namespace qx::test {
namespace {

class Directories : public ::testing::Test {
 protected:
  static std::string Current() { return *platform::CurrentDirectory(); }

  // Declaration order matters: the drive and the current directory are both set up from the
  // scratch directory, so they must be undone before it goes.
  ScratchDirectory directory;
  ScopedDrive drive{'D', directory.native()};
  ScopedCurrentDirectory current{directory.dos()};
  platform::Result<platform::Module> module = platform::Module::Load("SYSSVCB");
};

TEST_F(Directories, AModulesDirectoryNeedsRoomForItsWholeFileName) {
  std::vector<char> buffer(platform::ModuleFileName(module->handle())->size() + 2);
  EXPECT_EQ(DirGetModuleDirectory("SYSSVCB", buffer), RC_OK);
  EXPECT_EQ(buffer.data(), *platform::ProgramDirectory());
  for (const char* name : {"", "SYSSVCA"}) {
    EXPECT_EQ(DirGetModuleDirectory(name, buffer), RC_BAD_PARAMETER) << name;
  }
  // One byte less still holds the file name and its terminator, yet is refused. The 'x' filling
  // proves that the failure itself empties the buffer.
  buffer.assign(buffer.size() - 1, 'x');
  EXPECT_EQ(DirGetModuleDirectory("SYSSVCB", buffer), RC_BAD_PARAMETER);
  EXPECT_STREQ(buffer.data(), "");
}

TEST_F(Directories, DriveAndDirectoryChangeTogetherOrNotAtAll) {
  directory.Write("TEMP/F", "");
  for (const char* path : {"", R"(d:\TEMP)", "D:", R"(D:\NONE)", R"(E:\)", R"(\TEMP)"}) {
    EXPECT_EQ(DirSetCurrentDirectory(path), kDirectoryNotChanged) << path;
    EXPECT_EQ(Current(), directory.dos()) << path;
  }
  EXPECT_EQ(DirSetCurrentDirectory("D:TEMP"), RC_OK);
  // D:\TEMP is 7 characters, so 8 bytes just hold it with its terminator and 7 do not.
  char text[8];
  EXPECT_EQ(DirGetCurrentDirectory(text), RC_OK);
  EXPECT_STREQ(text, R"(D:\TEMP)");
  EXPECT_EQ(DirGetCurrentDirectory({text, 7}), RC_BAD_PARAMETER);
  EXPECT_STREQ(text, "");
}

TEST_F(Directories, AModulesDirectoryIsEnteredOnlyIfTheWayBackIsKnown) {
  {
    const ScopedModuleDirectory at_home("SYSSVCB");
    EXPECT_EQ(Current(), *platform::ProgramDirectory());
  }
  EXPECT_EQ(Current(), directory.dos());

  // With this name the current path is 103 characters, too long to be kept for the return, so the
  // guard must stay where it is.
  const std::string too_long(100, 'L');
  std::filesystem::create_directory(directory.native(too_long));
  ASSERT_EQ(DirSetCurrentDirectory(drive.dos(too_long)), RC_OK);
  const ScopedModuleDirectory at_home("SYSSVCB");
  EXPECT_EQ(Current(), drive.dos(too_long));
}

}  // namespace
}  // namespace qx::test
