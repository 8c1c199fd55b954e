// What comes before a batch: options, models, directories and help.

#include <filesystem>
#include <tuple>

#include "tests/common/faults.h"
#include "tests/common/settings.h"
#include "tests/translator/batch/fixture.h"
#include "translator/batch/directories.h"
#include "translator/batch/help_file.h"
#include "translator/batch/models.h"

namespace qx::translator {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Letters may be joined behind one dash. Two options, a capital C or a trailing space make the
// whole line count as no option at all.
TEST(CommandLine, IsOneOptionOrNone) {
  EXPECT_EQ(ParseCommandLine("-tD"),
            (Options{.trace = true, .dump_models = true, .text_models = true}));
  for (const char* line : {"", "-d -t", "-C", "-c "}) EXPECT_EQ(ParseCommandLine(line), Options());
}

// Keeps the program's directory, the current one and the one on PATH apart, so that a test can
// tell where a file was found or written. The scoped settings are declared after the directories
// they point to and so end before those are destroyed.
class ModelLoading : public ::testing::Test, public test::Recording {
 protected:
  ModelLoading() {
    program_.Write("CVXWR1X.PML", "");
    program_.Write("CVXWR1X.TML", "");
  }

  // The boxes are emptied and the engine is new each time, so a test sees the messages of its last
  // load, and no model carries over from an earlier one.
  LoadResult Load(std::string_view command_line) {
    boxes.clear();
    Engine engine(reporter);
    return XlLoadModels(engine, reporter, ParseCommandLine(command_line), program_.dos());
  }

  // What two empty texts compile to: 160 pairs of one byte and five of another, 325 bytes in all.
  static std::string EmptyModelsCompiled() {
    std::string bytes;
    for (int key = 0; key < 160; ++key) bytes.append("\xD8", 2);
    return bytes + std::string(5, '\xD9');
  }

  test::ScratchDirectory program_;
  test::ScratchDirectory current_;
  test::ScratchDirectory on_path_;
  test::ScopedCurrentDirectory current_directory_{current_.dos()};
  test::ScopedVariable path_{"PATH", on_path_.native()};
};

// PATH holds no compiled model here, so the texts are read even without an option. The older file
// in the current directory does not prevent that; it is replaced. With -c the result tells the
// caller that compiling was the whole task.
TEST_F(ModelLoading, CompilesIntoTheCurrentDirectoryWheneverTheTextsAreRead) {
  for (const auto& [option, result] :
       {std::pair("", LoadResult::kReady), std::pair("-c", LoadResult::kCompiled),
        std::pair("-t", LoadResult::kReady), std::pair("-tD", LoadResult::kReady)}) {
    SCOPED_TRACE(option);
    current_.Write("CVXWR1X.MOD", "older");
    EXPECT_EQ(Load(option), result);
    EXPECT_EQ(FilesIn(current_), (Files{{"CVXWR1X.MOD", EmptyModelsCompiled()}}));
  }
}

TEST_F(ModelLoading, ACompiledModelOnThePathIsPreferredButOpenedFromTheCurrentDirectoryFirst) {
  program_.Write("CVXWR1X.PML", "nonsense");
  on_path_.Write("CVXWR1X.MOD", EmptyModelsCompiled());
  EXPECT_EQ(Load(""), LoadResult::kReady);
  // One byte short of the 325. The load fails on this copy although a whole one is still on PATH,
  // which shows which of the two was opened.
  current_.Write("CVXWR1X.MOD", EmptyModelsCompiled().substr(0, 324));
  EXPECT_EQ(Load(""), LoadResult::kFailed);
  EXPECT_THAT(boxes,
              ElementsAre("Cannot open product model file (" + current_.dos("CVXWR1X.MOD)")));
}

// An error in a text is reported but does not stop the program: the load is still kReady, even
// with -c. The compiled file is held back, so that an incomplete model is not found by a later
// run.
TEST_F(ModelLoading, AStatementInErrorKeepsWhatCameBeforeItAndWritesNothing) {
  // The number in brackets counts from 0, and an empty line counts too: the alias after one is
  // [1]. The last case expects no box, yet it too must leave no file.
  for (const auto& [product, translate, message] : {
           std::tuple("", "\nalias a b\n", "[1] Alias first parameter must be quoted string"),
           std::tuple("comment\n", "", "[0] Syntax error was found in statement (comment)"),
           std::tuple("proc p\npro() x\nendproc\n", "", ""),
       }) {
    SCOPED_TRACE(product + std::string(translate));
    program_.Write("CVXWR1X.PML", product);
    program_.Write("CVXWR1X.TML", translate);
    for (const char* option : {"", "-c", "-t"}) EXPECT_EQ(Load(option), LoadResult::kReady);
    // An empty message stands for no box. Load empties the boxes, so these are from the run with
    // -t.
    EXPECT_EQ(boxes, *message ? std::vector<std::string>{message} : std::vector<std::string>());
    EXPECT_THAT(current_.Names(), IsEmpty());
  }
}

TEST_F(ModelLoading, AMissingTextStopsTheProgramAndWritesNothing) {
  std::filesystem::remove(program_.native("CVXWR1X.TML"));
  EXPECT_EQ(Load(""), LoadResult::kFailed);
  EXPECT_THAT(boxes, ElementsAre("Cannot open translate model file (CVXWR1X.MOD)"));
  // Now both texts are gone and the product model alone is reported: it is opened first, and its
  // failure ends the load.
  std::filesystem::remove(program_.native("CVXWR1X.PML"));
  EXPECT_EQ(Load(""), LoadResult::kFailed);
  EXPECT_THAT(boxes, ElementsAre("Cannot open product model file (CVXWR1X.MOD)"));
  EXPECT_THAT(current_.Names(), IsEmpty());
}

// The disk is full after 100 of the 325 bytes. Without an option the models in memory are still
// good for a batch, so the load is kReady; with -c the file was the purpose, so it fails. Either
// way the part that was written is removed.
TEST_F(ModelLoading, AFailedWriteLeavesNoPartOfTheCompiledModel) {
  test::DiskFaults faults;
  faults.FillDiskAfter(100);
  EXPECT_EQ(Load(""), LoadResult::kReady);
  EXPECT_THAT(boxes, ElementsAre("Cannot open output file (" + current_.dos("CVXWR1X.MOD)")));
  EXPECT_EQ(Load("-c"), LoadResult::kFailed);
  EXPECT_THAT(current_.Names(), IsEmpty());
}

// A drive D: whose root is also the current and the Windows directory, so CVXR4.INI is read from
// there. The entry One/x.wk3/file makes a directory that is named like a worksheet. drive_ must
// come before current_, which needs D: to exist.
class DirectoryChoice : public ::testing::Test {
 protected:
  DirectoryChoice() {
    for (const char* name : {"One/b.wk3", "One/A.WK3", "One/A.WK1", "One/x.wk3/file", "Two/file"}) {
      root_.Write(name, "");
    }
  }

