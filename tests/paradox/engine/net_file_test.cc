// Registering in PARADOX.NET.

#include "platform/file.h"
#include "tests/common/faults.h"
#include "tests/paradox/engine/engine_test.h"

namespace qx::paradox {
namespace {

using namespace std::string_literals;

class Network : public EngineTest {
 protected:
  std::string Contents() const { return directory_.Read("PARADOX.NET"); }
  uint32_t EntryCount() const { return NumberAt(Contents(), 4, 2); }

  // The name, the number and the first byte of the tag set.
  std::string Entry(int slot) const {
    const std::string entry = Contents().substr(10 + 34 * slot, 34);
    return entry.c_str() + " "s + std::to_string(NumberAt(entry, 16, 2)) + " " +
           std::to_string(NumberAt(entry, 18));
  }
  std::string Tag(int number) const { return Contents().substr(5260 + 22 * number, 22).c_str(); }

  // Holds region locks on the file, as other users would.
  platform::File Occupy(uint32_t first_byte, uint32_t count) const {
    auto file = *platform::File::Open(directory_.dos("PARADOX.NET"), platform::Access::kRead,
                                      platform::Share::kDenyNone);
    EXPECT_TRUE(file.Lock(first_byte, count).ok());
    return file;
  }

  void MakeFile() const {
    ASSERT_EQ(Start("Maker"), PXE_OK);
    ASSERT_EQ(PxExitEngine(), PXE_OK);
  }

  const std::filesystem::path net_file_ = directory_.native("PARADOX.NET");
};

TEST_F(Network, TheFirstUserMakesTheFile) {
  ASSERT_EQ(Start("A name of twenty ch."), PXE_OK);
  std::string expected(8076, '\0');
  expected.replace(0, 29, "\x02\0\x01\0\x01\0\0\0\0\0A name of twent\0\x01\0\x01"s);
  expected.replace(5260, 21, "    1-001\0\0\0\0\0\0\0\0\0\0\0\x01"s);
  EXPECT_EQ(Contents(), expected);

  EXPECT_EQ(Start("B"), PXE_BUSY);
  EXPECT_EQ(PxExitEngine(), PXE_OK);
  EXPECT_EQ(PxExitEngine(), PXE_WRONG_MODE);
  EXPECT_EQ(Contents(), expected);
}

TEST_F(Network, SlotsAndTagsOfThoseWhoLeftAreUsedAgain) {
  OtherUser b(*this, "B");
  ASSERT_EQ(Start("A"), PXE_OK);
  b.Step();
  EXPECT_EQ(Entry(1), "B 2 2");
  EXPECT_EQ(Tag(1), "    2-001");

  ASSERT_EQ(PxExitEngine(), PXE_OK);
  ASSERT_EQ(Start("C"), PXE_OK);
  EXPECT_EQ(Entry(0), "C 3 1");
  EXPECT_EQ(EntryCount(), 2U);

  ASSERT_EQ(PxExitEngine(), PXE_OK);
  b.Kill();
  ASSERT_EQ(Start("D"), PXE_OK);
  EXPECT_EQ(Entry(0) + ", " + Entry(1) + ", " + Tag(1), "D 1 1,  0 0, ");
  EXPECT_EQ(EntryCount(), 1U);
}

TEST_F(Network, NumbersWrapAndTagsAndSlotsRunOut) {
  MakeFile();
  const platform::File first_user = Occupy(5110, 1);
  test::Patch(net_file_, 2, 32767, 2);
  MakeFile();
  EXPECT_EQ(Tag(1), "         -32768-001");

  for (int i = 0; i < 4; ++i) test::Patch(net_file_, 10 + 18 + 4 * i, 0xFFFFFFFF, 4);
  const std::string tags = Contents().substr(5260);
  MakeFile();
  EXPECT_EQ(Entry(1), "Maker 1 0");
  EXPECT_EQ(Contents().substr(5260), tags);

  test::Patch(net_file_, 4, 150, 2);
  const platform::File other_users = Occupy(5111, 149);
  EXPECT_EQ(Start("A"), PXE_DOS_ERROR);
}

TEST_F(Network, RefusesBadArgumentsAndDamagedFiles) {
  EXPECT_EQ(Start(""), PXE_BAD_ARGUMENT);
  EXPECT_EQ(PxInitEngine("A", ""), PXE_BAD_ARGUMENT);
  EXPECT_EQ(PxInitEngine("A", std::string(79, 'x')), PXE_BAD_ARGUMENT);
  EXPECT_EQ(PxInitEngine("A", directory_.dos("NONE")), PXE_DOS_ERROR);

  MakeFile();
  test::Patch(net_file_, 4, 151, 2);
  for (const std::string& contents : {Contents(), Contents().substr(0, 8075), "x"s}) {
    directory_.Write("PARADOX.NET", contents);
    EXPECT_EQ(Start("A"), PXE_DOS_ERROR);
    EXPECT_TRUE(Contents() == contents);
  }
}

TEST_F(Network, AFailedCreatorLeavesNothingInTheWay) {
  {
    test::DiskFaults faults;
    faults.FillDiskAfter(100);
    EXPECT_EQ(Start("A"), PXE_DOS_ERROR);
    EXPECT_TRUE(directory_.Names().empty());
  }
  directory_.Write("PARADOX.NET", "");
  EXPECT_EQ(Start("A"), PXE_OK);
  EXPECT_EQ(Contents().size(), 8076U);
}

TEST_F(Network, WaitingForTheControlLockEnds) {
  PxWaitLimit = std::chrono::milliseconds(20);
  ASSERT_EQ(Start("A"), PXE_OK);
  const platform::File holder = Occupy(0, 1);
  EXPECT_EQ(PxExitEngine(), PXE_DOS_ERROR);
  EXPECT_EQ(Start("A"), PXE_DOS_ERROR);
}

}  // namespace
}  // namespace qx::paradox
