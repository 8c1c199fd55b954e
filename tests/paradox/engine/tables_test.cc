// Creating, opening and describing tables.

#include <gmock/gmock.h>

#include "platform/file_system.h"
#include "tests/common/settings.h"
#include "tests/paradox/engine/engine_test.h"

namespace qx::paradox {
namespace {

using namespace std::string_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// 2048 bytes that are zero but for these pieces.
std::string HeaderWith(const std::map<size_t, std::string>& pieces) {
  // A piece replaces as many bytes as it has, so the length stays 2048. Pieces with zero bytes
  // inside need the s suffix, because a plain literal would end at the first zero.
  std::string header(2048, '\0');
  for (const auto& [offset, piece] : pieces) header.replace(offset, piece.size(), piece);
  return header;
}

using Tables = EngineTest;

TEST_F(Tables, ANewHeapTableIsExactlyItsHeader) {
  // The header stores the full path of the table, so a fixed drive letter keeps the expected bytes
  // independent of where the test directory lies.
  const test::ScopedDrive drive('D', directory_.native());
  ASSERT_EQ(PxCreateHeapTable("d:\\t", kNarrow.fields, kPxVersionDefault), PXE_OK);
  // The path was given in lower case and without an extension, but is stored as D:\T.DB. The
  // record size 0x1C is 28, the 8 bytes of ID plus the 20 of NAME, whose types and sizes are the
  // pairs at 88.
  EXPECT_EQ(directory_.Read("T.DB"), HeaderWith({{0, "\x1C\0\0\x08\x02\x02"s},
                                                 {18, "\x20"},
                                                 {33, "\x02"},
                                                 {45, "\xD4\xD3"},
                                                 {57, "\x04"},
                                                 {62, "\x1F\x0F"},
                                                 {73, "\x01"},
                                                 {81, "\xBF"},
                                                 {88, "\x06\x08\x01\x14"},
                                                 {104, "D:\\T.DB"},
                                                 {183, "ID\0NAME"s}}));
}

TEST_F(Tables, ANewKeyedTableInTheLaterLayoutIsExactlyTwoHeaders) {
  const test::ScopedDrive drive('D', directory_.native());
  // This must be set before the table is created; the name intl at the end of the expected header
  // depends on it.
  PxSortSelector = kPxSortIntl;
  ASSERT_EQ(PxCreateKeyedTable("D:\\T", kNarrow.fields, 1, kPxVersion40), PXE_OK);

  const std::string table = directory_.Read("T.DB");
  const auto created =
      platform::ToLocalTime({.date = static_cast<uint16_t>(NumberAt(table, 96, 2))});
  // A tolerance of one year lets the test pass when the year changes between creating the table
  // and this check.
  EXPECT_NEAR(created.year, platform::CurrentLocalTime().year, 1);
  // Types, path and names lie 32 bytes further on than in the heap table above: at 120, 136 and
  // 215 instead of 88, 104 and 183. The four bytes at 96 depend on the clock, so they are copied
  // from the file itself.
  EXPECT_EQ(table, HeaderWith({{0, "\x1C\0\0\x08\0\x02"s},
                               {18, "\x42"},
                               {33, "\x02\0\x01\0\0\xFF\0\xFF\xB7"s},
                               {45, "\xD4\xD3"},
                               {57, "\x09"},
                               {62, "\x1F\x0F"},
                               {73, "\x01"},
                               {81, "\xE9"},
                               {86, "\x20\0\x09\x01\x09\x01"s},
                               {96, table.substr(96, 4)},
                               {100, "\x03\0\x87\0\0\0\xB5\x01\x01\x01\x8B"s},
                               {120, "\x06\x08\x01\x14"},
                               {136, "D:\\T.DB"},
                               {215, "ID\0NAME\0\x01\0\x02\0intl"s}}));
  // An index record takes 0x0E, or 14 bytes: the 8 of the key field and 6 more.
  EXPECT_EQ(directory_.Read("T.PX"), HeaderWith({{0, "\x0E\0\0\x08\x01\x02"s},
                                                 {18, "\x43"},
                                                 {30, "\x01\0\0\x01"s},
                                                 {41, "\xB7\0\0\x8D\x01"s},
                                                 {57, "\x09"},
                                                 {73, "\x01"},
                                                 {81, "\xAD"},
                                                 {88, "\x06\x08"},
                                                 {94, "D:\\T.PX"}}));
}

// Alpha fields of this total size.
class AlphaFields {
 public:
  explicit AlphaFields(int total, int widest = 255) {
    // The last field takes what is left: 2042 gives eight fields of 255 and one of 2. Each name
    // carries the total still to go, which keeps the names distinct and makes them count down.
    for (; total > 0; total -= widest) {
      texts_.emplace_back("Field number " + std::to_string(total),
                          "A" + std::to_string(std::min(total, widest)));
    }
    // A second loop, because texts_ moves its strings when it grows, and views of them taken
    // earlier would dangle.
    for (const auto& [name, type] : texts_) fields_.push_back({name, type});
  }
  const Fields& fields() const { return fields_; }

