// The log file.

#include "tests/common/faults.h"
#include "tests/common/settings.h"
#include "tests/translator/batch/fixture.h"
#include "translator/batch/log_file.h"

namespace qx::translator {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// A separate target directory means no backup, so both sections say None. The first file has a
// macro that stops in the middle of a command, which costs it two cell messages; the second is no
// worksheet and gets one line instead, without ending the batch.
TEST_F(Batch, TheLogHasASectionForEachFileAndTheEarlierLogBelow) {
  source_.Write("a.wk3", WorksheetWith("{alt}fs"));
  source_.Write("b.wk3", "no worksheet");
  target_.Write("XLLOAD.LOG", "earlier\r\n");
  TranslateTo(target_.dos(), {"a.wk3", "b.wk3"});

  const std::vector<std::string> lines = test::SplitLog(target_.Read("XLLOAD.LOG"));
  // Measured on the heading itself, so the expected rule follows its width, whatever the time at
  // its end.
  const std::string rule(lines.at(0).size(), '-');
  EXPECT_THAT(
      lines,
      ElementsAre(StartsWith("Calvix Release 4 Macro Translator          "), rule,
                  "Input File:  " + source_.dos("a.wk3"), "Output File: " + target_.dos("a.wk3"),
                  "Backup File: None", test::kInaccurate, test::kManually, rule,
                  "Input File:  " + source_.dos("b.wk3"), "Output File: " + target_.dos("b.wk3"),
                  "Backup File: None", "Input file is not .WK1 or .WK3", std::string(44, '='), "",
                  "", "earlier"));
}

TEST_F(Batch, TheTraceAddsModelsRangesAndCells) {
  options_ = ParseCommandLine("-D");
  source_.Write("A.WK3", kOldWorksheet);
  TranslateTo(source_.dos(), {"A.WK3"});
  // Here the files are translated in place, so the old worksheet is kept and the log names its
  // backup.
  EXPECT_THAT(source_.Read("XLLOAD.LOG"),
              AllOf(HasSubstr("Backup File: " + source_.dos("A.bk3")), HasSubstr("Menu Main"),
                    HasSubstr("Adding cell (A:A1) to column (0)"), HasSubstr("Named Ranges"),
                    HasSubstr("A:A1       {alt}fsnabc~\r\n           {store \"abc\"}\r\n")));
}

TEST_F(Batch, AFailedAppendKeepsBothLogs) {
  source_.Write("A.WK3", kOldWorksheet);
  const std::string earlier(10'000, 'x');
  target_.Write("XLLOAD.LOG", earlier);
  test::DiskFaults faults;
  // The earlier log of 10,000 bytes goes below the new section, so 5000 bytes cannot hold the two
  // together.
  faults.FillDiskAfter(5000);
  TranslateTo(target_.dos(), {"A.WK3"});
  // The bracket is passed to dos() with the name, since the path it returns ends there.
  EXPECT_THAT(boxes,
              ElementsAre("Cannot open log file (" + target_.dos("XLLOAD.LOG)"), kOneTranslated));
  EXPECT_EQ(target_.Read("XLLOAD.LOG"), earlier);
  EXPECT_THAT(target_.Names(), Contains("XLLOAD.L$$"));
}

TEST(LogTime, FollowsWinIni) {
  const test::ScratchDirectory windows;
  const test::ScopedWindowsDirectory setting(windows.native());
  const std::string twelve_hours = "iTime=0\ns1159=AM\ns2359=PM\n";
  // Hours 0 and 12 both show as 12. Of the two characters in sTime the first is used, and a single
  // d or M is padded with a space: " 7. 3.1994".
  const std::tuple<std::string, int, const char*> cases[] = {
      {"", 17, "17:05    03/07/94"},
      {twelve_hours, 0, "12:05AM    03/07/94"},
      {twelve_hours, 12, "12:05PM    03/07/94"},
      {twelve_hours + "iTLZero=1\nsTime=.:\n", 13, "01.05PM    03/07/94"},
      {"sShortDate=d.M.yyyy y\n", 9, "9:05     7. 3.1994 y"}};
  for (const auto& [keys, hour, text] : cases) {
    windows.Write("WIN.INI", "[intl]\n" + keys);
    EXPECT_EQ(XlFormatLogTime({.year = 1994, .month = 3, .day = 7, .hour = hour, .minute = 5}),
              text);
  }
}

}  // namespace
}  // namespace qx::translator
