// The C++ face, and the driver kit behind it, through the loaded ECHODRV.

#include <gtest/gtest.h>

#include "standins/host/catalog.h"
#include "standins/host/inserter.h"
#include "standins/host/query.h"

namespace qx::host {
namespace {

// The rows that ECHODRV answers each successful select in this file with, whatever the select asks
// for: one for NAME alone is still expected to give both values of each row.
std::vector<Row> Planets() {
  return {{Value::Text("Mars"), Value::Short(2)}, {Value::Text("Vulcan"), Value::Null()}};
}

// The members open nothing by themselves: SetUp opens the driver and then a database on it, and
// TearDown closes them the other way round, since a driver refuses to close while a database is
// open. Problems() is read after both, when whatever is still allocated or loaded is a leak.
class EchoDriver : public ::testing::TestWithParam<MemoryMode> {
 protected:
  void SetUp() override {
    ASSERT_EQ(driver.Open(), RC_OK) << driver.last_error().message;
    ASSERT_EQ(db.Open({.name = "SKY"}), RC_OK);
  }

  void TearDown() override {
    EXPECT_EQ(db.Close(), RC_OK);
    EXPECT_EQ(driver.Close(), RC_OK);
    EXPECT_EQ(host.Problems(), "");
  }

  // The last request, as the driver saw it.
  std::string Echo() {
    std::string text;
    EXPECT_EQ(db.GetCommandText(text), RC_OK);
    return text;
  }

  // The driver holds on to the host and the database to the driver, so this order of declaration
  // also destroys them from the last to the first.
  Host host{GetParam()};
  Driver driver{host, "ECHODRV"};
  Database db{driver};
};

INSTANTIATE_TEST_SUITE_P(Modes, EchoDriver,
                         ::testing::Values(MemoryMode::kFixed, MemoryMode::kHandle));

TEST_P(EchoDriver, ListsDatabasesTablesAndColumns) {
  std::vector<ListItem> items;
  ASSERT_EQ(driver.ListDatabases(items), RC_OK);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].name, "SKY");
  EXPECT_EQ(items[0].flags, LIST_NEEDS_USER);
  EXPECT_EQ(driver.ListSecond(items), RC_LIST_NOT_AVAILABLE);

  std::vector<TableInfo> tables;
  ASSERT_EQ(ListTables(db, tables), RC_OK);
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0].name, "PLANETS");
  EXPECT_EQ(tables[0].owner, "");

  std::vector<ColumnInfo> columns;
  ASSERT_EQ(ListColumns(db, "PLANETS", columns), RC_OK);
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(columns[1].name, "MOONS");
  EXPECT_EQ(columns[1].type, SHORT_INTEGER);
  EXPECT_EQ(ListColumns(db, "STARS", columns), RC_TABLE_NOT_FOUND);
}

TEST_P(EchoDriver, LaysOutEveryClauseOfAQuery) {
  // A plain name belongs to the nested select's own table, while Column("NAME", 0) reaches out to
  // PLANETS. Tables are numbered on from the outer select, so ORBITS is 1 and the echo has OF@1
  // beside NAME@0.
  const Select orbits = {.from = {"ORBITS"}, .where = Equal("OF", Column("NAME", 0))};
  // An echo ends with two parts set off by semicolons, the ordering and the columns for update,
  // and both stay as empty parts when absent. The false after NAME in order_by gives "down", and
  // leaving it out gives "up". Between puts its bounds before the column, as in 10(1 ?1 MOONS@0),
  // and In chains three values through two nodes of code 12, the last holding null and 'c'.
  const struct {
    Select select;
    const char* echo;
  } kCases[] = {
      {{.from = {"PLANETS"}}, "*@0 from PLANETS; ; "},
      {{.from = {Table("PLANETS", "SOL", "P"), "RINGS"},
        .columns = {ColumnNumber(2), Column("SIZE", 1)},
        .distinct = true,
        .order_by = {{"NAME", false}, {ColumnNumber(2)}},
        .for_update = {"MOONS"}},
       "distinct #2@0 SIZE@1 from SOL.PLANETS=P RINGS; NAME@0 #2@0 down up; MOONS@0"},
      {{.from = {"PLANETS"},
        .columns = {Apply(OP_SUM, "MOONS"), "NAME"},
        .where = Between("MOONS", Value::Short(1), Parameter(1)),
        .group_by = {"NAME"},
        .having = In("NAME", {Value::Text("a"), Value::Null(), Value::Text("c")})},
       "94(MOONS@0) NAME@0 from PLANETS where 10(1 ?1 MOONS@0) group NAME@0 "
       "having 11(NAME@0 12('a' 12(null 'c'))); ; "},
      {{.from = {"PLANETS"}, .where = Not(Apply(OP_EXISTS, Nested(orbits)))},
       "*@0 from PLANETS where 3(15([*@1 from ORBITS where 4(OF@1 NAME@0)])); ; "},
  };
  for (const auto& [select, echo] : kCases) {
    std::vector<Row> rows;
    EXPECT_EQ(SelectAll(db, select, rows), RC_OK);
    EXPECT_EQ(rows, Planets());
    EXPECT_EQ(Echo(), echo);
  }
}

