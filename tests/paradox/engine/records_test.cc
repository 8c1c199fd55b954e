// Where records go, and how the keyed cursor moves.

#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

#include "tests/common/faults.h"
#include "tests/paradox/engine/engine_test.h"

namespace qx::paradox {
namespace {

using namespace std::string_literals;
using platform::FileOperation;
using ::testing::ElementsAre;

const std::string kAtEnd = std::to_string(PXE_AT_END);

using RecordsTest = EngineTest;

TEST_F(RecordsTest, AppendingFillsABlockAndThenStartsAnother) {
  MakeTable(kHeap, kNarrow, 73);
  const std::string file = directory_.Read("T.DB");
  ASSERT_EQ(file.size(), 6144U);
  EXPECT_EQ(file.substr(6, 12), "\x49\0\0\0\x02\0\x02\0\x01\0\x02\0"s);
  EXPECT_EQ(NumberAt(file, 73, 4), 2U);
  EXPECT_EQ(file.substr(2048, 14), "\x02\0\0\0\xC4\x07\xBF\xF0\0\0\0\0\0\0"s);
  EXPECT_EQ(file.substr(4096), "\0\0\x01\0\0\0"s + Row(kNarrow, 73) + std::string(2014, '\0'));
}

TEST_F(RecordsTest, AFullBlockSplitsSoThatTheReceiverHasTheSmallerShare) {
  const Shape seven = {{{"ID", "N"}, {"A", "A255"}, {"NAME", "A20"}}, 1, 283};
  const std::pair<double, std::vector<int>> cases[] = {
      {0.5, {4, 4}}, {3.5, {4, 4}}, {4.5, {4, 4}}, {7.5, {7, 1}}};
  for (const auto& [id, counts] : cases) {
    MakeTable(kKeyed, seven, 7);
    ASSERT_EQ(Table(path_).Add(Row(seven, id)), PXE_OK);
    EXPECT_EQ(PxLastRecordNumber, static_cast<int>(id) + 1);
    EXPECT_EQ(test::CheckTable(db_file_).block_counts, counts) << id;
  }
  for (const auto& [id, counts] : {std::pair(36.5, std::vector{37, 36}), {37.5, {36, 37}}}) {
    MakeTable(kKeyed, kNarrow, 72);
    ASSERT_EQ(Table(path_).Add(Row(kNarrow, id)), PXE_OK);
    EXPECT_EQ(test::CheckTable(db_file_).block_counts, counts) << id;
  }
}

TEST_F(RecordsTest, TheFirstBlockKeepsItsNumberAndFreedBlocksAreUsedAgain) {
  MakeTable(kHeap, kWide, 9);
  {
    const Table table(path_);
    for (const int number : {1, 1, 1, 2})
      ASSERT_EQ(PxDeleteHeapRecord(table.data(), number), PXE_OK);
    EXPECT_EQ(PxDeleteHeapRecord(table.data(), 6), PXE_BAD_ARGUMENT);
  }
  EXPECT_EQ(NumberAt(directory_.Read("T.DB"), 77, 2), 2U);

  ASSERT_EQ(Table(path_).Add(Row(kWide, 10)), PXE_OK);
  Records expected = Rows(kWide, 4, 10);
  expected.erase(expected.begin() + 1);
  EXPECT_THAT(ExpectOnDisk(expected).block_counts, ElementsAre(2, 3, 1));
  EXPECT_EQ(directory_.Read("T.DB").size(), 4 * 2048U);
}

TEST_F(RecordsTest, RefusedKeyedChangesChangeNothing) {
  MakeTable(kKeyed, kNarrow);
  EXPECT_EQ(PxDeleteKeyedRecord(Table(path_).index(), AsBytes(Row(kNarrow, 1))), PXE_BAD_ARGUMENT);
  MakeTable(kKeyed, kNarrow, 3);
  const auto before = Snapshot();
  Table table(path_);
  EXPECT_EQ(table.Add(Row(kNarrow, 2, "other")), PXE_KEY_VIOLATION);
  EXPECT_EQ(table.Add("too short"), PXE_BAD_ARGUMENT);
  EXPECT_EQ(PxUpdateKeyedRecord(table.index(), AsBytes(Row(kNarrow, 2.5))), PXE_NOT_FOUND);
  EXPECT_EQ(PxDeleteKeyedRecord(table.index(), AsBytes(Row(kNarrow, 4))), PXE_NOT_FOUND);
  EXPECT_EQ(table.Close(), PXE_OK);
  EXPECT_TRUE(Snapshot() == before);
}

TEST_F(RecordsTest, TheCursorStaysAtTheEndUntilItIsRewound) {
  MakeTable(kKeyed, kNarrow);
  Table table(path_);
  EXPECT_EQ(table.Next(), kAtEnd);
  ASSERT_EQ(table.Add(Row(kNarrow, 2)), PXE_OK);
  ASSERT_EQ(table.Add(Row(kNarrow, 1)), PXE_OK);
  EXPECT_EQ(table.Next(), Row(kNarrow, 2));
  EXPECT_EQ(table.Next(), kAtEnd);
  EXPECT_EQ(table.Next(), kAtEnd);
  ASSERT_EQ(PxRewindKeyedTable(table.index()), PXE_OK);
  EXPECT_EQ(table.Next(), Row(kNarrow, 1));

  Record record;
  EXPECT_EQ(table.Read(0, record), PXE_BAD_ARGUMENT);
  EXPECT_EQ(table.Read(3, record), PXE_AT_END);
  EXPECT_EQ(table.Next(), kAtEnd);
}

TEST_F(RecordsTest, RecordNumbersAboveSixteenBitsAreReachedThroughTheIndex) {
  const Shape shape = {{{"ID", "N"}, {"NAME", "A20"}}, 1, 28};
  ASSERT_EQ(PxCreateKeyedTable(path_, shape.fields, 1, kPxVersion35), PXE_OK);
  test::SetBlockKilobytes(db_file_, 32);  // One entry of the root then stands for 72 * 1170 rows.
  test::SetBlockKilobytes(px_file_, 1);
  const Records rows = Rows(shape, 1, 86000);
  {
    Table table(path_);
    for (const Record& row : rows) ASSERT_EQ(table.Add(row), PXE_OK);
  }
  EXPECT_EQ(ExpectOnDisk(rows).index_levels, 2);

  Table table(path_);
  const test::DiskFaults faults;
  Record record;
  ASSERT_EQ(table.Read(85000, record), PXE_OK);
  EXPECT_EQ(record, Row(shape, 85000));
  // The open has read the root, to see that the index agrees with the table.
  EXPECT_EQ(faults.count(FileOperation::kRead), 2);
}

TEST_F(RecordsTest, ARecordIsReachedByStepsWhereTheIndexCountsAreWrong) {
  MakeTable(kKeyed, kNarrow, 200);
  const size_t first_count = 2048 + 6 + 8 + 3;
  for (const int second_count : {72, 73}) {  // The second time, the sum is right.
    test::Patch(px_file_, first_count, 71);
    test::Patch(px_file_, first_count + 14, second_count);
    Table table(path_);
    Record record;
    ASSERT_EQ(table.Read(100, record), PXE_OK);
    EXPECT_EQ(record, Row(kNarrow, 100));
    EXPECT_EQ(table.Next(), Row(kNarrow, 101));
  }
}

// Lists the writes and commits, by the extension of the file.
class WriteLog : public test::DiskFaults {
 public:
  std::vector<std::string> events;

