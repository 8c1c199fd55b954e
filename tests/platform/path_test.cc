/*
 * Checks how DOS paths, drives, search lists, code pages and environment values are turned into
 * native ones and back. Most tests lay out a native tree in the scratch directory, name it through
 * a DOS path and look at which file was reached or which spelling came back. Settings are read
 * from the environment, so tests of them set a variable and load the settings again in a child
 * process. Drive letters are shared by the whole process, and tests that take extra ones give them
 * back or use a child.
 */
#include "platform/path.h"

#include <filesystem>
#include <string>

#include "platform/code_page.h"
#include "platform/drives.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/settings.h"
#include "tests/common/process.h"
#include "tests/platform/fixture.h"

namespace qx::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using Paths = OnDriveD;

// Runs `body` in a child process whose platform starts afresh with this variable set.
void WithSetting(const char* name, const std::string& value, const std::function<void()>& body) {
  const int exit_code = test::RunInChild([&] {
    const test::ScopedVariable variable(name, value);
    // The error is ignored because some callers set a malformed value on purpose and check its
    // effects in the body.
    ReloadSettings().IgnoreError();
    body();
  });
  EXPECT_EQ(exit_code, 0) << name << "=" << value;
}

TEST_F(Paths, AreCompletedFromTheCurrentDirectoryAndStopAtTheRoot) {
  scratch_.Write("Data/Sub/x", "");
  const test::ScopedCurrentDirectory current("d:\\DATA");
  // Parts that exist take their spelling from the disk, so DATA gives Data. A letter without a
  // backslash starts from that drive's current directory, a trailing dot is dropped, and ".." at
  // the root stays there.
  const std::pair<const char*, const char*> cases[] = {
      {"x.db", "D:\\Data\\x.db"},
      {"d:x", "D:\\Data\\x"},
      {"d:", "D:\\Data"},
      {"\\x", "D:\\x"},
      {"d:/a//b/", "D:\\a\\b"},
      {".\\a\\..\\b", "D:\\Data\\b"},
      {"NAME.", "D:\\Data\\NAME"},
      {"..\\..\\..", "D:\\"},
      {"D:\\..\\..\\etc", "D:\\etc"},
  };
  for (const auto& [path, full] : cases) EXPECT_EQ(FullPath(path).value_or("?"), full) << path;
  EXPECT_EQ(*NativePathOf("D:\\..\\..\\data\\SUB\\X"), scratch_.native("Data/Sub/x"));
}

TEST_F(Paths, ThatAreBadGiveAnErrorAndCreateNothing) {
  scratch_.Write("FILE", "");
  // In order: nothing, drives that are not mapped or not letters, forbidden characters, a part of
  // three dots, control characters, a missing directory, a file used as one, and a name that is
  // too long. The zero byte needs the explicit length of 6, or the string would end at "D:\A".
  const std::string paths[] = {"",
                               "Q:\\X",
                               "1:\\X",
                               ":",
                               "D:\\A*",
                               "D:\\A|B",
                               "D:\\A:B",
                               "D:\\...\\X",
                               "D:\\A\tB",
                               std::string("D:\\A\0B", 6),
                               "D:\\NO\\X",
                               "D:\\FILE\\X",
                               "D:\\" + std::string(257, 'X')};
  for (const std::string& path : paths) {
    // kOpen creates a missing file, so a path accepted by mistake would leave one behind for the
    // check of the names.
    EXPECT_EQ(File::Create(path, IfExists::kOpen, Share::kDenyNone).error(),
              DosError::kPathNotFound)
        << path;
  }
  EXPECT_THAT(scratch_.Names(), ElementsAre("FILE"));
}

TEST_F(Paths, MatchExactlyFirstAndThenInAnyCase) {
  // Each file holds its own name, so what is read tells which one was chosen.
  for (const char* name : {"abc", "ABC", "Abc", "MiXed/Ärger"}) scratch_.Write(name, name);
  EXPECT_EQ(*ReadWholeFile("D:\\abc"), "abc");
  EXPECT_EQ(*ReadWholeFile("D:\\Abc"), "Abc");
  // No name is spelt like this and three differ from it in case alone. ABC is the one taken.
  EXPECT_EQ(*ReadWholeFile("D:\\aBC"), "ABC");
  // Byte 0x84 is ä in the system code page, and it has to match Ä on the disk. Letters outside
  // ASCII are folded too.
  EXPECT_EQ(*ReadWholeFile("D:\\mixed\\\x84RGER"), "MiXed/Ärger");
}

