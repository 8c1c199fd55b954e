// Batches that go well.

#include <filesystem>

#include "tests/translator/batch/fixture.h"

namespace qx::translator {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

TEST_F(Batch, InPlaceOnlyTheMacroChangesInEveryVersion) {
  // Each row gives the place and value of a length byte in the record that holds the macro. The
  // old macro has 12 characters and the new one 13, so the byte must grow by one, from 18 to 19 in
  // a WK3 file.
  const std::tuple<WorksheetVersion, size_t, char> versions[] = {
      {WorksheetVersion::kWk3, 32, 18},
      {WorksheetVersion::kWk1, 8, 19},
      {WorksheetVersion::kWk1Cp932, 8, 19}};
  for (const auto& [version, length_offset, old_length] : versions) {
    // Builds the same file around either macro. The 5000-byte record and the GREEK macro must come
    // through unchanged.
    const auto build = [](WorksheetVersion layout, const std::string& macro) {
      return test::WorksheetBuilder(layout)
          .Label("A1", macro)
          .Name("\\A", "A1")
          .Record(0x7F, std::string(5000, '\x16'))
          .Macro("GREEK", "C1", {"\x02\xA4lpha"})
          .Build();
    };
    const std::string before = build(version, "{alt}fsnabc~");
    // A backup left by the round before would bring up a second question, kAskBackups.
    fs::remove(source_.native("Plan.bk3"));
    source_.Write("Plan.wk3", before);

    EXPECT_TRUE(TranslateTo(source_.dos(), {"Plan.wk3"}));
    EXPECT_THAT(boxes, ElementsAre(kAskInPlace, kOneTranslated));
    EXPECT_EQ(FilesIn(source_),
              (Files{{"Plan.bk3", before}, {"Plan.wk3", build(version, R"({store "abc"})")}}));
    EXPECT_EQ(before[length_offset], old_length);
    EXPECT_EQ(source_.Read("Plan.wk3")[length_offset], old_length + 1);
  }
}

TEST_F(Batch, AFileWithProblemsCountsAsTranslatedAndPointsToTheLog) {
  // This macro lacks the rest of {alt}fsnabc~, so it becomes {keep} and a problem is logged, yet
  // the file counts as translated.
  source_.Write("A.WK3", WorksheetWith("{alt}fs"));
  source_.Write("B.WK3", kOldWorksheet);
  TranslateTo(target_.dos(), {"A.WK3", "B.WK3"});
  EXPECT_THAT(boxes, ElementsAre("The file(s) did not translate fully. Look in the log file (" +
                                     target_.dos("XLLOAD.LOG") + ") for more information.",
                                 "2 file(s) translated"));
  EXPECT_EQ(FilesIn(target_),
            (Files{{"A.WK3", WorksheetWith("{keep}")}, {"B.WK3", kNewWorksheet}}));
}

TEST_F(Batch, ASecondRunReplacesTheBackupAndPermissionsStay) {
  source_.Write("A.WK3", kOldWorksheet);
  source_.Write("A.BK3", "older");
  // A.$$$ is not the batch's own file and must survive, so the batch may not use that name for a
  // temporary.
  source_.Write("A.$$$", "somebody's");
  fs::permissions(source_.native("A.WK3"), fs::perms(0640));
  TranslateTo(source_.dos(), {"A.WK3"});
  EXPECT_THAT(boxes, ElementsAre(kAskInPlace, kAskBackups, kOneTranslated));
  // The replaced backup keeps the capitals of its name, where a fresh one would be A.bk3.
  EXPECT_EQ(FilesIn(source_),
            (Files{{"A.$$$", "somebody's"}, {"A.BK3", kOldWorksheet}, {"A.WK3", kNewWorksheet}}));
  EXPECT_EQ(fs::status(source_.native("A.WK3")).permissions(), fs::perms(0640));
}

TEST_F(Batch, TheCompanionIsCopiedAndAskedAboutByItself) {
  source_.Write("a.wk3", kOldWorksheet);
  source_.Write("a.FM3", "formats");
  // Only the companion exists in the target, and it alone brings up the question. Its contents are
  // replaced under the name it already has, whatever the case.
  target_.Write("A.fm3", "older formats");
  const Files sources = FilesIn(source_);
  TranslateTo(target_.dos(), {"a.wk3"});
  EXPECT_THAT(boxes, ElementsAre(kAskTargets, kOneTranslated));
  EXPECT_EQ(FilesIn(target_), (Files{{"A.fm3", "formats"}, {"a.wk3", kNewWorksheet}}));
  EXPECT_EQ(FilesIn(source_), sources);
}

TEST_F(Batch, ATargetThatIsALinkToTheSourceIsInPlace) {
  source_.Write("A.WK3", kOldWorksheet);
  // The two paths differ as text, so in place must be judged by the directory they lead to;
  // otherwise the originals would be overwritten without the backup question.
  fs::create_directory_symlink(source_.native(), target_.native("link"));
  TranslateTo(target_.dos("link"), {"A.WK3"});
  EXPECT_THAT(boxes, ElementsAre(kAskInPlace, kOneTranslated));
  EXPECT_EQ(FilesIn(source_), (Files{{"A.bk3", kOldWorksheet}, {"A.WK3", kNewWorksheet}}));
}

TEST_F(Batch, OfTwoNamesThatDifferInCaseTheSecondIsRefused) {
  const std::string other = WorksheetWith("{alt}fn");
  source_.Write("A.WK3", kOldWorksheet);
  source_.Write("a.wk3", other);
  TranslateTo(source_.dos(), {"A.WK3", "a.wk3"});
  // In DOS both names are one, so the second fails and keeps its bytes. dos() is given the closing
  // bracket along with the name.
  EXPECT_THAT(boxes, ElementsAre(kAskInPlace, "Cannot open output file (" + source_.dos("A.WK3)"),
                                 kOneTranslated));
  EXPECT_EQ(FilesIn(source_),
            (Files{{"A.bk3", kOldWorksheet}, {"A.WK3", kNewWorksheet}, {"a.wk3", other}}));
}

TEST_F(Batch, TakesAtMost1024Files) {
  std::vector<std::string> names;
  while (names.size() < 1025) names.push_back(std::to_string(names.size()) + ".WK3");
  // Counting from 0, names[1023] is the 1024th and last accepted, and names[1024] the first one
  // dropped. The missing files before them do not end the batch.
  source_.Write(names[1023], kOldWorksheet);
  source_.Write(names[1024], kOldWorksheet);
  TranslateTo(target_.dos(), names);
  EXPECT_EQ(boxes.front(), "Too many (1025) files selected. Only 1024 will be translated.");
  EXPECT_EQ(FilesIn(target_), (Files{{"1023.WK3", kNewWorksheet}}));
}

}  // namespace
}  // namespace qx::translator
