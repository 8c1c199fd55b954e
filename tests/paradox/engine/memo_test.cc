#include "tests/paradox/engine/engine_test.h"

namespace qx::paradox {
namespace {

class Memo : public EngineTest {
 protected:
  static constexpr int kMemoField = 2;

  Memo() {
    const Fields fields = {{"ID", "N"}, {"NOTE", "M20"}};
    EXPECT_EQ(PxCreateKeyedTable(path_, fields, 1, kPxVersion40), PXE_OK);
  }

  static Record RecordWith(std::string_view value, uint32_t reference) {
    Record record(38, '\0');
    test::SetBlobField(Writable(record).subspan(8), value, reference);
    return record;
  }

  // The bytes, or the code in decimal.
  std::string Read(const Record& record, uint32_t start = 0, size_t most = 10000,
                   int mode = kPxExclusive) {
    const Table table(path_, mode);
    std::string text(most, '\0');
    uint32_t count = 0;
    const PxResultCode code =
        PxReadBlob(table.data(), kMemoField, AsBytes(record), start, Writable(text), count);
    return code == PXE_OK ? text.substr(0, count) : std::to_string(code);
  }

  const std::filesystem::path memo_file_ = directory_.native("T.MB");
};

TEST_F(Memo, IsReadFromItsFieldItsOwnBlockOrASharedOne) {
  const std::string short_text = "twenty bytes of text";
  const std::string long_text = "a long text " + std::string(5000, '.') + " and its end";
  const std::string shared_text = "a text of twenty-five....";
  test::MemoFileBuilder memo;
  memo.SkipTo(0x1200);
  ASSERT_EQ(memo.AddOwnBlock(long_text), 0x12FFU);
  ASSERT_EQ(memo.AddSharedBlock(shared_text, 3, 5), 0x3003U);
  memo.Save(memo_file_);
  ASSERT_EQ(directory_.Read("T.MB").find(long_text), 0x1209U);
  ASSERT_EQ(directory_.Read("T.MB").find(shared_text), 0x3000U + 80);

  for (const auto& [text, reference] :
       {std::pair(short_text, 0), {long_text, 0x12FF}, {shared_text, 0x3003}}) {
    const Record record = RecordWith(text, reference);
    uint32_t length = 0;
    EXPECT_EQ(PxGetBlobLength(Table(path_).data(), kMemoField, AsBytes(record), length), PXE_OK);
    EXPECT_EQ(length, text.size());
    EXPECT_EQ(Read(record), text);
    EXPECT_EQ(Read(record, 10), text.substr(10));
    EXPECT_EQ(Read(record, 2, 4), text.substr(2, 4));
    EXPECT_EQ(Read(record, length), std::to_string(PXE_BAD_ARGUMENT));
  }
}

TEST_F(Memo, RefusesAValueThatRunsPastItsPlace) {
  test::MemoFileBuilder memo;
  const uint32_t shared = memo.AddSharedBlock("x", 0, 255);
  const uint32_t own = memo.AddOwnBlock("x");
  memo.Save(memo_file_);
  for (const auto& [length, reference] :
       {std::pair(21, 0U), {17, shared}, {4088, own}, {1, 0x7000U}, {1, 0xFFFFFFFFU}}) {
    EXPECT_EQ(Read(RecordWith(std::string(length, 'x'), reference)), std::to_string(PXE_MEMO_IO));
  }
}

TEST_F(Memo, RefusesTheWrongFieldRecordOrMode) {
  test::MemoFileBuilder().Save(memo_file_);
  const Record record = RecordWith("text", 0);
  uint32_t length = 0;
  EXPECT_EQ(PxGetBlobLength(Table(path_).data(), 1, AsBytes(record), length), PXE_NOT_BLOB);
  EXPECT_EQ(PxGetBlobLength(Table(path_).data(), 3, AsBytes(record), length), PXE_BAD_ARGUMENT);
  EXPECT_EQ(PxGetBlobLength(Table(path_).data(), 2, {}, length), PXE_WRONG_MODE);

  ASSERT_EQ(Start("A"), PXE_OK);
  EXPECT_EQ(Read(record, 0, 10, kPxShared), std::to_string(PXE_WRONG_MODE));
  ASSERT_EQ(PxDropPrimaryIndex(path_), PXE_OK);
  EXPECT_EQ(Read(record, 0, 10, kPxShared), "text");
}

TEST_F(Memo, ATableOpensOnlyWithASoundMemoFile) {
  EXPECT_EQ(Table(path_).open_code(), PXE_NOT_FOUND);
  directory_.Write("T.MB", "short");
  EXPECT_EQ(Table(path_).open_code(), PXE_MEMO_IO);

  const struct {
    size_t offset;
    uint16_t value;
    PxResultCode code;
  } cases[] = {{0, 1, PXE_BAD_MEMO_FILE},
               {5, 0x7383, PXE_BAD_MEMO_FILE},
               {7, 3, PXE_BAD_MEMO_FILE},
               {11, 4, PXE_BAD_MEMO_FILE},
               {11, 8192, PXE_MEMO_IO},
               {11, 2048, PXE_OK},
               {7, 2, PXE_OK}};
  for (const auto& c : cases) {
    test::MemoFileBuilder().Save(memo_file_);
    test::Patch(memo_file_, c.offset, c.value, 2);
    EXPECT_EQ(Table(path_).open_code(), c.code) << c.offset;
  }
}

}  // namespace
}  // namespace qx::paradox
