// Messages and the log, and the text services under them.

#include "translator/base/reporter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/translator/common/recording.h"
#include "translator/base/text.h"

namespace qx::translator {
namespace {

using ::testing::ElementsAre;

class Reports : public ::testing::Test, public test::Recording {};

TEST_F(Reports, ErrorsAreShownAndLoggedButCellProblemsOnlyLoggedAndCounted) {
  // The %s in the file name must come out as it stands, not be taken for a placeholder.
  reporter.XlShowError(Message::kCannotOpenInput, {"100%s.WK3"});
  reporter.XlShowError(static_cast<Message>(713));
  reporter.XlModelError(4, Message::kProcNotClosed);
  // Cells count from 0, so row 2, sheet 1, column 26 is shown as B:AA3.
  reporter.XlCellMessage({.row = 2, .sheet = 1, .column = 26}, Message::kCellTooLong);

  EXPECT_THAT(boxes, ElementsAre("Cannot open input file (100%s.WK3)", "Unknown error 713",
                                 "[4] Proc not closed"));
  EXPECT_THAT(LogLines(),
              ElementsAre(boxes[0], boxes[1], boxes[2], "[B:AA3] Translated cell is too long"));
  EXPECT_EQ(reporter.problem_count(), 1);
}

TEST_F(Reports, TheLogIsAnsiWhateverTheWorksheetsGroup) {
  // Whichever group is set, E9 must come back from LMBCS as the same byte.
  for (const OptimizationGroup group : {0x01, 0x02, 0x65, 0xA4}) {
    log.clear();
    ASSERT_EQ(XlSetWorksheetGroup(group), TXS_OK);
    // No line end yet, so the text below completes the same line.
    reporter.XlLogLine("caf", LineEnd::kNone);
    reporter.XlLogText(XlAnsiToLmbcs("\xE9"));
    EXPECT_EQ(log, "caf\xE9\r\n") << int{group};
  }
}

TEST_F(Reports, AnOverlongLineIsCutAndSaysSo) {
  reporter.XlLogText(std::string(2000, 'x'));
  // The warning comes first, then the 1535 characters that are kept of the 2000.
  EXPECT_THAT(LogLines(), ElementsAre("Translate buffer too small.", std::string(1535, 'x')));
}

TEST_F(Reports, AFailureWhileReportingOneUsesTheUnconvertedText) {
  // Without a table the log text cannot be converted, and neither can the message about that, so
  // both are written as they are.
  ASSERT_EQ(TXS_SET_INFO_TABLE(CLSGETPINFO(CLS_INFO_ANSI), TABLE_TRANSLATE, nullptr), TXS_OK);
  reporter.XlLogText("text");
  EXPECT_THAT(LogLines(), ElementsAre("Invalid translation table.", "text"));
}

}  // namespace
}  // namespace qx::translator