 private:
  platform::Status Before(FileOperation operation, std::string_view path) override {
    const std::string extension(path.substr(path.rfind('.') + 1));
    if (operation == FileOperation::kWrite) events.push_back(extension);
    if (operation == FileOperation::kSync) events.push_back("commit " + extension);
    return platform::kOk;
  }
};

TEST_F(RecordsTest, TheNumberOfIndexBuffersDoesNotShowInTheFiles) {
  const auto files_with = [&](int index_buffers) {
    MakeTable(kKeyed, kWide);
    PxIndexHandle* index = PxOpenKeyedTable(path_, kPxExclusive, 2, index_buffers);
    for (int i = 0; i < 307; ++i) {
      EXPECT_EQ(PxInsertKeyedRecord(index, AsBytes(Row(kWide, i * 37 % 307))), PXE_OK);
    }
    for (int i = 0; i < 200; ++i) {
      EXPECT_EQ(PxDeleteKeyedRecord(index, AsBytes(Row(kWide, i * 7 % 200))), PXE_OK);
    }
    EXPECT_EQ(PxCloseKeyedTable(index), PXE_OK);
    ExpectOnDisk(Rows(kWide, 200, 306));
    return Snapshot();
  };
  EXPECT_TRUE(files_with(4) == files_with(kPxAmpleIndexBuffers));
}

// Freed blocks wait in the cache until what unlinks them is written, but not so many that the cache
// grows with every block that a long exclusive session empties.
TEST_F(RecordsTest, AnExclusiveSessionThatEmptiesManyBlocksKeepsItsCacheSmall) {
  MakeTable(kKeyed, kWide, 600);
  PxIndexHandle* index = PxOpenKeyedTable(path_, kPxExclusive, 2, 4);
  ASSERT_NE(index, nullptr);
  const size_t at_open = host_.block_count();
  size_t most = at_open;
  for (int i = 0; i < 540; ++i) {
    ASSERT_EQ(PxDeleteKeyedRecord(index, AsBytes(Row(kWide, i * 7 % 600 + 1))), PXE_OK) << i;
    most = std::max(most, host_.block_count());
  }
  EXPECT_LE(most, at_open + 16);
  EXPECT_EQ(PxCloseKeyedTable(index), PXE_OK);
  std::vector<int> ids;
  for (int i = 540; i < 600; ++i) ids.push_back(i * 7 % 600 + 1);
  std::ranges::sort(ids);
  Records left;
  for (const int id : ids) left.push_back(Row(kWide, id));
  ExpectOnDisk(left);
}

// The head of the table is written only once its blocks are on the disk, and marks the change as
// unfinished before the first of them; the index, which can be built again from the table, follows.
TEST_F(RecordsTest, ClosingCommitsTheTableAndThenTheIndexIfAnythingChanged) {
  MakeTable(kKeyed, kWide, 30);
  WriteLog log;
  Table(path_).All();
  EXPECT_THAT(log.events, ElementsAre());
  {
    // The changed block is evicted long before the close, which must still commit it.
    Table table(path_);
    ASSERT_EQ(PxUpdateKeyedRecord(table.index(), AsBytes(Row(kWide, 1, "new"))), PXE_OK);
    table.All();
  }
  EXPECT_THAT(log.events, ElementsAre("DB", "DB", "commit DB", "DB", "commit DB"));

  MakeTable(kKeyed, kNarrow, 1);
  log.events.clear();
  ASSERT_EQ(Table(path_).Add(Row(kNarrow, 2)), PXE_OK);
  EXPECT_THAT(log.events, ElementsAre("DB", "DB", "commit DB", "DB", "commit DB", "PX", "PX", "PX",
                                      "commit PX"));
}

}  // namespace
}  // namespace qx::paradox
