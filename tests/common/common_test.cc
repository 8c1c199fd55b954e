// The helpers on which other tests rely to fail.

#include <gtest/gtest.h>

#include <csignal>
#include <list>

#include "platform/file.h"
#include "tests/common/files.h"
#include "tests/common/process.h"
#include "tests/common/settings.h"

namespace qx::test {
namespace {

// Forty directories exist at once, more than there are drive letters. The file is written by its
// native path and read back by a DOS path in capitals.
TEST(ScratchDirectory, HasADosPathHoweverManyThereAre) {
  std::list<ScratchDirectory> directories(40);
  // The path is copied because clear() destroys the directory it comes from.
  const std::filesystem::path last = directories.back().native();
  directories.back().Write("sub/x", "text");
  EXPECT_EQ(*platform::ReadWholeFile(directories.back().dos("SUB\\X")), "text");
  directories.clear();
  EXPECT_FALSE(std::filesystem::exists(last.parent_path()));
}

TEST(ChildProcess, ReportsFailedExpectationsAndSignals) {
  EXPECT_EQ(RunInChild([] {}), 0);
  EXPECT_EQ(RunInChild([] { ADD_FAILURE() << "This failure is intended."; }), 1);
  // The parent never signals this child, so it can only end by being killed when the wait of zero
  // seconds runs out.
  ChildProcess stuck([](const Rendezvous& parent) { parent.Await(); });
  EXPECT_EQ(stuck.Wait(std::chrono::seconds(0)), kSignalExitBase + SIGKILL);
  EXPECT_FALSE(stuck.Await());
}

TEST(RunProgram, PassesInputAndSettingsAndCapturesTheOutcome) {
  const ScratchDirectory scratch;
  const ScopedDrive share('N', scratch.native(), platform::DriveKind::kRemote);
  const ProgramOutcome outcome = RunProgram(
      {"sh", "-c", "cat; echo $WORD; echo \"$QUARRIX_DRIVES\" >&2; exit 3"},
      {.input = "in ", .environment = {{"WORD", "word"}}, .directory = scratch.native()});
  EXPECT_EQ(outcome.exit_code, 3);
  EXPECT_EQ(outcome.out, "in word\n");
  EXPECT_NE(outcome.err.find("N=" + scratch.native().string() + "/,remote"), std::string::npos);
  EXPECT_EQ(RunProgram({"/no/such/program"}).exit_code, 127);
}

}  // namespace
}  // namespace qx::test
