/*
 * Checks path building, current drives and directories, file times and directory searches, using
 * DOS names for files in a scratch directory. Buffers are often sized to the byte, so that both
 * the last size that fails and the first that works are seen. Within a test the calls build on
 * each other: a selected drive, a changed directory or a started search is the state that the next
 * call uses.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "tests/common/settings.h"
#include "tests/services/scratch_host.h"

namespace qx::test {
namespace {

using ServicePaths = SystemServicesTest;

TEST_F(ServicePaths, AreBuiltFromADirectoryLessSomeLevels) {
  const struct {
    const char* directory;
    uint16_t levels;
    std::string_view path;
  } cases[] = {
      {R"(C:\HOST\HOST.EXE)", 1, R"(C:\HOST\X)"},
      {R"(C:\HOST\HOST.EXE)", 2, R"(C:\X)"},
      {R"(C:\HOST\HOST.EXE)", 3, ""},
      {R"(C:\DIR)", 0, R"(C:\DIR\X)"},
      {R"(C:\DIR\)", 0, R"(C:\DIR\X)"},
      {R"(C:\DIR\)", 1, R"(C:\X)"},
      {"C:", 0, "C:X"},
      {"C:DIR", 1, "C:X"},
      {"DIR", 1, "X"},
      {"", 0, "X"},
      {nullptr, 3, R"(C:\X)"},
      {nullptr, 0, R"(\X)"},
  };
  auto* build = services.Get<SvcBuildPathFn>(SVC_FILE_BUILD_PATH);
  for (const auto& c : cases) {
    const auto length = static_cast<uint16_t>(c.path.size());
    // Just enough room for the path and its terminator: C:\X needs 5 bytes, so 4 must give 0 and 5
    // give the length 4. Where failure is expected there are 100 bytes, so that a lack of room
    // cannot be its cause.
    std::vector<char> buffer(length == 0 ? 100 : length + 1);
    const auto size = static_cast<uint16_t>(buffer.size());
    EXPECT_EQ(build(c.directory, "X", c.levels, buffer.data(), size - 1), 0) << c.path;
    EXPECT_EQ(build(c.directory, "X", c.levels, buffer.data(), size), length) << c.path;
    EXPECT_EQ(buffer.data(), c.path);
  }
  char path[20] = R"(C:\A\B)";
  EXPECT_EQ(services.Get<SvcBuildSiblingPathFn>(SVC_FILE_SIBLING_PATH)(path, nullptr, path, 20), 5);
  EXPECT_EQ(services.Get<SvcFileNameOffsetFn>(SVC_FILE_NAME_OFFSET)(path), 5);
}

TEST_F(ServicePaths, DrivesHaveCurrentDirectories) {
  directory.Write("Sub/F", "");
  const ScopedDrive drive('D', directory.native());
  // Puts the current directory back when the test ends, since the calls below change it.
  const ScopedCurrentDirectory restore(directory.dos());
  auto* select = services.Get<SvcSelectDriveFn>(SVC_FILE_SET_DRIVE);
  auto* get_directory = services.Get<SvcGetDirectoryFn>(SVC_FILE_GET_DIR);
  uint16_t number = 0;
  // Drives count from 1 for A, so 4 is D and 5 is E. The failed selection must leave D current.
  EXPECT_EQ(select(4), 0);
  EXPECT_EQ(select(5), SVC_DRIVE_NOT_SELECTED);
  EXPECT_EQ(services.Get<SvcGetDriveFn>(SVC_FILE_GET_DRIVE)(&number), 0);
  EXPECT_EQ(number, 4);

  char text[4];
  uint16_t size = sizeof text;
  EXPECT_EQ(get_directory(0, text, &size), 0);
  // At the root the text is empty, and the size counts its terminator.
  EXPECT_EQ(size, 1);
  EXPECT_EQ(services.Get<SvcChangeDirectoryFn>(SVC_FILE_SET_DIR)("Sub"), 0);
  // The size is both input and output, so it is set again before these calls. "Sub" needs 4 bytes
  // with its terminator, and 3 are refused.
  size = 3;
  EXPECT_EQ(get_directory(4, text, &size), SVC_BUFFER_TOO_SMALL);
  size = 4;
  EXPECT_EQ(get_directory(4, text, &size), 0);
  EXPECT_STREQ(text, "Sub");
  EXPECT_EQ(get_directory(5, text, &size), 15);

  // The bare name is looked up in Sub, now the current directory; the second attempt gives 2
  // because the file is gone.
  EXPECT_EQ(services.Get<SvcDeleteFileFn>(SVC_FILE_DELETE)("F"), 0);
  EXPECT_EQ(services.Get<SvcDeleteFileFn>(SVC_FILE_DELETE)("F"), 2);
}

TEST_F(ServicePaths, FileTimesAreCheckedAndCanBeSetOnReadOnlyFiles) {
  directory.Write("F", "");
  const std::string path = directory.dos("F");
  auto* set_time = services.Get<SvcFileSetTimeFn>(SVC_FILE_SET_TIME);
  auto* get_time = services.Get<SvcFileGetTimeFn>(SVC_FILE_GET_TIME);
  std::string stamp(16, '-');

  ASSERT_TRUE(platform::SetReadOnly(path, true).ok());
  // The stamp is year, month, day, hour, minute, second and two more digits, which are not
  // checked. DOS keeps seconds in steps of two, so 59 is read back as 58.
  EXPECT_EQ(set_time(path.c_str(), "20010304183059xx"), 0);
  // Reading the time of a read-only file is refused with 5 although setting it worked, so the mark
  // is removed before the stamp is read back.
  EXPECT_EQ(get_time(path.c_str(), stamp.data()), 5);
  ASSERT_TRUE(platform::SetReadOnly(path, false).ok());

  // DOS dates run from 1980 to 2107, so the first two lie just outside. The others have a 29
  // February in a common year, an hour of 24 and a letter among the digits. None of them may
  // change the time set before.
  for (const char* bad : {"1979123100000000", "2108010100000000", "2001022900000000",
                          "2001030424000000", "200A030400000000"}) {
    EXPECT_EQ(set_time(path.c_str(), bad), 13) << bad;
  }
  EXPECT_EQ(get_time(path.c_str(), stamp.data()), 0);
  EXPECT_EQ(stamp, "2001030418305800");
}

TEST_F(ServicePaths, ASearchReportsEntriesOrItsFailureAndThenTheEnd) {
  directory.Write("b.db", "12345");
  // Writing a file inside it is what creates the directory A.DB, the entry the search should list
  // first.
  directory.Write("A.DB/F", "");
  auto* set_time = services.Get<SvcFileSetTimeFn>(SVC_FILE_SET_TIME);
  ASSERT_EQ(set_time(directory.dos("B.DB").c_str(), "1995123100000000"), 0);

  // The caller provides the memory for a search, so the driver tells how much it needs.
  std::vector<std::byte> search(services.Get<SvcFindSizeFn>(SVC_FIND_SIZE)());
  ASSERT_EQ(search.size(), 44);
  // Room for an 8.3 name: 8 + 1 + 3 characters and the terminator.
  std::array<char, 13> name{};
  std::string stamp(16, '-');
  uint32_t size = 0;
  uint16_t attributes = 0;
  const auto first = [&](std::string_view pattern) {
    return services.Get<SvcFindFirstFn>(SVC_FIND_FIRST)(
        search.data(), directory.dos(pattern).c_str(), platform::kAttributeDirectory);
  };
  const auto next = [&] {
    return services.Get<SvcFindNextFn>(SVC_FIND_NEXT)(search.data(), name.data(), stamp.data(),
                                                      &size, &attributes);
  };

  // Starting a search delivers no entry; even the first match comes from next().
  EXPECT_EQ(first("*.DB"), 0);
  EXPECT_EQ(next(), 0);
  EXPECT_EQ(attributes, platform::kAttributeDirectory);
  EXPECT_EQ(next(), 0);
  EXPECT_STREQ(name.data(), "B.DB");
  EXPECT_EQ(stamp, "1995123100000000");
  EXPECT_EQ(size, 5);
  EXPECT_EQ(next(), SVC_END);

  // The missing directory is not reported at the start. The first next() gives 3, path not found,
  // and after that the search is simply at its end.
  EXPECT_EQ(first("NONE\\*.*"), 0);
  EXPECT_EQ(next(), 3);
  EXPECT_EQ(next(), SVC_END);

  // A name that is not 8.3 is used as it is spelt, but a search does not list it.
  directory.Write("Longname.text", "");
  EXPECT_EQ(first("LONG*.*"), 0);
  EXPECT_EQ(next(), SVC_END);
  auto* remove = services.Get<SvcDeleteFileFn>(SVC_FILE_DELETE);
  // The name is not cut to three letters of extension to find a match; it has to be spelt out,
  // though in either case.
  EXPECT_EQ(remove(directory.dos("LONGNAME.TEX").c_str()), 2);
  EXPECT_EQ(remove(directory.dos("LONGNAME.TEXT").c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(directory.native("Longname.text")));
  EXPECT_EQ(services.Get<SvcFindCloseFn>(SVC_FIND_CLOSE)(search.data()), 0);
}

}  // namespace
}  // namespace qx::test