TEST_F(Paths, AreSpeltInTheSystemCodePage) {
  // CP 437 has no capital of U+00E2, CP 850 has; in CP 932 the second byte here is a "\".
  const std::tuple<int, const char*, const char*> cases[] = {
      {437, "\x83\x84", "âÄ"}, {850, "\x83\x84", "ÂÄ"}, {932, "\x95\\", "表"}};
  for (const auto& [code_page, name, on_disk] : cases) {
    const test::ScopedCodePage setting(code_page);
    const test::ScratchDirectory directory;
    // The name goes in as bytes and is stored in the code page's own capitals. Under CP 437 byte
    // 0x84 becomes Ä while 0x83 stays â.
    const std::string path = directory.dos(name);
    EXPECT_TRUE(File::Create(path, IfExists::kFail, Share::kDenyNone).ok());
    EXPECT_THAT(directory.Names(), ElementsAre(on_disk));
    EXPECT_EQ(NamePart(path), name);
    // In CP 932 the path ends in a byte that looks like a backslash but is half a character.
    // JoinPath still has to add a real one, and NamePart must not cut there.
    EXPECT_EQ(JoinPath(path, "X"), path + "\\X");
  }
}

TEST_F(Paths, ReachADeepDirectoryThroughALetterOfItsOwn) {
  // Twelve levels of 17 characters make 204.
  std::string deep;
  while (deep.size() < 200) deep += "Mixed Case Level/";
  scratch_.Write(deep + "Cust.db", "rows");
  const test::ScopedDrive share('N', scratch_.native(), DriveKind::kRemote);

  const std::string directory = *DosPathOf(scratch_.native(deep).string());
  // The directory comes back as the bare root of a new letter instead of a long path.
  ASSERT_EQ(directory.substr(1), ":\\");
  EXPECT_EQ(*ReadWholeFile(directory + "CUST.DB"), "rows");
  // A file in that directory uses the letter it already has.
  EXPECT_EQ(*DosPathOf(scratch_.native(deep + "Cust.db").string()), directory + "Cust.db");
  // The new letter is remote like N:, although D: leads to the same place.
  EXPECT_TRUE(*IsRemoteDrive(DriveNumber(directory[0])));
  EXPECT_EQ(*DosPathOf(scratch_.native("Mixed Case Level/new").string()),
            "N:\\Mixed Case Level\\new");
  // No scoped object owns this letter, so it would stay mapped for the tests that follow.
  EXPECT_TRUE(UnmapDrive(DriveNumber(directory[0])).ok());
}

TEST_F(Paths, ThatCannotBeSpeltGetLettersUntilNoneIsLeft) {
  // A letter can stand for a directory whose name has no spelling, but the file name itself still
  // has to be spelt.
  EXPECT_EQ(DosPathOf(scratch_.native("表.db").string()).error(), DosError::kPathNotFound);
  const int exit_code = test::RunInChild([&] {
    Status status;
    // Each directory takes a letter, and some are in use already, so they run out within 26
    // rounds. The child takes its letters with it when it ends.
    for (int i = 0; status.ok() && i < 26; ++i) {
      const std::string name = "表" + std::to_string(i) + "/x";
      scratch_.Write(name, name);
      const Result<std::string> path = DosPathOf(scratch_.native(name).string());
      status = path;
      EXPECT_TRUE(!path.ok() || *ReadWholeFile(*path) == name);
    }
    EXPECT_EQ(status.error(), DosError::kInvalidDrive);
  });
  EXPECT_EQ(exit_code, 0);
}

TEST_F(Paths, OfTheProgramAndWindowsDirectoriesAreKnown) {
  EXPECT_EQ(ProgramDirectory()->substr(1), ":\\");
  EXPECT_TRUE(fs::equivalent(*NativePathOf(*ProgramDirectory()), test::ProgramPath("")));
  EXPECT_EQ(*WindowsDirectory(), *ProgramDirectory());
  // Without the variable the program directory serves as the Windows directory. The variable holds
  // a native path and comes back in DOS form.
  WithSetting("QUARRIX_WINDIR", scratch_.native(), [] { EXPECT_EQ(*WindowsDirectory(), "D:\\"); });
}

TEST(SearchLists, GiveTheirDirectoriesInOrderWithoutEmptyEntries) {
  EXPECT_THAT(SearchListEntries(";C:\\DOS;;D:\\;"), ElementsAre("C:\\DOS", "D:\\"));
  EXPECT_THAT(SearchListEntries("C:\\"), ElementsAre("C:\\"));
  EXPECT_TRUE(SearchListEntries(";;").empty());
}

using Drives = OnDriveD;

TEST_F(Drives, EachKeepACurrentDirectory) {
  scratch_.Write("Data/file", "");
  const fs::path working_directory = fs::current_path();
  const int first_drive = CurrentDrive();
  EXPECT_EQ(*NativePathOf("."), working_directory);

  // This moves D: without selecting it, and the native working directory stays put as well.
  EXPECT_TRUE(ChangeDirectory("d:data").ok());
  EXPECT_EQ(CurrentDrive(), first_drive);
  for (const char* path : {"D:", "D:none", "D:file", "Q:\\", ""}) {
    EXPECT_EQ(ChangeDirectory(path).error(), DosError::kPathNotFound) << path;
  }
  EXPECT_EQ(*CurrentDirectory(DriveNumber('D')), "D:\\Data");
  EXPECT_EQ(fs::current_path(), working_directory);

  // These are a number below the range, a letter that is not mapped and a number past Z, which is
  // 26.
  for (const int drive : {-1, DriveNumber('Q'), 27}) {
    EXPECT_EQ(SelectDrive(drive).error(), DosError::kInvalidDrive);
    EXPECT_EQ(CurrentDirectory(drive).error(), DosError::kInvalidDrive);
    EXPECT_EQ(IsRemoteDrive(drive).error(), DosError::kInvalidDrive);
  }
}

