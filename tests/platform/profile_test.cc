/*
 * Reads and changes INI files through a Profile and compares the result byte for byte with the
 * file on disk. A Profile is named once and looks at the file anew on each call, so tests can
 * write the file behind its back. Changes have to keep unrelated lines, survive disk errors and
 * not lose entries to another process.
 */
#include "platform/profile.h"

#include "tests/common/faults.h"
#include "tests/common/process.h"
#include "tests/platform/fixture.h"

namespace qx::platform {
namespace {

using ::testing::ElementsAre;

class Profiles : public OnDriveD {
 protected:
  // A profile named without a directory is looked for in the Windows directory, which is the
  // scratch directory here.
  test::ScopedWindowsDirectory windows_{scratch_.native()};
  const Profile profile_{"app.INI"};
};

TEST_F(Profiles, AreReadWithoutRegardToCase) {
  EXPECT_EQ(profile_.Get("Main", "Key", "default"), "default");
  scratch_.Write("App.ini",
                 "stray=1\r\n [ Main ] \r\n  Key  =  a ; b  \r\n;Off=1\r\nEmpty=\r\nKEY=second\r\n"
                 "Quoted=\" q \"\r\n[Other]\nCount=-12px\x1A");
  // The first of two equal keys wins, outer spaces go, and a semicolon inside a value is not a
  // comment.
  EXPECT_EQ(profile_.Get("MAIN", "key"), "a ; b");
  // An empty value is still a value, so the default is not used.
  EXPECT_EQ(profile_.Get("main", "Empty", "default"), "");
  EXPECT_EQ(profile_.Get("main", "Quoted"), " q ");
  EXPECT_EQ(profile_.Get("main", "Count", "default"), "default");
  // The number ends at the first character that is no digit, so "-12px" gives -12.
  EXPECT_EQ(Profile("D:\\APP.INI").GetInt("other", "count", 7), -12);
  EXPECT_EQ(profile_.GetInt("other", "none", 7), 7);
  EXPECT_THAT(profile_.Keys("Main"), ElementsAre("Key", "Empty", "KEY", "Quoted"));
}

TEST_F(Profiles, KeepTheirOtherLinesWhenChanged) {
  scratch_.Write("app.ini", "; top\n[A]\nOne = 1\nGone=x\n\n[Old]\nk=v\n; about B\n[B]\nlast=1");
  EXPECT_TRUE(profile_.Set("a", "ONE", "uno").ok());
  EXPECT_TRUE(profile_.Set("a", "Two", " 2").ok());
  EXPECT_TRUE(profile_.Set("C", "new", "3").ok());
  EXPECT_TRUE(profile_.DeleteKey("A", "gone").ok());
  EXPECT_TRUE(profile_.DeleteSection("OLD").ok());
  // One keeps its spelling and Two lands before the blank line that ends its section. The value "
  // 2" is quoted because reading would trim its space. The comment about B lay inside the deleted
  // section and stays. New lines end in \n like the others.
  EXPECT_EQ(scratch_.Read("app.ini"),
            "; top\n[A]\nOne=uno\nTwo=\" 2\"\n\n; about B\n[B]\nlast=1\n\n[C]\nnew=3\n");
}

TEST_F(Profiles, AreCreatedOnlyForAnEntryThatReadsBack) {
  // Written out, each of these would read back as something else: a header cut short, a key that
  // ends early, a header in place of a key, no key, or a second section.
  const std::tuple<const char*, const char*, const char*> refused[] = {
      {"s]", "k", "v"}, {"s", "k=", "v"}, {"s", "[k", "v"}, {"s", " ", "v"}, {"s", "k", "v\n[t]"}};
  for (const auto& [section, key, value] : refused) {
    EXPECT_EQ(profile_.Set(section, key, value).error(), DosError::kInvalidParameter);
  }
  // Deleting from a missing file succeeds and does not create it.
  EXPECT_TRUE(profile_.DeleteSection("s").ok());
  EXPECT_THAT(scratch_.Names(), ElementsAre());
  EXPECT_TRUE(profile_.Set("qodbf", "locking", "file").ok());
  // A new file gets a name in capitals and DOS line ends.
  EXPECT_EQ(scratch_.Read("APP.INI"), "[qodbf]\r\nlocking=file\r\n");
}

TEST_F(Profiles, SurviveAFailedChange) {
  scratch_.Write("APP.INI", "[s]\nk=v\n");
  test::DiskFaults faults;
  // A file that cannot be read must not pass for an empty one, or the change would write it back
  // without its other entries.
  faults.FailNth(FileOperation::kRead, 1);
  EXPECT_EQ(profile_.Set("s", "k", "w").error(), DosError::kReadFault);
  faults.FillDiskAfter(3);
  EXPECT_EQ(profile_.Set("s", "k", "w").error(), DosError::kDiskFull);
  // The new contents did not fit, and no half-written file may remain beside the old one.
  EXPECT_THAT(scratch_.Names(), ElementsAre("APP.INI"));
  EXPECT_EQ(scratch_.Read("APP.INI"), "[s]\nk=v\n");
}

TEST_F(Profiles, LoseNothingToTwoWriters) {
  constexpr size_t kKeysEach = 5;
  const auto write_keys = [&](const std::string& prefix) {
    for (size_t i = 0; i < kKeysEach; ++i) {
      EXPECT_EQ(profile_.Set("s", prefix + std::to_string(i), "v").error(), DosError::kNone);
    }
  };
  test::ChildProcess other([&](const test::Rendezvous& parent) {
    // Signals before writing, so that both processes change the file at about the same time. A
    // read and write back without a lock between them would drop the other's keys.
    parent.Signal();
    write_keys("child");
  });
  ASSERT_TRUE(other.Await());
  write_keys("parent");
  EXPECT_EQ(other.Wait(), 0);
  EXPECT_EQ(profile_.Keys("s").size(), 2 * kKeysEach);
}

}  // namespace
}  // namespace qx::platform
