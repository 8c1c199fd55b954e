// Creating and dropping tables, and the names and files that are accepted for them.

#include <filesystem>

#include "platform/file.h"
#include "tests/paradox/driver/fixture.h"
#include "tests/paradox/fixtures/foreign_files.h"

namespace qx::test {
namespace {

// Both offsets count from the start of the file. The sort order byte is read from T.DB and patched
// in CUST.PX, so it has the same place in a table and in its index; zero there means ASCII order.
constexpr size_t kSortOrderOffset = 41;
constexpr size_t kVersionOffset = 57;

// Option words are separated by commas and matched in either case. With none given, the version
// byte is 4 and the order ASCII; "nordan,VER4.0,VER9" sets both, so byte 57 holds 9 and byte 41 is
// not zero.
TEST_F(ParadoxDriver, OptionsChooseTheFormatAndTheSortOrder) {
  const struct {
    const char* options;
    char version;
    bool is_ascii;
  } cases[] = {
      {"", 4, true}, {"ver4.0", 9, true}, {"INTL", 4, false}, {"nordan,VER4.0,VER9", 9, false}};
  for (const auto& c : cases) {
    // The column has to be a key, because a sort order for a table without one is refused with
    // status 304, as ABadDefinitionCreatesNothing shows.
    ASSERT_TRUE(Ok(db_.CreateTable("T", {{"K", VARYING_LMBCS | kKey, 5}}, c.options)));
    EXPECT_EQ(directory_.Read("T.DB")[kVersionOffset], c.version) << c.options;
    EXPECT_EQ(directory_.Read("T.DB")[kSortOrderOffset] == 0, c.is_ascii) << c.options;
    ASSERT_TRUE(Ok(db_.DropTable("T")));
  }
}

TEST_F(ParadoxDriver, ABadDefinitionCreatesNothing) {
  const host::NewColumn key = {"K", DOUBLE | kKey};
  const host::NewColumn plain = {"N", DOUBLE};
  const struct {
    std::vector<host::NewColumn> columns;
    const char* options;
    int16_t code;
    int status;
    const char* named;
  } cases[] = {
      {{key}, "VER5", 24, 324, "VER5"},
      {{key}, "klingon", 24, 304, "klingon"},
      {{plain}, "intl", 24, 304, "intl"},
      {{}, "", 46, 289, "not 0"},
      {std::vector(256, plain), "", 46, 289, "not 256"},
      {{{"", DOUBLE}}, "", 41, 280, "\"\""},
      {{{std::string(26, 'n'), DOUBLE}}, "", 41, 280, "nnn"},
      {{{"Name", DOUBLE}, {"NAME", DOUBLE}}, "", 41, 288, "NAME"},
      {{plain, key}, "", 41, 301, " K "},
      {{{"A", VARYING_LMBCS, 256}}, "", 41, 279, "not 256"},
      {{{"A", VARYING_LMBCS, 0}}, "", 41, 279, "not 0"},
      {{{"M", 0xEC}}, "", 41, 281, " M "},
  };
  // The code is what the host gets; the status is the driver's finer number, which tells apart
  // cases that share a code: 279, 280, 281, 288 and 301 all come back as 41.
  for (const auto& c : cases) {
    EXPECT_EQ(db_.CreateTable("T", c.columns, c.options), c.code) << c.status;
    EXPECT_EQ(Status(), c.status);
    EXPECT_THAT(Message(), HasSubstr(c.named));
  }
  EXPECT_THAT(directory_.Names(), testing::IsEmpty());
}

TEST_F(ParadoxDriver, RefusesTableNamesThatAreNoPlainNames) {
  CreateCustomers("X");
  // The database is opened on SUB, one level below X, so "..\\X" would reach a real table if the
  // name were joined to the path unchecked. The file keep is the witness that the calls add and
  // remove nothing here.
  directory_.Write("SUB/keep", "");
  host::Database db(driver_);
  ASSERT_TRUE(Ok(db.Open({.name = directory_.dos("SUB")})));
  // "NINELONGS" has nine letters, one more than a DOS base name holds.
  for (const std::string name : {"..\\X.DB", "..\\X", "../X", "S:X", "X*", "X?", "X.DBF",
                                 "NINELONGS", "", "A B", "A+B", "A|B"}) {
    const std::function<int16_t()> calls[] = {
        [&] {
          return db.CreateTable(name, {{"N", DOUBLE}});
        },
        [&] { return db.DropTable(name); },
        [&] {
          return db.Insert(name, {{"ID", Value::Double(1)}});
        },
        [&] { return db.LockTable(name); },
        [&] { return QueryCode(db, {.from = {name}}); },
    };
    for (const auto& call : calls) {
      EXPECT_EQ(call(), RC_TABLE_NOT_FOUND) << name;
      EXPECT_EQ(Status(), 264) << name;
    }
  }
  EXPECT_THAT(ListNames(directory_.native("SUB")), testing::ElementsAre("keep"));
}

// A drop and a catalog show the path that they would use; a create shows the name.
TEST_F(ParadoxDriver, TellsABadTableNameAsTheCallWouldUseIt) {
  // The " (" right behind the name makes the match fail if an extension were added to it.
  const std::string path = "Bad table name: " + directory_.dos("A*") + " (";
  EXPECT_EQ(db_.DropTable("A*"), RC_TABLE_NOT_FOUND);
  EXPECT_THAT(Message(), HasSubstr(path));
  host::Catalog catalog(db_);
  ASSERT_TRUE(Ok(catalog.Open()));
  EXPECT_EQ(catalog.FindTable("A*"), RC_TABLE_NOT_FOUND);
  EXPECT_THAT(Message(), HasSubstr(path));
  EXPECT_EQ(db_.CreateTable("A*", {{"N", DOUBLE}}), RC_TABLE_NOT_FOUND);
  // The colon and space right before A* rule out a path here.
  EXPECT_THAT(Message(), HasSubstr("Bad table name: A* ("));
}

TEST_F(ParadoxDriver, DropLeavesTheMemoFileAndSparesAReadOnlyTable) {
  CreateCustomers();
  CreateNotes("text");
  // POSIX lets a read-only file be deleted when its directory is writable, so the refusal has to
  // come from a check below DropTable, and before CUST.DB is gone.
  std::filesystem::permissions(directory_.native("CUST.PX"), std::filesystem::perms::owner_read);
  EXPECT_EQ(db_.DropTable("CUST"), RC_ACCESS_CONFLICT);
  EXPECT_TRUE(Ok(db_.DropTable("notes.db")));
  EXPECT_THAT(directory_.Names(), testing::ElementsAre("CUST.DB", "CUST.PX", "NOTES.MB"));
}

TEST_F(ParadoxDriver, ARefusedDropLeavesTheTableItsKey) {
  CreateCustomers();
  const std::string before = directory_.Read("CUST.DB");
  // Unlike a read-only directory, an open file keeps even root from deleting it.
  const platform::Result<platform::File> index = platform::File::Open(
      directory_.dos("CUST.PX"), platform::Access::kRead, platform::Share::kDenyNone);
  ASSERT_TRUE(index.ok());
  // The open index has to stop the drop before the table is touched: a CUST.DB without its index
  // could no longer be queried, as status 267 in the next test shows.
  EXPECT_NE(db_.DropTable("CUST"), RC_OK);
  EXPECT_EQ(directory_.Read("CUST.DB"), before);
  EXPECT_THAT(directory_.Names(), testing::ElementsAre("CUST.DB", "CUST.PX"));
}

TEST_F(ParadoxDriver, SaysWhatIsWrongWithATablesFiles) {
  const auto index = directory_.native("CUST.PX");
  const std::pair<std::function<void()>, int> cases[] = {
      {[&] { std::filesystem::remove(index); }, 267},
      {[&] { directory_.Write("CUST.DB", "no table"); }, 268},
      {[&] { Patch(index, kSortOrderOffset, 1); }, 302},
      {[&] {
         std::filesystem::copy(directory_.native("INTL.PX"), index,
                               std::filesystem::copy_options::overwrite_existing);
       },
       303},
      {[&] { directory_.Write("CUST.PX", "no index"); }, 292},
  };
  ASSERT_TRUE(Ok(db_.CreateTable("INTL", {{"ID", DOUBLE | kKey}}, "intl")));
  for (const auto& [spoil, status] : cases) {
    CreateCustomers();
    spoil();
    EXPECT_NE(QueryCode(db_), RC_OK);
    EXPECT_EQ(Status(), status);
    EXPECT_THAT(Message(), HasSubstr("CUST"));
    // Lets the next CreateCustomers make the table again. The spoiled CUST.PX may stay, since the
    // create succeeds with it in place.
    std::filesystem::remove(directory_.native("CUST.DB"));
  }
}

}  // namespace
}  // namespace qx::test