  static std::string Both(const Directories& directories) {
    return directories.path(Side::kSource) + " " + directories.path(Side::kTarget);
  }

  test::ScratchDirectory root_;
  test::ScopedDrive drive_{'D', root_.native()};
  test::ScopedCurrentDirectory current_{"D:\\"};
  test::ScopedWindowsDirectory windows_{root_.native()};
};

TEST_F(DirectoryChoice, ListsWorksheetsAndDirectories) {
  // The directory x.wk3 is not taken for a worksheet, and A.WK1 is not listed beside A.WK3. The
  // root of a drive has no "..".
  EXPECT_THAT(ListWorksheets("D:\\One"), ElementsAre("A.WK3", "b.wk3"));
  EXPECT_THAT(ListSubdirectories("D:\\One"), ElementsAre("..", "x.wk3"));
  EXPECT_THAT(ListSubdirectories("D:\\"), ElementsAre("One", "Two"));
}

TEST_F(DirectoryChoice, StartsAtTheDefaultDirectoryIfThatExists) {
  root_.Write("CVXR4.INI", "[CONFIG]\nDefault_Dir=D:\\Three\n");
  EXPECT_EQ(Both(Directories()), "D:\\ D:\\");
  // The path is given back as the disk spells it, with a capital drive letter and no backslash at
  // the end.
  root_.Write("CVXR4.INI", "[CONFIG]\nDefault_Dir=d:\\two\\\n");
  EXPECT_EQ(Both(Directories()), "D:\\Two D:\\Two");
}

TEST_F(DirectoryChoice, TheTargetFollowsTheSourceUntilItIsMoved) {
  Directories directories;
  directories.OpenSubdirectory(Side::kSource, "One");
  // A move that fails returns false and leaves the side where it was.
  EXPECT_FALSE(directories.OpenSubdirectory(Side::kTarget, "Gone"));
  EXPECT_EQ(Both(directories), "D:\\One D:\\One");
  directories.OpenSubdirectory(Side::kTarget, "..");
  directories.OpenSubdirectory(Side::kSource, "..");
  directories.OpenSubdirectory(Side::kSource, "Two");
  EXPECT_EQ(Both(directories), "D:\\Two D:\\");
  // Drives count from 1 for A:, so 4 is D:. Opening it brings the target to D:\Two, where the
  // source is, and not to the root.
  directories.OpenDrive(Side::kTarget, 4);
  EXPECT_EQ(Both(directories), "D:\\Two D:\\Two");
}

// FindHelpTopic gives 0, the index page, for a message without a topic of its own. That is why
// each number below must find something other than 0, and why an empty file has to stop the test
// before topics are looked up.
TEST(HelpFile, HasATopicForEveryErrorBox) {
  const std::vector<HelpTopic> topics = LoadHelpFile();
  ASSERT_FALSE(topics.empty());
  EXPECT_EQ(topics[FindHelpTopic(topics, Message::kOkButton)].title, "Index");
  EXPECT_EQ(topics[FindHelpTopic(topics, Message::kPasswordProtected)].text,
            "Save it without its password in the program that made it, and translate it again.");
  for (const int number : {612, 614, 620, 702, 703, 704, 705, 706, 708, 710, 712,
                           727, 729, 759, 763, 792, 801, 802, 803, 804, 805}) {
    EXPECT_NE(FindHelpTopic(topics, static_cast<Message>(number)), 0U) << number;
  }
}

}  // namespace
}  // namespace qx::translator