TEST_P(EchoDriver, RootsTheValueOfEachChangedColumnAtItsPosition) {
  // The first value is an operator with operands of its own and the second a bare constant, so a
  // driver that took the second value from the node after the first one's operands would be told
  // from one that looks at position 1.
  const std::vector<Assignment> values = {{"MOONS", Apply(OP_PLUS, "MOONS", Value::Short(1))},
                                          {"NAME", Value::Text("Ares")}};
  EXPECT_EQ(db.UpdateWhere("PLANETS", values, IsNull("RINGS")), RC_OK);
  EXPECT_EQ(Echo(), "PLANETS: MOONS@0 NAME@0 = 19(MOONS@0 1) 'Ares'; 16(RINGS@0)");
}

TEST_P(EchoDriver, AnInserterLeavesNothingOfTheRowBefore) {
  // One inserter serves all three rows. The names are 5, 7 and 4 letters long and MOONS goes from
  // null to 2, so a length, a letter or a null mark left from an earlier row would show in the
  // echo.
  Inserter inserter(db, "PLANETS", {"NAME", "MOONS"});
  EXPECT_EQ(inserter.Insert({Value::Text("Venus"), Value::Null()}), RC_OK);
  EXPECT_EQ(inserter.Insert({Value::Text("Jupiter"), Value::Null()}), RC_OK);
  EXPECT_EQ(Echo(), "PLANETS: NAME@0 MOONS@0 = 'Jupiter' null; ");
  EXPECT_EQ(inserter.Insert({Value::Text("Mars"), Value::Short(2)}), RC_OK);
  EXPECT_EQ(Echo(), "PLANETS: NAME@0 MOONS@0 = 'Mars' 2; ");
}

TEST_P(EchoDriver, FailuresComeWithTheirMessages) {
  Query query(db);
  EXPECT_EQ(query.Open({.from = {"STARS"}}), RC_TABLE_NOT_FOUND);
  EXPECT_EQ(db.last_error().message, "no STARS");
  EXPECT_EQ(db.Commit(), RC_NOT_SUPPORTED);

  // The refused close must leave the database usable, as TearDown still has to close it.
  EXPECT_EQ(driver.Close(), RC_DATABASES_OPEN);
  EXPECT_EQ(driver.last_error().message, "in use");
  EXPECT_TRUE(db.is_open());

  Driver refused(host, "ECHODRV");
  EXPECT_EQ(refused.Open({.user = "nobody"}), RC_BAD_AUTHORIZATION);
  EXPECT_EQ(refused.last_error().message, "who?");
  // This Database stands on a driver that failed to open, so the call ends with a code of its own
  // instead of reaching into a module.
  EXPECT_EQ(Database(refused).Commit(), RC_NOT_CONNECTED);
  EXPECT_EQ(Driver(host, "NOSUCH").Open(), RC_LOAD_FAILED);
}

TEST_P(EchoDriver, AsksTheDatabaseForItsErrorOnlyWhereThatIsWanted) {
  // A driver_code of 1 is the mark by which this test knows an error that the database itself was
  // asked for.
  const auto database_was_asked = [&] { return db.last_error().record.driver_code == 1; };
  db.Commit();
  EXPECT_FALSE(database_was_asked());

  driver.set_errors_on_database(true);
  db.Commit();
  EXPECT_TRUE(database_was_asked());
  // The setting is still on, but a database that failed to open cannot be asked. The failure
  // belongs to a second Database, yet it is read through db, so both must report the last error of
  // the driver they share.
  EXPECT_EQ(Database(driver).Open({.name = "SEA"}), RC_UNKNOWN_DATABASE);
  EXPECT_FALSE(database_was_asked());
}

// Stops at the first failure and closes nothing itself: the destructors of db and driver must give
// back whatever was opened, before the caller looks at the host's problems.
int16_t TakeTheWholeRoad(Host& host, std::vector<Row>& rows) {
  Driver driver(host, "ECHODRV");
  Database db(driver);
  std::vector<ColumnInfo> columns;
  int16_t code = driver.Open();
  if (code == RC_OK) code = db.Open({.name = "SKY"});
  if (code == RC_OK) code = ListColumns(db, "PLANETS", columns);
  if (code == RC_OK) code = SelectAll(db, {.from = {"PLANETS"}, .columns = {"NAME"}}, rows);
  return code;
}

TEST_P(EchoDriver, AnyFailedAllocationIsACodeAndLeaksNothing) {
  // Fails the first allocation, then the second and so on, until a pass ends without reaching the
  // one chosen. If the road takes 20 allocations, passes 1 to 20 fail and pass 21 succeeds and
  // leaves the loop.
  for (size_t nth = 1;; ++nth) {
    // A new host for each pass starts the count of allocations afresh and keeps its blocks apart
    // from those of the fixture's host, whose driver is open all the while.
    Host starved(GetParam());
    starved.FailAllocation(nth);
    std::vector<Row> rows;
    const int16_t code = TakeTheWholeRoad(starved, rows);
    EXPECT_EQ(starved.Problems(), "") << nth;
    if (starved.allocation_failed()) {
      EXPECT_EQ(code, RC_NO_MEMORY) << nth;
      continue;
    }
    EXPECT_EQ(code, RC_OK);
    EXPECT_EQ(rows, Planets());
    // Guards against a loop that proves nothing: at least five passes must have failed before this
    // one.
    EXPECT_GT(nth, 5u);
    break;
  }
}

}  // namespace
}  // namespace qx::host
