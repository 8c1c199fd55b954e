#include "paradox/engine/cipher.h"
#include "tests/common/faults.h"
#include "tests/paradox/engine/engine_test.h"

namespace qx::paradox {
namespace {

using platform::FileOperation;

// If this fails, people are locked out of their tables. The block takes in every element of the
// three tables.
TEST(Cipher, GivesTheAnswersThatStoredTablesRelyOn) {
  EXPECT_EQ(*PxDeriveKeys("secret"), (ProtectionWords{0x158C, 0xB576}));
  EXPECT_EQ(*PxDeriveKeys("x"), (ProtectionWords{0xC183, 0x1421}));

  Bytes plain(512);
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::byte>(i * 7);
  Bytes enciphered(plain.size());
  PxEncryptBlock(plain, enciphered, PxDeriveKeys("secret")->key, 259);
  uint32_t digest = 0;
  for (const std::byte byte : enciphered) digest = digest * 31 + std::to_integer<uint32_t>(byte);
  EXPECT_EQ(digest, 0x4B256E12U);
}

using Protection = EngineTest;

TEST_F(Protection, KeepsATableClosedWithoutThePasswordAndIsUndoneExactly) {
  using std::filesystem::perms;
  MakeTable(kHeap, kNarrow, 73);
  std::filesystem::permissions(db_file_,
                               perms::owner_read | perms::owner_write | perms::group_read);
  const auto permissions = std::filesystem::status(db_file_).permissions();
  const auto plain = Snapshot();

  ASSERT_EQ(PxProtectTable(path_, "secret"), PXE_OK);
  const std::string enciphered = directory_.Read("T.DB");
  EXPECT_EQ(NumberAt(enciphered, 2, 2), 2050U);
  EXPECT_EQ(NumberAt(enciphered, 37, 2), PxDeriveKeys("secret")->key);
  EXPECT_EQ(enciphered.find("name"), std::string::npos);
  EXPECT_EQ(std::filesystem::status(db_file_).permissions(), permissions);
  EXPECT_EQ(PxGetTableFlags(path_), kPxTableHeap | kPxTableProtected);

  EXPECT_EQ(Table(path_).open_code(), PXE_BAD_PASSWORD);
  ASSERT_EQ(PxSetPassword("Secret"), PXE_OK);
  EXPECT_EQ(Table(path_).open_code(), PXE_BAD_PASSWORD);
  ASSERT_EQ(PxSetPassword("secret"), PXE_OK);
  EXPECT_EQ(Table(path_).All(), Rows(kNarrow, 1, 73));

  EXPECT_EQ(PxProtectTable(path_, "secret"), PXE_BAD_PASSWORD);
  EXPECT_EQ(PxUnprotectTable(path_, "wrong"), PXE_BAD_INDEX);
  EXPECT_TRUE(directory_.Read("T.DB") == enciphered);
  EXPECT_EQ(PxUnprotectTable(path_ + ".DB", "secret"), PXE_OK);
  EXPECT_TRUE(Snapshot() == plain);
}

TEST_F(Protection, AProtectedTableCanBeChanged) {
  ASSERT_EQ(PxCreateKeyedTable(path_, kWide.fields, kWide.key_count, kPxVersion40), PXE_OK);
  ASSERT_EQ(PxProtectTable(path_, "fifteen letters"), PXE_OK);
  EXPECT_EQ(NumberAt(directory_.Read("T.DB"), 94, 2), PxDeriveKeys("fifteen letters")->check);
  ASSERT_EQ(PxSetPassword("fifteen letters"), PXE_OK);
  {
    Table table(path_);
    for (int i = 0; i < 41; ++i) ASSERT_EQ(table.Add(Row(kWide, i * 17 % 41)), PXE_OK);
  }
  Record record;
  EXPECT_EQ(Table(path_, kPxAnyType).Read(20, record), PXE_OK);  // This walks by block heads.
  EXPECT_EQ(record, Row(kWide, 19));
  ASSERT_EQ(PxUnprotectTable(path_, "fifteen letters"), PXE_OK);
  ExpectOnDisk(Rows(kWide, 0, 40));
}

TEST_F(Protection, RefusesBadArguments) {
  EXPECT_EQ(PxProtectTable(path_, "secret"), PXE_NOT_FOUND);
  MakeTable(kHeap, kNarrow, 1);
  EXPECT_EQ(PxSetPassword(""), PXE_BAD_ARGUMENT);
  EXPECT_EQ(PxSetPassword("sixteen letters!"), PXE_BAD_ARGUMENT);
  EXPECT_EQ(PxProtectTable(path_, nullptr), PXE_BAD_ARGUMENT);
  EXPECT_EQ(PxProtectTable(path_, ""), PXE_WRONG_MODE);
  EXPECT_EQ(PxProtectTable(path_, "sixteen letters!"), PXE_BAD_ARGUMENT);
  EXPECT_EQ(PxProtectTable(std::string(81, 'x'), "secret"), PXE_BAD_NAME);
  EXPECT_EQ(PxUnprotectTable(path_, "secret"), PXE_BAD_INDEX);
  const Table open(path_);
  EXPECT_EQ(PxProtectTable(path_, "secret"), PXE_DOS_ERROR);
}

TEST_F(Protection, KeepsAPartialLastBlock) {
  MakeTable(kHeap, kNarrow, 73);
  const auto whole = Snapshot();
  std::filesystem::resize_file(db_file_, 4096 + 6 + 28);
  EXPECT_EQ(Table(path_).All(), Rows(kNarrow, 1, 73));
  ASSERT_EQ(PxProtectTable(path_, "x"), PXE_OK);
  ASSERT_EQ(PxUnprotectTable(path_, "x"), PXE_OK);
  EXPECT_TRUE(Snapshot() == whole);
}

TEST_F(Protection, AFailureLeavesTheTableAsItWasAndNoOtherFile) {
  MakeTable(kHeap, kNarrow, 73);
  const auto before = Snapshot();
  for (int room = 0; room < 6146; room += 1024) {
    test::DiskFaults faults;
    faults.FillDiskAfter(room);
    EXPECT_EQ(PxProtectTable(path_, "secret"), PXE_DOS_ERROR);
    EXPECT_TRUE(Snapshot() == before) << room;
  }
  const std::pair<FileOperation, int> failures[] = {
      {FileOperation::kRead, 1}, {FileOperation::kRead, 2}, {FileOperation::kRead, 4},
      {FileOperation::kRead, 5}, {FileOperation::kSync, 1}, {FileOperation::kRename, 1}};
  for (const auto& [operation, n] : failures) {
    test::DiskFaults faults;
    faults.FailNth(operation, n);
    EXPECT_EQ(PxProtectTable(path_, "secret"), PXE_DOS_ERROR);
    EXPECT_TRUE(Snapshot() == before) << n;
  }
}

}  // namespace
}  // namespace qx::paradox
