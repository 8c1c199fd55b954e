// Inserting and updating rows.

#include <cmath>
#include <filesystem>

#include "platform/file.h"
#include "tests/common/faults.h"
#include "tests/paradox/driver/fixture.h"
#include "tests/paradox/fixtures/table_checker.h"

namespace qx::test {
namespace {

TEST_F(ParadoxDriver, ConvertsAValueWithinItsFamily) {
  CreateCustomers();
  // Columns are named here by number, in lower case and in upper case. The values are brought to
  // the type of the field: true becomes 1, 0.4 becomes 0, and the time of day in 33298.75 is
  // dropped.
  ASSERT_TRUE(Ok(db_.Insert("cust.db", {{host::ColumnNumber(1), Value::Boolean(true)},
                                        {"name", Value::Text("a", FIXED_LMBCS)},
                                        {"QTY", Value::Double(0.4)},
                                        {"BORN", Value::DateTime(33298.75)}})));
  // An empty text is stored as a blank and comes back as null.
  Add(2, Value::Text(""), Value::Long(-32767), Value::Days(-693959));
  EXPECT_EQ(Rows(), (Lines{"1|a|0|33298", "2|null|-32767|-693959"}));
}

TEST_F(ParadoxDriver, ARefusedValueNamesItsColumnAndChangesNothing) {
  CreateCustomers();
  Add(1, Value::Text("old"), Value::Short(1));
  const std::string before = directory_.Read("CUST.DB");
  const struct {
    host::Assignment bad;
    int status;
    // A part of the message that must be there. It is mostly the column's name, but for a column
    // given as the value it is "constant", and for a bad column number the number itself.
    const char* named;
  } cases[] = {
      {{"NAME", Value::Text(std::string(21, 'x'))}, 275, "NAME"},
      {{"NAME", Value::Text(std::string(260, 'x'))}, 283, "NAME"},
      {{"NAME", Value::Short(1)}, 273, "NAME"},
      {{"QTY", Value::Text("1")}, 273, "QTY"},
      {{"QTY", Value::Packed("\x1C", 0)}, 273, "QTY"},
      {{"QTY", Value::Long(70000)}, 316, "QTY"},
      // S fields store -32768 as their blank.
      {{"QTY", Value::Short(-32768)}, 316, "QTY"},
      {{"QTY", Value::Long(-32768)}, 316, "QTY"},
      {{"QTY", Value::Double(-32768)}, 316, "QTY"},
      {{"BORN", Value::Time(0.5)}, 273, "BORN"},
      {{"BORN", Value::Date(3e6)}, 298, "BORN"},
      {{"BORN", "ID"}, 256, "constant"},
      {{"NONE", Value::Short(1)}, 278, "NONE"},
      {{host::ColumnNumber(5), Value::Short(1)}, 277, "5"},
      {{host::ColumnNumber(0), Value::Short(1)}, 277, "0"},
      {{host::AllColumns(), Value::Short(1)}, 319, "2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    // The good ID comes first, so the driver has already accepted one value when it meets the bad
    // one. The row must still not be added.
    EXPECT_NE(db_.Insert("CUST", {{"ID", Value::Double(2)}, c.bad}), RC_OK);
    EXPECT_EQ(Status(), c.status);
    EXPECT_THAT(Message(), HasSubstr(c.named));

    host::Query query(db_);
    ASSERT_TRUE(Ok(query.Open({.from = {"CUST"}, .for_update = {"NAME"}})));
    ASSERT_TRUE(Ok(query.Fetch()));
    // Here NAME is accepted as "new" before the bad value is met, so the driver has to take back
    // what it put into the record.
    EXPECT_NE(query.UpdateCurrent({{"NAME", Value::Text("new")}, c.bad}), RC_OK);
    EXPECT_EQ(Status(), c.status);
    // This would write the first value if it were still in the record.
    EXPECT_TRUE(Ok(query.UpdateCurrent({{"NAME", Value::Text("old")}})));
  }
  EXPECT_EQ(db_.Insert("CUST", {{host::AllColumns(), Value::Short(1)}}), RC_BAD_VALUE);
  // The accepted updates wrote "old" over "old", so the file must be the same to the byte, with no
  // trace of the refused changes.
  EXPECT_EQ(directory_.Read("CUST.DB"), before);
}

TEST_F(ParadoxDriver, AKeyCanOnlyBeWrittenBackAsItIs) {
  CreateCustomers();
  // The next double above 0.3. The two differ only far behind the 15 significant digits of a
  // number, so a host that passes its key on as text may well give back 0.3.
  const double key = std::nextafter(0.3, 1.0);
  Add(key, Value::Null(), Value::Short(1));
  host::Query query(db_);
  ASSERT_TRUE(Ok(query.Open({.from = {"CUST"}, .for_update = {"ID", "QTY"}})));
  ASSERT_TRUE(Ok(query.Fetch()));
  EXPECT_EQ(query.UpdateCurrent({{"ID", Value::Double(0.31)}}), RC_RECORD_ERROR);
  EXPECT_EQ(query.UpdateCurrent({{"ID", Value::Null(DOUBLE)}}), RC_RECORD_ERROR);
  // 0.3 counts as the same key, while 0.31 and null above are changes of it and are refused.
  EXPECT_TRUE(Ok(query.UpdateCurrent({{"ID", Value::Double(0.3)}, {"QTY", Value::Short(2)}})));
  ASSERT_TRUE(Ok(query.Fetch(DIRECTION_FIRST)));
  // The stored key keeps its last bit: the rounded 0.3 was accepted but not written. The new QTY
  // shows that the rest of the update did go through.
  EXPECT_EQ(query[0].number(), key);
  EXPECT_EQ(query[2].number(), 2);
}

TEST_F(ParadoxDriver, AQueryWithoutForUpdateOnlyReads) {
  CreateCustomers();
  AddNumbered(2);
  const std::string before = directory_.Read("CUST.DB");
  host::Query query(db_);
  ASSERT_TRUE(Ok(query.Open({.from = {"CUST"}})));
  ASSERT_TRUE(Ok(query.Fetch()));
  EXPECT_EQ(query.UpdateCurrent({{"QTY", Value::Short(2)}}), RC_TABLE_BUSY);
  EXPECT_EQ(Status(), 290);
  EXPECT_THAT(Message(), HasSubstr("CUST"));
  EXPECT_EQ(query.DeleteCurrent(), RC_TABLE_BUSY);
  // Nor does a lock, which opens the table again for changes, make it a query for update.
  ASSERT_TRUE(Ok(db_.LockTable("CUST")));
  // Gives the query a current row again after the lock, so that the refusal of the delete comes
  // from the way the query was opened and not from a missing row.
  ASSERT_TRUE(Ok(query.Fetch(DIRECTION_FIRST)));
  EXPECT_EQ(query.DeleteCurrent(), RC_TABLE_BUSY);
  ASSERT_TRUE(Ok(query.Close()));
  ASSERT_TRUE(Ok(db_.UnlockTable("CUST")));
  // Compared only after the query is closed and the lock is gone, when anything left in buffers
  // would have been written.
  EXPECT_EQ(directory_.Read("CUST.DB"), before);
}

TEST_F(ParadoxDriver, AReadOnlyTableCanOnlyBeRead) {
  CreateCustomers();
  AddNumbered(1);
  std::filesystem::permissions(directory_.native("CUST.DB"), std::filesystem::perms::owner_read);
  // Both an insert and a query for update need the table open for changes, so they fail at once. A
  // query that only reads still opens and fetches.
  EXPECT_EQ(db_.Insert("CUST", {{"ID", Value::Double(2)}}), RC_ACCESS_CONFLICT);
  EXPECT_EQ(QueryCode(db_, {.from = {"CUST"}, .for_update = {"ID"}}), RC_ACCESS_CONFLICT);
  host::Query query(db_);
  ASSERT_TRUE(Ok(query.Open({.from = {"CUST"}})));
  ASSERT_TRUE(Ok(query.Fetch()));
  EXPECT_EQ(query.UpdateCurrent({{"QTY", Value::Short(2)}}), RC_TABLE_BUSY);
  EXPECT_EQ(query.DeleteCurrent(), RC_TABLE_BUSY);

  // A lock makes the query open its table again, this time for changes.
  ASSERT_TRUE(Ok(db_.LockTable("CUST")));
  // The table cannot be opened for changes, so the fetch fails and the query has lost its table.
  // Later fetches answer RC_OUT_OF_RANGE, but the query can still be closed.
  EXPECT_EQ(query.Fetch(DIRECTION_FIRST), RC_TABLE_BUSY);
  EXPECT_EQ(query.Fetch(DIRECTION_FIRST), RC_OUT_OF_RANGE);
  EXPECT_TRUE(Ok(query.Close()));
}

TEST_F(ParadoxDriver, ReportsAChangeThatDoesNotReachTheDisk) {
  CreateCustomers();
  {
    // In a block of its own, so that the full disk ends before the next insert, which has to
    // succeed.
    DiskFaults faults;
    faults.FillDiskAfter(0);
    EXPECT_EQ(db_.Insert("CUST", {{"ID", Value::Double(9)}}), RC_DATABASE_ERROR);
    EXPECT_THAT(Message(), HasSubstr("CUST cannot grow"));
  }
  AddNumbered(1);
  // Row 9, which did not fit, is not there, and the table took the next row as usual.
  EXPECT_EQ(Rows(), Lines{"0|null|1|null"});

  DiskFaults faults;
  // An insert is reported as done only after its sync, so a failing sync must fail the insert.
  faults.FailNth(platform::FileOperation::kSync, 1);
  EXPECT_EQ(db_.Insert("CUST", {{"ID", Value::Double(9)}}), RC_DATABASE_ERROR);

  host::Query query(db_);
  ASSERT_TRUE(Ok(query.Open({.from = {"CUST"}, .for_update = {"QTY"}})));
  ASSERT_TRUE(Ok(query.Fetch()));
  ASSERT_TRUE(Ok(query.UpdateCurrent({{"QTY", Value::Short(2)}})));
  // Set after the update, which succeeds because its change is still in memory. The write happens
  // at the close, so the close is the call that has to report the failure.
  faults.FailNth(platform::FileOperation::kWrite, 1);
  EXPECT_EQ(query.Close(), RC_DATABASE_ERROR);
}

// The table of the last insert stays open for the next, but to others it is closed.
TEST_F(ParadoxDriver, BetweenInsertsOthersFindTheTableClosed) {
  CreateCustomers();
  const std::string empty_table = directory_.Read("CUST.DB");
  const std::string empty_index = directory_.Read("CUST.PX");
  AddNumbered(2);
  for (const char* name : {"CUST.DB", "CUST.PX"}) {
    // Opening with kDenyAll works only if nobody else has the file open, which shows that the
    // driver has let go of it. While "other" lives, the insert must fail in turn. It is closed at
    // the end of each round, before the next file is tried.
    platform::Result<platform::File> other = platform::File::Open(
        directory_.dos(name), platform::Access::kReadWrite, platform::Share::kDenyAll);
    ASSERT_TRUE(other.ok()) << name;
    EXPECT_NE(db_.Insert("CUST", {{"ID", Value::Double(7)}}), RC_OK) << name;
  }
  EXPECT_EQ(Rows(), (Lines{"0|null|1|null", "1|null|1|null"}));

  // Another program puts back the empty table in the same files.
  Add(5, Value::Null(), Value::Short(1));
  directory_.Write("CUST.DB", empty_table);
  directory_.Write("CUST.PX", empty_index);
  ASSERT_TRUE(Ok(db_.Insert("CUST", {{"ID", Value::Double(7)}})));
  // Only row 7 is there. Had the driver gone on with what it remembered of the table, rows 0, 1
  // and 5 would show up again or the index would no longer fit the records.
  EXPECT_EQ(Rows(), Lines{"7|null|null|null"});

  std::filesystem::permissions(directory_.native("CUST.DB"), std::filesystem::perms::owner_read);
  // The table has become read-only since the last insert, and the next one must notice that as
  // well.
  EXPECT_EQ(db_.Insert("CUST", {{"ID", Value::Double(8)}}), RC_ACCESS_CONFLICT);
}

// Another program may leave a table whose head is just as this driver left it, stamp and counts
// included, and whose records are others: the next insert must find them.
TEST_F(ParadoxDriver, AnInsertFindsTheRecordsThatAnotherWroteBetweenInsertsUnderTheSameHead) {
  CreateCustomers();
  const std::string empty_table = directory_.Read("CUST.DB");
  const std::string empty_index = directory_.Read("CUST.PX");
  Add(5, Value::Null(), Value::Short(2));
  Add(6, Value::Null(), Value::Short(2));
  const std::string others_table = directory_.Read("CUST.DB");
  const std::string others_index = directory_.Read("CUST.PX");
  // Going back to the same empty files and adding two rows again takes the head through the same
  // steps, so it ends up with the same stamp and counts. Only the rows differ: 0 and 1 instead of
  // 5 and 6.
  directory_.Write("CUST.DB", empty_table);
  directory_.Write("CUST.PX", empty_index);
  AddNumbered(2);
  // Without equal heads the test would prove nothing, since the driver could see the change from
  // the head alone. Hence these stop the test.
  ASSERT_EQ(directory_.Read("CUST.DB").substr(0, 88), others_table.substr(0, 88));
  ASSERT_EQ(directory_.Read("CUST.PX").substr(0, 88), others_index.substr(0, 88));

  directory_.Write("CUST.DB", others_table);
  directory_.Write("CUST.PX", others_index);
  ASSERT_TRUE(Ok(db_.Insert("CUST", {{"ID", Value::Double(7)}})));
  // Rows 5 and 6 must be there and not 0 and 1, so the insert cannot have relied on records it
  // kept from before.
  EXPECT_EQ(Rows(), (Lines{"5|null|2|null", "6|null|2|null", "7|null|null|null"}));
}

TEST_F(ParadoxDriver, EveryCloseWritesOutWhatWasLeftOpen) {
  CreateCustomers();
  AddNumbered(3);
  // Three ways to end the work, from the innermost to the outermost: the query, its database, and
  // the driver with both still open.
  const std::function<int16_t(HostRef)> closes[] = {
      [&](HostRef query) { return db_.Call(&DatabaseOpTable::CLOSE_QUERY, query); },
      [&](HostRef) { return db_.Close(); },
      [&](HostRef) { return driver_.Close(); },
  };
  size_t remaining = 3;
  for (const auto& close : closes) {
    {
      host::Query query(db_);
      ASSERT_TRUE(Ok(query.Open({.from = {"CUST"}, .for_update = {"ID"}})));
      ASSERT_TRUE(Ok(query.Fetch()));
      ASSERT_TRUE(Ok(query.DeleteCurrent()));
      // Called while the query object is alive and its delete may still be in a buffer. The
      // checker then reads the file itself, so only what has reached it counts.
      EXPECT_TRUE(Ok(close(query.ref())));
      const TableReport report = CheckTable(directory_.native("CUST.DB"));
      EXPECT_EQ(report.problem, "");
      // The table is kept from round to round, each of which deletes one row: 2, then 1, then 0
      // are left.
      EXPECT_EQ(report.records.size(), --remaining);
    }
    // A round may have closed the database or the driver, so the next needs both opened anew. The
    // inner block has ended by now, which destroys the query before its driver goes.
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace qx::test
