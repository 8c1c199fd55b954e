// Damaged tables give a code and are not written to. What a writer that stopped halfway leaves is
// set right instead.

#include "tests/paradox/engine/engine_test.h"

namespace qx::paradox {
namespace {

constexpr size_t BlockAt(int number) { return 2048 * number; }
constexpr size_t kNext = 0;
constexpr size_t kPrevious = 2;
constexpr size_t kLastOffset = 4;

// In the index of a kWide table; the high byte of a key word has its top bit flipped.
constexpr size_t ChildOfEntry(int block, int entry) {
  return BlockAt(block) + 6 + entry * 606 + 600;
}
constexpr uint32_t KeyWord(uint8_t value) { return value << 8 | 0x80; }

struct Damage {
  const char* what;
  const char* file;
  size_t offset;
  size_t width;
  uint32_t value;
  PxResultCode code;
};

class Damaged : public EngineTest {
 protected:
  // Does each damage to the table as it is now, and tries `use` on it.
  void Try(std::initializer_list<Damage> cases, const std::function<PxResultCode(Table&)>& use) {
    const auto sound = Snapshot();
    for (const Damage& damage : cases) {
      test::Patch(directory_.native(damage.file), damage.offset, damage.value, damage.width);
      const auto before = Snapshot();
      {
        Table table(path_);
        EXPECT_EQ(table.data() != nullptr ? use(table) : table.open_code(), damage.code)
            << damage.what;
      }
      EXPECT_TRUE(Snapshot() == before) << damage.what;
      for (const auto& [name, contents] : sound) directory_.Write(name, contents);
    }
  }

  // Does each of these to the table as it is now, which a stopped writer can leave too; `use`
  // then succeeds, and the files are sound and hold `rows`.
  void ExpectRecovery(std::initializer_list<Damage> cases,
                      const std::function<PxResultCode(Table&)>& use, const Records& rows) {
    const auto sound = Snapshot();
    for (const Damage& damage : cases) {
      test::Patch(directory_.native(damage.file), damage.offset, damage.value, damage.width);
      {
        Table table(path_);
        EXPECT_EQ(use(table), PXE_OK) << damage.what;
      }
      EXPECT_EQ(test::CheckTable(db_file_).problem, "") << damage.what;
      EXPECT_TRUE(Table(path_).All() == rows) << damage.what;
      for (const auto& [name, contents] : sound) directory_.Write(name, contents);
    }
  }

