/*
 * Checks the DOS-style file, search and environment calls against the numeric codes that they
 * return, with 0 for success. Each test works in a scratch directory of its own and passes paths
 * in DOS form. The order of opens, closes and deletes matters, since the codes depend on what is
 * still open or still there.
 */
#include "paradox/engine/dos_services.h"

#include <gtest/gtest.h>

#include <array>

#include "tests/common/files.h"
#include "tests/common/settings.h"

namespace qx::paradox {
namespace {

using platform::Access;
using platform::File;

TEST(DosServices, ReadersShareAFileAndWritersDoNot) {
  const test::ScratchDirectory directory;
  directory.Write("A.TXT", "abcdef");
  const std::string path = directory.dos("A.TXT");
  File reader;
  File writer;
  File refused;
  // A reader may join a writer, but a second writer gets 32, a sharing violation. `refused` was
  // thus never opened, and closing it gives 6.
  ASSERT_EQ(PxOpenDosFile(path, Access::kReadWrite, writer), 0);
  ASSERT_EQ(PxOpenDosFile(path, Access::kRead, reader), 0);
  EXPECT_EQ(PxOpenDosFile(path, Access::kWrite, refused), 32);
  EXPECT_EQ(PxCloseDosFile(refused), 6);

  Bytes buffer(8);
  size_t count = 0;
  // Two bytes before the end of six is offset 4, so the 8-byte buffer takes only "ef".
  ASSERT_EQ(PxSeekDosFile(reader, -2, platform::SeekOrigin::kEnd), 0);
  ASSERT_EQ(PxReadDosFile(reader, buffer, count), 0);
  EXPECT_EQ(AsText(buffer).substr(0, count), "ef");

  EXPECT_EQ(PxCloseDosFile(reader), 0);
  EXPECT_EQ(PxCloseDosFile(writer), 0);
  EXPECT_EQ(PxDeleteDosFile(path), 0);
  EXPECT_EQ(PxDeleteDosFile(path), 2);
}

TEST(DosServices, ASearchGivesNamesSizesAndDates) {
  const test::ScratchDirectory directory;
  directory.Write("a.db", "12345");
  directory.Write("B.DB", "");
  const auto stamp = platform::ToFileTime({1994, 2, 1, 13, 5, 8});
  File file;
  ASSERT_EQ(PxOpenDosFile(directory.dos("A.DB"), Access::kWrite, file), 0);
  ASSERT_TRUE(file.SetModifiedTime(stamp).ok());

  PxFindRecord record;
  ASSERT_EQ(PxFindFirstFile(directory.dos("*.DB"), 0, record), 0);
  EXPECT_EQ(record.name, "A.DB");
  EXPECT_EQ(record.size, 5U);
  // 1 February 1994 is day 34366 counted from 30 December 1899, and the time is second 47108 of
  // 86400.
  EXPECT_DOUBLE_EQ(record.date_time, 34366 + (13 * 3600 + 5 * 60 + 8) / 86400.0);
  ASSERT_EQ(PxFindNextFile(record), 0);
  EXPECT_EQ(record.name, "B.DB");
  EXPECT_EQ(PxFindNextFile(record), 18);
  EXPECT_EQ(PxEndFindFile(record), 0);
  EXPECT_EQ(PxFindFirstFile(directory.dos("NONE\\*.*"), 0, record), 3);
}

TEST(DosServices, TellTheCurrentDirectoryAndTheEnvironment) {
  const test::ScratchDirectory directory;
  const test::ScopedCurrentDirectory current(directory.dos());
  int drive = 0;
  std::array<char, 64> buffer = {};
  ASSERT_EQ(PxGetCurrentDrive(drive), 0);
  ASSERT_EQ(PxGetCurrentDir(drive, buffer), 0);
  // Drives count from 1 for A, and the directory comes back without the drive and the leading
  // backslash.
  EXPECT_EQ(std::string(1, static_cast<char>('@' + drive)) + ":\\" + buffer.data(),
            directory.dos());
  EXPECT_EQ(PxGetCurrentDir(0, std::span(buffer).first(63)), 13);

  const test::ScopedVariable variable("PX_SETTING", "on");
  const char* value = nullptr;
  ASSERT_EQ(PxGetEnvVar("px_setting", value), 0);
  EXPECT_STREQ(value, "on");
  // A name matches in either case, but only as a whole.
  EXPECT_EQ(PxGetEnvVar("PX_SET", value), 203);
}

}  // namespace
}  // namespace qx::paradox