TEST_F(Drives, ComeFromTheEnvironmentWithTheirRemoteMark) {
  const std::string root = scratch_.native();
  WithSetting("QUARRIX_DRIVES", "e=/no/such/place;N=" + root + ",remote", [&] {
    // Drives count from A as 1, so these are C, E and N. E is listed although its directory does
    // not exist; opening a file on it is what fails.
    EXPECT_THAT(ListDrives(), ::testing::IsSupersetOf({3, 5, 14}));
    EXPECT_TRUE(File::Create("n:\\cust.lck", IfExists::kFail, Share::kDenyNone)->is_remote());
    // It is the same file, reached through C:, which stands for the native root. The mark belongs
    // to the drive in the path and not to the file.
    EXPECT_FALSE(Open("C:" + root + "/cust.lck").is_remote());
    EXPECT_EQ(OpenError("E:\\X"), DosError::kPathNotFound);
  });
  EXPECT_THAT(scratch_.Names(), ElementsAre("CUST.LCK"));
}

TEST_F(Drives, RefuseEveryPathWhileASettingIsMalformed) {
  // The drive entries lack a path, use a relative one, have a bad letter, misspell the mark or map
  // one letter twice in different case. The code pages are unknown, followed by text, zero or too
  // large for an int.
  const std::pair<const char*, const char*> cases[] = {{"QUARRIX_DRIVES", "N"},
                                                       {"QUARRIX_DRIVES", "N="},
                                                       {"QUARRIX_DRIVES", "N=relative"},
                                                       {"QUARRIX_DRIVES", "1=/tmp"},
                                                       {"QUARRIX_DRIVES", "NN=/tmp"},
                                                       {"QUARRIX_DRIVES", "N=/tmp,remot"},
                                                       {"QUARRIX_DRIVES", "N=/a;n=/b"},
                                                       {"QUARRIX_CODEPAGE", "438"},
                                                       {"QUARRIX_CODEPAGE", "850x"},
                                                       {"QUARRIX_CODEPAGE", "0"},
                                                       {"QUARRIX_CODEPAGE", "99999999999"}};
  for (const auto& setting : cases) {
    WithSetting(setting.first, setting.second, [&] {
      EXPECT_EQ(MalformedSetting(), setting.first);
      // The bad entry concerns N: or the code page, yet C: is refused as well.
      EXPECT_EQ(OpenError("C:\\X"), DosError::kBadEnvironment);
      EXPECT_EQ(DosPathOf("/tmp").error(), DosError::kBadEnvironment);
    });
  }
}

TEST(CodePage, ConvertsWithAQuestionMarkForWhatTheTargetLacks) {
  // CP 437 has é but not Â, and 0x81 stands for no character in the Windows code page, so both of
  // the last two become question marks.
  EXPECT_EQ(AnsiToOem("caf\xE9 \xC2\x81"), "caf\x82 ??");
  EXPECT_EQ(OemToAnsi("caf\x82 \xB3"), "caf\xE9 ?");
  WithSetting("QUARRIX_CODEPAGE", "850", [] { EXPECT_EQ(AnsiToOem("\xC2"), "\xB6"); });
}

using Environment = OnDriveD;

TEST_F(Environment, GivesLastingValuesInDosForm) {
  scratch_.Write("bin/tool.ini", "");
  const std::string root = scratch_.native();
  // The list holds a directory, an empty entry, a missing one and the root. The DOS form keeps the
  // two that exist and joins them with semicolons.
  const test::ScopedVariable path("PATH", root + "/bin::/no/such/place:" + root);
  const char* value = GetEnvironment("PATH");
  EXPECT_EQ(GetEnvironment("path"), nullptr);
  // A name that is merely the start of another must not match.
  EXPECT_EQ(GetEnvironment("PAT", NameMatch::kIgnoreCase), nullptr);
  // This compares pointers: both lookups give the same stored text.
  EXPECT_EQ(GetEnvironment("path", NameMatch::kIgnoreCase), value);
  EXPECT_EQ(*SearchForFile("TOOL.INI"), "D:\\bin\\TOOL.INI");
  EXPECT_EQ(SearchForFile("bin\\TOOL.INI").error(), DosError::kFileNotFound);

  const test::ScopedVariable changed("PATH", "/");
  const test::ScopedVariable user("QX_USER", "Zoë");
  EXPECT_STREQ(GetEnvironment("PATH"), "C:\\");
  EXPECT_STREQ(GetEnvironment("QX_USER"), "Zo\x89");
  // The pointer from before the change still reads the old value, so callers may keep it.
  EXPECT_STREQ(value, "D:\\bin;D:\\");
}

}  // namespace
}  // namespace qx::platform