  static PxResultCode ReadAll(Table& table) {
    Records records;
    return table.ReadAll(records);
  }
};

TEST_F(Damaged, Headers) {
  ASSERT_EQ(PxCreateKeyedTable(path_, kNarrow.fields, 1, kPxVersion40), PXE_OK);
  ASSERT_EQ(Table(path_).Add(Row(kNarrow, 1)), PXE_OK);
  Try(
      {
          {"record size 0", "T.DB", 0, 2, 0, PXE_BAD_FILE},
          {"record larger than a block", "T.DB", 0, 2, 2043, PXE_BAD_FILE},
          {"fields beyond the record", "T.DB", 0, 2, 27, PXE_BAD_FILE},
          {"header too small", "T.DB", 2, 2, 200, PXE_BAD_FILE},
          {"unterminated name", "T.DB", 2, 2, 220, PXE_BAD_NAME},
          {"header beyond the file", "T.DB", 2, 2, 9000, PXE_BAD_FILE},
          {"file type", "T.DB", 4, 1, 3, PXE_BAD_FILE},
          {"block size 0", "T.DB", 5, 1, 0, PXE_BAD_FILE},
          {"block size 33", "T.DB", 5, 1, 33, PXE_BAD_FILE},
          {"more records than room", "T.DB", 6, 4, 73, PXE_BAD_FILE},
          {"negative record count", "T.DB", 9, 1, 0x80, PXE_BAD_FILE},
          {"last block past the highest", "T.DB", 16, 2, 2, PXE_BAD_FILE},
          {"no fields", "T.DB", 33, 1, 0, PXE_BAD_FILE},
          {"no key", "T.DB", 35, 1, 0, PXE_BAD_FILE},
          {"more keys than fields", "T.DB", 35, 1, 3, PXE_BAD_FILE},
          {"extension length", "T.DB", 86, 2, 500, PXE_BAD_FILE},
          {"a number of four bytes", "T.DB", 121, 1, 4, PXE_BAD_FILE},
          {"any version passes", "T.DB", 57, 1, 200, PXE_OK},
          {"another key length", "T.PX", 0, 2, 15, PXE_BAD_FILE},
          {"index header too small", "T.PX", 2, 2, 170, PXE_BAD_FILE},
          {"index file type", "T.PX", 4, 1, 0, PXE_BAD_FILE},
          {"index block size 0", "T.PX", 5, 1, 0, PXE_BAD_FILE},
          {"root past the highest", "T.PX", 30, 2, 2, PXE_BAD_FILE},
          {"33 levels", "T.PX", 32, 1, 33, PXE_BAD_INDEX},
          {"index key count 0 passes", "T.PX", 33, 1, 0, PXE_OK},
          {"another sort order", "T.PX", 41, 1, 0xB7, PXE_BAD_INDEX},
      },
      ReadAll);
}

TEST_F(Damaged, AFailedOpenSaysWhereItStopped) {
  const std::string longest(25, 'x');
  ASSERT_EQ(PxCreateHeapTable(path_, Fields{{longest, "N"}}, kPxVersion35), PXE_OK);
  const auto sound = Snapshot();
  const struct {
    const char* what;
    size_t offset;
    size_t width;
    uint32_t value;
    int16_t location;
  } cases[] = {
      {"header too small", 2, 2, 100, 16603},  {"file type", 4, 1, 3, 16608},
      {"block size 0", 5, 1, 0, 16608},        {"header beyond the file", 2, 2, 9000, 16612},
      {"no fields", 33, 1, 0, 16610},          {"name of 26 characters", 177 + 25, 1, 'x', 16613},
      {"unterminated name", 2, 2, 190, 16613},
  };
  for (const auto& c : cases) {
    test::Patch(db_file_, c.offset, c.value, c.width);
    EXPECT_NE(Table(path_).open_code(), PXE_OK) << c.what;
    EXPECT_EQ(PxLastLocation, c.location) << c.what;
    for (const auto& [name, contents] : sound) directory_.Write(name, contents);
  }
  std::string forty_fields = sound.at("T.DB").substr(0, 120);
  forty_fields[33] = 40;
  const struct {
    const char* what;
    std::string contents;
    int16_t location;
  } short_files[] = {
      {"ends within the field descriptors", forty_fields, 16609},
      {"ends within the field names", sound.at("T.DB").substr(0, 120), 16612},
  };
  for (const auto& [what, contents, location] : short_files) {
    directory_.Write("T.DB", contents);
    EXPECT_EQ(Table(path_).open_code(), PXE_BAD_FILE) << what;
    EXPECT_EQ(PxLastLocation, location) << what;
  }
  for (const auto& [name, contents] : sound) directory_.Write(name, contents);
  EXPECT_EQ(PxOpenHeapTable(path_, kPxShared, 3), nullptr);
  EXPECT_EQ(PxLastLocation, 16601);
  EXPECT_EQ(PxOpenKeyedTable(path_, kPxExclusive, 3, 4), nullptr);
  EXPECT_EQ(PxLastLocation, 16607);
  EXPECT_EQ(Table(path_ + "X").open_code(), PXE_NOT_FOUND);
  EXPECT_EQ(PxLastLocation, 16602);
  // An open that succeeds, and a close, leave the place of the last failure.
  {
    Table table(path_);
    ASSERT_NE(table.data(), nullptr);
  }
  EXPECT_EQ(PxLastLocation, 16602);
}

TEST_F(Damaged, FieldsAndShortFiles) {
  const std::string longest(25, 'x');
  ASSERT_EQ(PxCreateHeapTable(path_, Fields{{longest, "N"}}, kPxVersion35), PXE_OK);
  Try({{"name of 26 characters", "T.DB", 177 + 25, 1, 'x', PXE_BAD_NAME},
       {"unknown type", "T.DB", 88, 1, 4, PXE_CORRUPT}},
      [](Table& table) {
        PxFieldInfo info;
        return PxGetFieldInfo(table.data(), 1, info);
      });

  test::Patch(db_file_, 41, 7);
  EXPECT_EQ(PxReadSortOrder(path_ + ".DB"), PXE_NO_POSITION);
  test::Patch(db_file_, 4, 5);
  EXPECT_EQ(PxDropPrimaryIndex(path_), PXE_BAD_FILE);
  EXPECT_EQ(PxProtectTable(path_, "secret"), PXE_BAD_FILE);

  // A block that the file holds only in part reads as if the rest were zeros, blank records, and
  // is written whole with its next change; without its head it cannot be read.
  MakeTable(kHeap, kWide, 6);
  std::filesystem::resize_file(db_file_, BlockAt(2) + 6 + kWide.record_size);
  const Record blank(kWide.record_size, '\0');
  Records cut = Rows(kWide, 1, 4);
  cut.insert(cut.end(), {blank, blank});
  {
    Table table(path_);
    EXPECT_EQ(table.All(), cut);
    ASSERT_EQ(table.Add(Row(kWide, 7)), PXE_OK);
  }
  cut.push_back(Row(kWide, 7));
  ExpectOnDisk(cut);

  MakeTable(kHeap, kWide, 4);
  std::filesystem::resize_file(db_file_, BlockAt(2) + 5);
  Record record;
  EXPECT_EQ(Table(path_).Read(4, record), PXE_DOS_ERROR);
  std::filesystem::resize_file(db_file_, 49);
  EXPECT_EQ(Table(path_).open_code(), PXE_DOS_ERROR);
  EXPECT_EQ(PxGetTableFlags(path_), PXE_BAD_FILE);
  EXPECT_EQ(PxReadSortOrder(path_ + ".DB"), PXE_BAD_FILE);
  EXPECT_EQ(PxSetWriteProtect(path_, true), PXE_BAD_FILE);
}

// Neither a read nor a change gets past damage, and the change writes nothing, not even to the
// last block, which it could reach without meeting the damage.
TEST_F(Damaged, DataChains) {
  const auto append = [](Table& table) { return table.Add(Row(kWide, 100)); };
  for (const TableKind kind : {kHeap, kKeyed}) {
    MakeTable(kind, kWide, 14);
    for (const auto& use :
         std::initializer_list<std::function<PxResultCode(Table&)>>{ReadAll, append}) {
      Try(
          {
              {"too many records in a block", "T.DB", BlockAt(2) + kLastOffset, 2, 1860,
               PXE_CORRUPT},
              {"an offset that is no record's", "T.DB", BlockAt(2) + kLastOffset, 2, 7,
               PXE_CORRUPT},
              {"a block that links to itself", "T.DB", BlockAt(2) + kNext, 2, 2, PXE_CORRUPT},
              {"a cycle", "T.DB", BlockAt(3) + kNext, 2, 1, PXE_CORRUPT},
              {"a link past the end of the file", "T.DB", BlockAt(2) + kNext, 2, 6, PXE_CORRUPT},
              {"a first block that is empty", "T.DB", BlockAt(1) + kLastOffset, 2, 65536 - 620,
               PXE_CORRUPT},
              // Setting the chain right here would drop the rows of the blocks behind.
              {"a block within the chain that does not link back", "T.DB", BlockAt(3) + kPrevious,
               2, 0, PXE_CORRUPT},
              {"an empty block within the chain", "T.DB", BlockAt(3) + kLastOffset, 2, 65536 - 620,
               PXE_CORRUPT},
          },
          use);
    }
  }
  // Each operation on a shared table takes only a quick look for what a stopped writer leaves, so
  // damage deep in its chain is met by the first operation that reaches it; from then on no change
  // is made to it.
  ASSERT_EQ(Start("A"), PXE_OK);
  for (const auto& [offset, value] :
       {std::pair(BlockAt(3) + kPrevious, 0U), {BlockAt(3) + kLastOffset, 65536U - 620}}) {
    MakeTable(kKeyed, kWide, 14);
    test::Patch(directory_.native("T.DB"), offset, value, 2);
    const std::string before = directory_.Read("T.DB");
    {
      Table table(path_, kPxShared);
      EXPECT_EQ(ReadAll(table), PXE_CORRUPT) << offset;
      EXPECT_EQ(table.Add(Row(kWide, 100)), PXE_CORRUPT) << offset;
    }
    EXPECT_TRUE(directory_.Read("T.DB") == before) << offset;
  }
}

// The chain followed forward from the first block is the truth: a head that lags it, or runs ahead
// of it, and backward links that lag it are set from it.
TEST_F(Damaged, AHeadThatDisagreesWithTheChainIsSetRight) {
  const auto append = [](Table& table) { return table.Add(Row(kWide, 100)); };
  for (const TableKind kind : {kHeap, kKeyed}) {
    MakeTable(kind, kWide, 14);
    Records rows = Rows(kWide, 1, 14);
    rows.push_back(Row(kWide, 100));
    ExpectRecovery(
        {
            {"a record count too high", "T.DB", 6, 4, 15},
            {"a record count too low", "T.DB", 6, 4, 5},
            {"a last block that is not", "T.DB", 16, 2, 4},
            {"a link back that lags", "T.DB", BlockAt(3) + kPrevious, 2, 1},
            {"a block in use on the free list", "T.DB", 77, 2, 4},
        },
        append, rows);
    // After a change that emptied the last blocks, only the head and the blocks that left the chain
    // may be behind.
    rows.erase(rows.begin() + 6, rows.end() - 1);
    ExpectRecovery({{"a chain that ends early", "T.DB", BlockAt(2) + kNext, 2, 0}}, append, rows);
  }
}

TEST_F(Damaged, AnInsertThatMeetsDamageHalfwayIsUndone) {
  // Blocks 1 and 2 of the index are full and lie below the root, block 3. Inserting 4.5 splits data
  // block 2 and index block 1.
  MakeTable(kKeyed, kWide, 18);
  Try(
      {
          {"an overfull data block", "T.DB", BlockAt(3) + kLastOffset, 2, 1860, PXE_CORRUPT},
      },
      [](Table& table) { return table.Add(Row(kWide, 4.5)); });

  // Out of block numbers. The copy of the highest block number must agree, or the head marks a
  // change that a writer did not finish.
  const auto sound = Snapshot();
  for (const auto& file : {db_file_, px_file_}) {
    for (const size_t offset : {12, 58}) test::Patch(file, offset, 65535, 2);
    const auto before = Snapshot();
    EXPECT_EQ(Table(path_).Add(Row(kWide, 4.5)), PXE_DOS_ERROR);
    EXPECT_EQ(PxErrno, kErrnoDiskFull);
    EXPECT_TRUE(Snapshot() == before);
    for (const auto& [name, contents] : sound) directory_.Write(name, contents);
  }
}

// The index holds nothing that the table does not, so an index that disagrees with the table in any
// way is built again from it.
TEST_F(Damaged, AnIndexThatDisagreesWithItsTableIsBuiltAgain) {
  MakeTable(kKeyed, kWide, 18);
  Records rows = Rows(kWide, 1, 18);
  rows.insert(rows.begin() + 4, Row(kWide, 4.5));
  ExpectRecovery(
      {
          {"an index block in use is free", "T.PX", 77, 2, 3},
          {"the index chain is broken", "T.PX", BlockAt(2) + kPrevious, 2, 0},
          {"an overfull index block", "T.PX", BlockAt(1) + kLastOffset, 2, 1818},
          {"an empty index block", "T.PX", BlockAt(1) + kLastOffset, 2, 65536 - 606},
          {"the root is its own child", "T.PX", ChildOfEntry(3, 0), 2, KeyWord(3)},
          {"no such data block", "T.PX", ChildOfEntry(1, 1), 2, KeyWord(99)},
          {"a later data block", "T.PX", ChildOfEntry(1, 1), 2, KeyWord(4)},
          {"an earlier data block", "T.PX", ChildOfEntry(1, 1), 2, KeyWord(1)},
          {"an index without entries", "T.PX", 6, 4, 0},
          {"a count one short", "T.PX", BlockAt(1) + 6 + 606 + 602, 2, KeyWord(2)},
      },
      [](Table& table) { return table.Add(Row(kWide, 4.5)); }, rows);
}

}  // namespace
}  // namespace qx::paradox
