// Modules, global memory and programs.

#include "platform/module.h"

#include <sys/wait.h>

#include <filesystem>

#include "platform/file_system.h"
#include "platform/global_memory.h"
#include "platform/path.h"
#include "platform/program.h"
#include "tests/common/process.h"
#include "tests/platform/fixture.h"

namespace qx::platform {
namespace {

namespace fs = std::filesystem;
using Modules = OnDriveD;

// The count lives in the module, so it starts again at 1 after a real unload. The function is
// called without a check, so the module has to be loaded.
int CountCalls(ModuleHandle module) { return FindFunction<int()>(module, "COUNT_CALLS")(); }

TEST_F(Modules, CountTheirLoadsAndReallyUnload) {
  const ModuleHandle module = *LoadModule("PLAINMOD");
  EXPECT_GE(module, kFirstModuleHandle);
  // Another spelling with a suffix finds the same module and adds to its count.
  EXPECT_EQ(*LoadModule("PlainMod.dll"), module);
  EXPECT_EQ(ModuleLoadCount(module), 2);
  EXPECT_EQ(*ModuleFileName(module), *ProgramDirectory() + "PLAINMOD.DLL");
  EXPECT_EQ(*LoadedModuleFileName("plainmod"), *ModuleFileName(module));
  // The module does not define malloc. A plain symbol search would go on into the libraries it
  // depends on and find one.
  EXPECT_EQ(FindExport(module, "malloc"), nullptr);

  EXPECT_EQ(CountCalls(module), 1);
  // Two loads need two frees. After the first the module is still there with its state, so the
  // count goes on to 2.
  EXPECT_TRUE(FreeModule(module).ok());
  EXPECT_EQ(CountCalls(module), 2);
  EXPECT_TRUE(FreeModule(module).ok());
  EXPECT_EQ(FreeModule(module).error(), DosError::kInvalidHandle);
  EXPECT_EQ(FindExport(module, "COUNT_CALLS"), nullptr);

  // A module that had stayed in memory would answer 3. The temporary Module frees it again at the
  // end of the statement, so the next lookup fails.
  EXPECT_EQ(CountCalls(Module::Load("plainmod")->handle()), 1);
  EXPECT_EQ(LoadedModuleFileName("PLAINMOD").error(), DosError::kFileNotFound);
}

TEST_F(Modules, AreFoundByABareNameOnlyInTheProgramDirectory) {
  // This is a working module, so LOCAL can fail to load below just because of where it lies.
  fs::copy_file(test::ProgramPath("plainmod.so"), scratch_.native("local.so"));
  scratch_.Write("broken.so", "no module");
  const test::ScopedCurrentDirectory current("D:\\");
  EXPECT_EQ(LoadModule("LOCAL").error(), DosError::kFileNotFound);
  EXPECT_EQ(LoadModule("D:\\BROKEN.DLL").error(), DosError::kBadFormat);
  EXPECT_EQ(LoadModule("D:\\NO\\LOCAL.DLL").error(), DosError::kPathNotFound);
  EXPECT_TRUE(FileExists("LOCAL.DLL"));
  EXPECT_EQ(*SearchForFile("PLAINMOD.DLL"), *ProgramDirectory() + "PLAINMOD.DLL");
  // With a directory in the name, even ".\", the current directory is used.
  EXPECT_EQ(*ModuleFileName(Module::Load(".\\local")->handle()), "D:\\LOCAL.DLL");
}

TEST(GlobalMemory, GivesNothingForABadOrFreedHandle) {
  const GlobalHandle block = AllocateGlobal(684);
  ASSERT_NE(block, 0);
  EXPECT_EQ(GlobalSize(block), 684U);
  // The last byte is zero, as new blocks are cleared.
  EXPECT_EQ(static_cast<char*>(LockGlobal(block))[683], 0);
  EXPECT_EQ(LockGlobalOfSize(block, 684), LockGlobal(block));
  EXPECT_EQ(LockGlobalOfSize(block, 685), nullptr);
  EXPECT_TRUE(FreeGlobal(block));

  // Allocated after the free, so a handle reused at once would make the old one look valid.
  const GlobalHandle next = AllocateGlobal(1);
  for (const GlobalHandle bad : {block, GlobalHandle{0}}) {
    EXPECT_EQ(LockGlobal(bad), nullptr);
    EXPECT_EQ(LockGlobalOfSize(bad, 0), nullptr);
    EXPECT_EQ(GlobalSize(bad), 0U);
    EXPECT_FALSE(FreeGlobal(bad));
  }
  EXPECT_TRUE(FreeGlobal(next));
}

// Handle 0 means failure and ends the loop, which leaves the 0xFFFF other values of 16 bits. A
// handle given twice would fail its second free.
TEST(GlobalMemory, RunsOutOfHandlesWithoutGivingOneTwice) {
  std::vector<GlobalHandle> blocks;
  while (const GlobalHandle block = AllocateGlobal(1)) blocks.push_back(block);
  EXPECT_EQ(blocks.size(), 0xFFFFU);
  for (const GlobalHandle block : blocks) ASSERT_TRUE(FreeGlobal(block));
}

using Programs = OnDriveD;

TEST_F(Programs, StartInTheCurrentDirectoryWithTheirArgumentsUntouched) {
  // The script writes its arguments, each followed by a bar, to a file in its current directory.
  // That shows both where it ran and how the arguments were split.
  scratch_.Write("bin/tool", "#!/bin/sh\nprintf '%s|' \"$@\" > arguments\n");
  scratch_.Write("bin/junk", "no program");
  // A native file without a suffix answers to the .EXE name once it is executable, so the same
  // question has another answer after the permissions change.
  EXPECT_FALSE(FileExists("D:\\BIN\\TOOL.EXE"));
  for (const char* name : {"bin/tool", "bin/junk"}) {
    fs::permissions(scratch_.native(name), fs::perms::owner_all);
  }
  EXPECT_TRUE(FileExists("D:\\BIN\\TOOL.EXE"));
  EXPECT_EQ(StartProgram("D:\\BIN\\NONE.EXE").error(), DosError::kFileNotFound);
  EXPECT_EQ(StartProgram("D:\\BIN\\JUNK.EXE").error(), DosError::kBadFormat);

  const test::ScopedCurrentDirectory current("D:\\");
  // Spaces and shell characters have to arrive as they are. A shell in between would expand them.
  const int process = *StartProgram("BIN\\TOOL.EXE", {"a b", "$(x); *"});
  // The program runs on its own, so its output can be read only after it has ended.
  ASSERT_EQ(waitpid(process, nullptr, 0), process);
  EXPECT_EQ(scratch_.Read("arguments"), "a b|$(x); *|");
}

}  // namespace
}  // namespace qx::platform
