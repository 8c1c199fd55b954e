// The real programs and their windows, worked from the keyboard.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "platform/window_class.h"
#include "quarrix/translator.h"
#include "tests/platform/ui/display.h"
#include "tests/translator/common/worksheet_builder.h"

namespace qx::test {
namespace {

using ::testing::ContainsRegex;
using ::testing::ElementsAre;

const std::string kTitle = "Calvix Release 4 Macro Translator";
const std::string kShortTitle = "Macro Translator";
const std::string kQuestionTitle = "WARNING";

std::string WorksheetWith(const std::string& macro) {
  return WorksheetBuilder().Macro("\\A", "A1", {macro}).Build();
}

class Xltool : public ::testing::Test {
 protected:
  std::unique_ptr<ChildProcess> Start(const std::string& program, const std::string& option = "") {
    std::vector<std::string> command = {ProgramPath(program)};
    if (!option.empty()) command.push_back(option);
    return display_.Start(command, directory_.native());
  }

  // Waits for a box, presses keys that close it, and waits until it has gone.
  void Answer(const std::string& title, const std::string& keys) {
    const Window box = display_.NextWindow(title);
    box.Press(keys);
    box.WaitUntilGone();
  }

  ScratchDirectory directory_;
  Display display_;
};

TEST_F(Xltool, TheLoaderStartsOneTranslatorWhichRunsTwoBatches) {
  directory_.Write("@a&b.WK3", WorksheetWith("{alt}fsnabc~"));
  directory_.Write("SECOND.WK3", WorksheetWith("{alt}fs"));
  directory_.Write("out/README", "");
  ASSERT_EQ(Start("xlload", "-t")->Wait(), TRANSLATOR_RAN);
  const Window main = display_.NextWindow(kTitle);

  for (const char* program : {"xlload", "xltool"}) {
    main.Minimize();
    EXPECT_EQ(Start(program)->Wait(), TRANSLATOR_RAN);
    WaitUntil("the translator to come back", [&] { return main.IsVisible(); });
  }
  EXPECT_EQ(display_.CountWindows(kTitle), 1);

  main.Press("space Return");
  Answer(kQuestionTitle, "Return");  // No is the default.
  EXPECT_THAT(directory_.Names(), ElementsAre("@a&b.WK3", "CVXWR1X.MOD", "SECOND.WK3", "out"));
  main.Press("alt+t");
  Answer(kQuestionTitle, "y");
  Answer(kTitle, "Return");
  EXPECT_EQ(directory_.Read("@a&b.WK3"), WorksheetWith(R"({store "abc"})"));

  main.Press("Down space alt+t");
  Answer(kQuestionTitle, "alt+y");
  Answer(kTitle, "Return");
  Answer(kTitle, "Escape");
  EXPECT_THAT(directory_.Read("XLLOAD.LOG"),
              ContainsRegex("SECOND.WK3.*\n={44}\r\n\r\n\r\nCalvix.*@a&b.WK3"));
  EXPECT_THAT(directory_.Names(), ElementsAre("@a&b.WK3", "@a&b.bk3", "CVXWR1X.MOD", "SECOND.WK3",
                                              "SECOND.bk3", "XLLOAD.LOG", "out"));

  // Enter in the list of target directories opens one, although a worksheet is selected.
  main.Press("space alt+g Down Down Return alt+t");
  Answer(kTitle, "Return");  // "{keep}" now reads as a call of a range that is not there.
  Answer(kTitle, "Return");
  EXPECT_EQ(directory_.Read("out/SECOND.WK3"), WorksheetWith("{keep}"));

  main.Press("alt+x");
  EXPECT_TRUE(platform::WaitForWindowToClose(TRANSLATOR_WINDOW_CLASS, kProcessTimeout).ok());
}

TEST_F(Xltool, CancelLeavesTheWorksheetAndTheDialogIsDeafMeanwhile) {
  // The box for a duplicate cell holds the batch up, and the macros would then run for minutes.
  WorksheetBuilder builder;
  builder.Label("B1", "twice").Label("B1", "twice").Name("\\A", "A1");
  std::string keys = "{alt}f";
  while (keys.size() < 2000) keys += "{down 32767}";
  for (uint16_t row = 0; row < 2000; ++row) builder.Label({.row = row}, keys);
  directory_.Write("LONG.WK3", builder.Build());

  const auto program = Start("xltool", "-t");
  const Window main = display_.NextWindow(kTitle);
  main.Press("space alt+t");
  Answer(kQuestionTitle, "y");
  const Window progress = display_.NextWindow(kShortTitle);
  Answer(kTitle, "alt+o");
  constexpr int kExitButtonX = 500;
  constexpr int kExitButtonY = 368;
  main.Click(kExitButtonX, kExitButtonY);
  progress.Press("Escape");
  Answer(kTitle, "Return");

  EXPECT_THAT(directory_.Names(), ElementsAre("CVXWR1X.MOD", "LONG.WK3", "XLLOAD.LOG"));
  EXPECT_TRUE(directory_.Read("LONG.WK3") == builder.Build());
  main.Click(kExitButtonX, kExitButtonY);
  EXPECT_EQ(program->Wait(), TRANSLATOR_RAN);
}

TEST_F(Xltool, WarnsOfARunningSpreadsheetAndOffersHelpAndAbout) {
  const auto spreadsheet = platform::WindowClass::Register("CVXWParent");
  const auto program = Start("xltool", "-t");
  WaitUntil("the warning", [&] { return display_.CountWindows(kTitle) == 2; });
  const Window main = display_.NextWindow(kTitle);
  const Window warning = display_.NextWindow(kTitle);
  warning.Press("alt+h");
  Answer("Macro Translator Help", "Down Escape");
  warning.Press("alt+o");
  warning.WaitUntilGone();

  main.Press("Escape alt+f a");
  Answer("About Translator", "Return");
  main.Press("alt+F4");
  EXPECT_EQ(program->Wait(), TRANSLATOR_RAN);
}

TEST_F(Xltool, CompilesWithoutADisplayAndThenWorksFromTheCompiledModel) {
  const ProgramOptions no_display = {.environment = {{"DISPLAY", ""}},
                                     .directory = directory_.native()};
  const ProgramOutcome windowless = RunProgram({ProgramPath("xltool")}, no_display);
  EXPECT_EQ(windowless.exit_code, TRANSLATOR_NO_DISPLAY);
  EXPECT_EQ(windowless.err, "xltool: Cannot open the display\n");
  const ProgramOutcome compiled = RunProgram({ProgramPath("xltool"), "-c"}, no_display);
  EXPECT_EQ(compiled.exit_code, TRANSLATOR_RAN);
  EXPECT_EQ(compiled.err, "");

  const ScopedVariable path("PATH", directory_.native().string() + ":" + std::getenv("PATH"));
  directory_.Write("A.WK3", WorksheetWith("{alt}fsnabc~"));
  auto program = Start("xltool");
  const Window main = display_.NextWindow(kTitle);
  main.Press("space Return");
  Answer(kQuestionTitle, "y");
  Answer(kTitle, "Return");
  main.Press("Return");  // With nothing selected, Exit is the default.
  EXPECT_EQ(program->Wait(), TRANSLATOR_RAN);
  EXPECT_EQ(directory_.Read("A.WK3"), WorksheetWith(R"({store "abc"})"));

  // After the one box for a cut model, the program ends by itself.
  std::filesystem::resize_file(directory_.native("CVXWR1X.MOD"), 1000);
  program = Start("xltool");
  WaitUntil("the error box", [&] { return display_.CountWindows(kTitle) == 1; });
  EXPECT_EQ(display_.CountWindows(kShortTitle), 1);  // The splash window is still up.
  display_.NextWindow(kTitle).Press("alt+o");
  EXPECT_EQ(program->Wait(), TRANSLATOR_RAN);
}

TEST_F(Xltool, TheSplashWindowPutsTheNoticesAtTheirPlace) {
  const ProgramOptions no_display = {.environment = {{"DISPLAY", ""}},
                                     .directory = directory_.native()};
  ASSERT_EQ(RunProgram({ProgramPath("xltool"), "-c"}, no_display).exit_code, TRANSLATOR_RAN);
  const ScopedVariable path("PATH", directory_.native().string() + ":" + std::getenv("PATH"));
  // The one box for a cut model keeps the splash window up.
  std::filesystem::resize_file(directory_.native("CVXWR1X.MOD"), 1000);
  auto program = Start("xltool");
  WaitUntil("the error box", [&] { return display_.CountWindows(kTitle) == 1; });
  const Window box = display_.NextWindow(kTitle);
  box.Move(0, 0);  // Off the splash window, which is centred.

  // The notices start at 1/16 of the width less 6, and 11/16 of the height down: their first dots
  // are a letter's leading below that.
  constexpr int kWidth = 448;
  constexpr int kHeight = 256;
  constexpr int kNoticesLeft = kWidth / 32 * 2 - 6;
  constexpr int kNoticesTop = kHeight / 16 * 11;
  const std::vector<uint32_t> pixels =
      display_.NextWindow(kShortTitle).Pixels(0, 0, kWidth, kHeight);
  const auto is_ink = [&](int x, int y) {
    const uint32_t pixel = pixels[y * kWidth + x];
    return (pixel >> 16) + (pixel >> 8 & 0xFF) + (pixel & 0xFF) < 3 * 0x80;
  };
  std::optional<std::pair<int, int>> first_ink;  // The top row, and its leftmost dot.
  for (int y = kNoticesTop - 8; y < kHeight - 2 && !first_ink; ++y) {
    for (int x = 2; x < kWidth - 2 && !first_ink; ++x) {
      if (is_ink(x, y)) first_ink = {y, x};
    }
  }
  ASSERT_TRUE(first_ink);
  EXPECT_GE(first_ink->first, kNoticesTop);
  EXPECT_LT(first_ink->first, kNoticesTop + 4);
  EXPECT_GE(first_ink->second, kNoticesLeft);
  EXPECT_LT(first_ink->second, kNoticesLeft + 6);
  box.Press("alt+o");
  EXPECT_EQ(program->Wait(), TRANSLATOR_RAN);
}

}  // namespace
}  // namespace qx::test