 private:
  std::vector<std::pair<std::string, std::string>> texts_;
  Fields fields_;
};

TEST_F(Tables, BlocksAndHeadersGrowWithTheFields) {
  const struct {
    int record_size, key_count, expected;
  } cases[] = {{2042, 0, 2}, {2043, 0, 3}, {3066, 0, 3}, {3067, 0, 4}, {4000, 0, 4}, {4001, 0, -4},
               {680, 1, 2},  {681, 1, 3},  {1022, 1, 3}, {1023, 1, 4}, {1350, 1, 4}, {1351, 1, -4}};
  // The limits follow from 6 bytes of each block not being available to records. A heap block must
  // hold one record: 2042 + 6 is just 2 KB. A keyed block must hold three: 3 * 680 + 6 is 2046 and
  // fits, 3 * 681 + 6 is 2049 and does not. Records over 4000 bytes, or 1350 with a key, are
  // refused although 4 KB would hold them; expected is then the negative result code.
  for (const auto& c : cases) {
    const AlphaFields list(c.record_size);
    const int code = c.key_count != 0 ? PxCreateKeyedTable(path_, list.fields(), 1, kPxVersion35)
                                      : PxCreateHeapTable(path_, list.fields(), kPxVersion35);
    const int kilobytes =
        code == PXE_OK ? static_cast<int>(NumberAt(directory_.Read("T.DB"), 5)) : code;
    EXPECT_EQ(kilobytes, c.expected) << c.record_size;
  }

  EXPECT_EQ(PxCreateHeapTable(path_, AlphaFields(256, 1).fields(), kPxVersion40), PXE_BAD_ARGUMENT);
  ASSERT_EQ(PxCreateHeapTable(path_, AlphaFields(255, 1).fields(), kPxVersion40), PXE_OK);
  // The 255 names with their closing zeros alone take 4227 bytes, so the header has to grow well
  // beyond 2048.
  EXPECT_EQ(directory_.Read("T.DB").size(), 8192U);
  const Table wide(path_);
  EXPECT_EQ(PxGetFieldCount(wide.data()), 255);
  PxFieldInfo last;  // Its name lies far behind the first 2048 bytes of the header.
  ASSERT_EQ(PxGetFieldInfo(wide.data(), 255, last), PXE_OK);
  EXPECT_EQ(last.name, "Field number 1");
}

TEST_F(Tables, ABadDefinitionLeavesNoTableNotEvenTheOldOne) {
  const std::string long_name(26, 'x');
  // An alpha size must be 1 to 255; 65537 would pass as 1 if it were cut to 16 bits. A name may
  // have 25 characters, and a memo field needs the later version.
  const struct {
    Fields fields;
    int version;
    PxResultCode code;
  } cases[] = {
      {{{"A", "A0"}}, kPxVersion35, PXE_BAD_NAME},
      {{{"A", "A256"}}, kPxVersion35, PXE_BAD_NAME},
      {{{"A", "A65537"}}, kPxVersion35, PXE_BAD_NAME},
      {{{"A", "N"}, {"B", "M241"}}, kPxVersion40, PXE_BAD_NAME},
      {{{long_name, "N"}}, kPxVersion35, PXE_BAD_NAME},
      {{{"A", "Q"}}, kPxVersion35, PXE_WRONG_MODE},
      {{{"A", ""}}, kPxVersion35, PXE_WRONG_MODE},
      {{{"A", "N"}, {"B", "M10"}}, kPxVersion35, PXE_WRONG_MODE},
      {{{" \t", "N"}}, kPxVersion35, PXE_WRONG_MODE},
      {{{"Name", "N"}, {"Name", "S"}}, kPxVersion35, PXE_WRONG_MODE},
      {{{"A", "M10"}}, kPxVersion40, PXE_WRONG_MODE},  // Only the index refuses this one.
  };
  for (const auto& c : cases) {
    // A fresh table each time, so that the empty directory below shows that the old one went too.
    MakeTable(kHeap, kNarrow);
    EXPECT_EQ(PxCreateKeyedTable(path_, c.fields, 1, c.version), c.code) << c.fields.back().type;
    EXPECT_THAT(directory_.Names(), IsEmpty());
  }
  // More keys than fields, or none, are refused before the table that is there is touched.
  MakeTable(kHeap, kNarrow, 1);
  // kNarrow has two fields, so 3 is just one key too many.
  for (const int keys : {3, 0, -1}) {
    EXPECT_EQ(PxCreateKeyedTable(path_, kNarrow.fields, keys, kPxVersion35), PXE_BAD_ARGUMENT);
    EXPECT_EQ(Table(path_).All(), Rows(kNarrow, 1, 1)) << keys;
  }
  std::filesystem::remove(directory_.native("T.DB"));
  for (const std::string& name : {"T.DB"s, std::string(77, 'x'), std::string(133, 'x')}) {
    EXPECT_EQ(PxCreateHeapTable(directory_.dos(name), kNarrow.fields, 0), PXE_BAD_NAME);
  }
  EXPECT_THAT(directory_.Names(), IsEmpty());
}

TEST_F(Tables, DescribeTheirFields) {
  const std::string longest(25, 'x');
  // Types may be in lower case and have a blank before the size, while names differ by case alone.
  // A memo field takes 10 bytes more than its stated size, so m10 is 20 bytes and the record 10 +
  // 4 + 2 + 8 + 20 = 44.
  const Fields fields = {{"Name", "a 10"}, {"name", "d"}, {longest, "S"}, {"P", "$"}, {"M", "m10"}};
  ASSERT_EQ(PxCreateKeyedTable(path_, fields, 2, kPxVersion40), PXE_OK);
  test::MemoFileBuilder().Save(directory_.native("T.MB"));

  const Table table(path_);
  EXPECT_EQ(PxGetRecordSize(table.data()), 44);
  EXPECT_EQ(PxGetKeyFieldCount(table.index()), 2);
  EXPECT_EQ(PxGetTablePath(table.data()), path_);
  std::vector<std::string> described;
  PxFieldInfo info;
  // Fields count from 1, and the first number past the last field ends the loop.
  for (int n = 1; PxGetFieldInfo(table.data(), n, info) == PXE_OK; ++n) {
    described.push_back(std::string(info.name) + " " + info.type + std::to_string(info.size) + "@" +
                        std::to_string(info.offset));
  }
  EXPECT_THAT(described,
              ElementsAre("Name A10@0", "name D4@10", longest + " S2@14", "P $8@16", "M M20@24"));
  EXPECT_EQ(PxGetFieldInfo(table.data(), 0, info), PXE_BAD_ARGUMENT);
}

TEST_F(Tables, OpenOnlyInAModeThatFits) {
  EXPECT_EQ(Table(path_).open_code(), PXE_NOT_FOUND);
  MakeTable(kKeyed, kNarrow, 2);
  // Shared mode needs the engine to be started first, which this test does not do.
  EXPECT_EQ(Table(path_, kPxShared).open_code(), PXE_WRONG_MODE);
  {
    const Table first(path_);
    EXPECT_EQ(Table(path_).open_code(), PXE_ACCESS_DENIED);
    EXPECT_EQ(PxErrno, kErrnoDenied);
    // The data handle of a keyed table cannot be closed as if it were a heap table.
    EXPECT_EQ(PxCloseHeapTable(first.data()), PXE_WRONG_MODE);
  }
  Table as_heap(path_, kPxAnyType);
  EXPECT_EQ(as_heap.index(), nullptr);
  EXPECT_EQ(as_heap.All(), Rows(kNarrow, 1, 2));
  // Opened without its index, a keyed table can be read but not added to, as the index would no
  // longer match the data.
  EXPECT_EQ(as_heap.Add(Row(kNarrow, 3)), PXE_WRONG_MODE);
  EXPECT_EQ(as_heap.Close(), PXE_OK);

  // Zeroed memory stands for a pointer to something that is not a handle. The alignment and size
  // let the engine look into it without a misaligned or overlong read.
  alignas(std::max_align_t) std::byte zeros[1024] = {};
  for (void* bad : {static_cast<void*>(nullptr), static_cast<void*>(zeros)}) {
    EXPECT_EQ(PxGetRecordSize(static_cast<PxTableHandle*>(bad)), PXE_BAD_HANDLE);
    EXPECT_EQ(PxDeleteHeapRecord(static_cast<PxTableHandle*>(bad), 1), PXE_BAD_HANDLE);
    EXPECT_EQ(PxCloseKeyedTable(static_cast<PxIndexHandle*>(bad)), PXE_BAD_HANDLE);
    EXPECT_EQ(PxGetDataTable(static_cast<PxIndexHandle*>(bad)), nullptr);
  }
}

TEST_F(Tables, WriteProtectionAndReadOnlyFilesAllowReadingOnly) {
  MakeTable(kKeyed, kNarrow, 2);
  const auto expect_read_only = [&] {
    Table table(path_);
    EXPECT_EQ(table.All(), Rows(kNarrow, 1, 2));
    EXPECT_EQ(table.Add(Row(kNarrow, 3)), PXE_WRITE_PROTECTED);
  };
  // One read-only file of the two is enough to stop changes, yet it does not set the
  // write-protected flag, which belongs to PxSetWriteProtect.
  for (const char* extension : {".DB", ".PX"}) {
    ASSERT_TRUE(platform::SetReadOnly(path_ + extension, true).ok());
    EXPECT_EQ(PxGetTableFlags(path_), kPxTableKeyed);
    expect_read_only();
    // Cleared before the next round, so that each file is tried alone.
    ASSERT_TRUE(platform::SetReadOnly(path_ + extension, false).ok());
  }
  ASSERT_EQ(PxSetWriteProtect(path_, true), PXE_OK);
  EXPECT_EQ(PxGetTableFlags(path_), kPxTableKeyed | kPxTableWriteProtected);
  EXPECT_EQ(PxDropPrimaryIndex(path_), PXE_WRITE_PROTECTED);
  expect_read_only();
  ASSERT_EQ(PxSetWriteProtect(path_, false), PXE_OK);
  EXPECT_EQ(Table(path_).Add(Row(kNarrow, 3)), PXE_OK);
}

TEST_F(Tables, DroppingTheIndexLeavesAHeapTableInKeyOrder) {
  MakeTable(kKeyed, kWide, 10);
  ASSERT_EQ(PxDropPrimaryIndex(path_), PXE_OK);
  EXPECT_THAT(directory_.Names(), ElementsAre("T.DB"));
  EXPECT_EQ(PxGetTableFlags(path_), kPxTableHeap);
  EXPECT_EQ(Table(path_).All(), Rows(kWide, 1, 10));

  const auto before = Snapshot();
  // On a heap table there is nothing to drop: the call succeeds and leaves the files as they were.
  EXPECT_EQ(PxDropPrimaryIndex(path_), PXE_OK);
  EXPECT_TRUE(Snapshot() == before);
}

}  // namespace
}  // namespace qx::paradox
