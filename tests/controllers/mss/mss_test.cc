// MSSCTL with its template, through DBCORE and FreeTDS to the stand-in server.

#include <gmock/gmock.h>

#include <chrono>
#include <deque>

#include "controllers/mss/markers.h"
#include "standins/host/catalog.h"
#include "standins/host/request.h"
#include "tests/controllers/eedm/eedm_home.h"
#include "tests/controllers/mss/tds_server.h"
#include "tests/drivers/suite.h"

namespace qx::test {
namespace {

using host::Value;
using testing::HasSubstr;

// What DBCORE makes of the controller's statuses.
constexpr int16_t kRcBadName = 11;
// The controller's 38 for a query during a transaction arrives here as 34, its 36 for a seventh
// cursor as 52, and its 75 for a change that touched no row as 60.
constexpr int16_t kRcInTransaction = 34;
constexpr int16_t kRcNoConnection = 52;
constexpr int16_t kRcNoRowChanged = 60;
constexpr int16_t kRcServer = 92;

// The server is a member, so it is up before the constructor's body runs and lasts as long as the
// source that the suite holds.
struct MssSource : Source {
  MssSource() {
    driver_login = TdsServer::DriverLogin();
    database_login = {.name = "stock"};
  }

  TdsServer server;
};

// An unknown database, an unknown table and a table that exists already all give the one status
// for errors from the server; its message tells them apart.
const Subject kMss = {
    .name = "SqlServer",
    .module = "DBCORE",
    .make_source = [] { return std::make_unique<MssSource>(); },
    .unknown_database = kRcServer,
    .unknown_table = kRcServer,
    .existing_table = kRcServer,
};

INSTANTIATE_TEST_SUITE_P(Dbcore, DriverSuite, testing::Values(kMss, WithHandles(kMss)),
                         SubjectName);

class Mss : public DriverSuite {
 protected:
  // The cast holds because every subject of this suite is made from kMss, whose make_source gives
  // an MssSource. A subject with another source must not be added to the suite.
  TdsServer& server() { return static_cast<MssSource&>(*source_).server; }
  const host::Error& error() { return connection_->driver.last_error(); }

  // A change sent this way waits for the host's open transaction and then fails, so a test with
  // changes pending to the same server commits or rolls back before it calls this.
  void Run(std::string_view sql) { ASSERT_TRUE(Ok(db().ExecuteCommand(sql))); }
};

INSTANTIATE_TEST_SUITE_P(Dbcore, Mss, testing::Values(kMss, WithHandles(kMss)), SubjectName);

TEST_P(Mss, ARefusedLogInHasTheServersText) {
  ASSERT_TRUE(Ok(db().Close()));
  // The name gets the status for a bad name, not the one for an error from the server.
  EXPECT_EQ(db().Open({.name = "[stock] drop table x"}), kRcBadName);
  ASSERT_TRUE(Ok(connection_->Close()));
  host::Login login = source_->driver_login;
  login.password = "wrong";
  EXPECT_EQ(connection_->driver.Open(login), kRcServer);
  EXPECT_EQ(error().message, "The user or the password is wrong.");
}

TEST_P(Mss, ListsTheDatabases) {
  std::vector<host::ListItem> items;
  for (const char* filter : {"", "stock"}) {
    ASSERT_TRUE(Ok(connection_->driver.ListDatabases(items, filter)));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].name, "stock");
  }
  // The quotes must not turn the filter into a condition that is true for every database.
  EXPECT_NE(connection_->driver.ListDatabases(items, "x' OR ''='"), RC_OK);
}

TEST_P(Mss, DeliversEveryTypeAndNamesItInTheCatalog) {
  // Dates are expected as day numbers in which 1900-01-01 is 2, so 18:00 on 2000-01-01 is
  // 36526.75. The .003 of the datetime arrives as 4 ms, and 0.004 / 86400 gives the fraction
  // 0.0000000463. The text of 300 characters is longer than the 255 that a short text can have on
  // this server.
  const struct {
    std::string type;
    std::string constant;
    std::string expected;
  } cases[] = {
      {"bit", "1", "1"},
      {"tinyint", "255", "255"},
      {"smallint", "-5", "-5"},
      {"int", "70000", "70000"},
      {"real", "0.25", "0.25"},
      {"float", "0.0001", "0.0001"},
      {"smallmoney", "-1.5", "-1.5"},
      {"money", "-98765432.25", "-98765432.25"},
      {"smalldatetime", "'2000-01-01 18:00'", "36526.75"},
      {"datetime", "'1900-01-01 00:00:00.003'", "2.0000000463"},
      {"varchar", "\"\x82\"", "\x82"},
      {"text", "'" + std::string(300, 'x') + "'", std::string(300, 'x')},
  };
  for (const auto& c : cases) {
    // A column that allows nulls is described differently by the server from one that does not,
    // yet both must give the same value and the same type name.
    for (const char* nulls : {" NULL)", " NOT NULL)"}) {
      SCOPED_TRACE(c.type + nulls);
      Run("CREATE TABLE t (v " + c.type + nulls + "; INSERT INTO t VALUES (" + c.constant + ")");
      EXPECT_EQ(Select({.from = {"t"}}), Lines{c.expected});
      std::vector<host::ColumnInfo> columns;
      ASSERT_TRUE(Ok(host::ListColumns(db(), "t", columns)));
      std::string name;
      EXPECT_TRUE(Ok(db().GetTypeName(columns.at(0).type, name)));
      EXPECT_EQ(name, c.type);
      Run("DROP TABLE t");
    }
  }
}

// A value of a type of fixed length is read without asking for its length, which must not turn a
// null into a value, in the rows that are read as they come or taken in for an update.
TEST_P(Mss, TellsNullsFromValuesOfEveryFixedLength) {
  // The row of values stands between two rows of nulls, so a value left over from row 2 would show
  // in row 3, and a null carried on from row 1 would show in row 2.
  Run("CREATE TABLE t (n int, a bit NULL, b tinyint NULL, c smallint NULL, d int NULL, "
      "e real NULL, f float NULL, g smallmoney NULL, h money NULL, i smalldatetime NULL, "
      "j datetime NULL); "
      "INSERT INTO t VALUES (1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
      "(2, 1, 2, -3, 4, 0.5, 6.25, -7.5, 8, '1900-01-02', '1900-01-03 12:00'), "
      "(3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
  const Lines expected = {"1|null|null|null|null|null|null|null|null|null|null",
                          "2|1|2|-3|4|0.5|6.25|-7.5|8|3|4.5",
                          "3|null|null|null|null|null|null|null|null|null|null"};
  EXPECT_EQ(Select({.from = {"t"}}), expected);
  EXPECT_EQ(Select({.from = {"t"}, .for_update = {"n"}}), expected);
  // Reading for an update has opened a transaction, which is ended here.
  ASSERT_TRUE(Ok(db().Rollback()));
}

// Rows that share a day and rows that change it, with two date columns that take turns.
TEST_P(Mss, GivesEveryRowTheDayOfItsOwnDates) {
  // In row 2 the first date keeps its day, 36526, while the second moves on to 36527; in row 3
  // they change places. A day remembered from the wrong column or row would show as a difference
  // of one. Row 4 goes back as far as day 2.
  Run("CREATE TABLE t (n int, d datetime, s smalldatetime); INSERT INTO t VALUES "
      "(1, '2000-01-01 06:00', '2000-01-01 18:00'), (2, '2000-01-01 12:00', '2000-01-02'), "
      "(3, '2000-01-02', '2000-01-01'), (4, '2000-01-01', '1900-01-01')");
  EXPECT_EQ(Select({.from = {"t"}}),
            (Lines{"1|36526.25|36526.75", "2|36526.5|36527", "3|36527|36526", "4|36526|2"}));
}

// The first and last moments of each type come back as they went, are found by their values, and
// are written again as the server holds them; a moment that the type does not hold is refused.
TEST_P(Mss, MomentsAtTheEdgesOfTheServersRangeMakeTheRoundTrip) {
  // The first row has the last tick of a datetime and the last minute of a smalldatetime, and the
  // second row has the first moment of each. In the third, the 29 seconds are rounded down to
  // 12:00, as a smalldatetime holds whole minutes.
  Run("CREATE TABLE t (n int, d datetime NULL, s smalldatetime NULL); INSERT INTO t VALUES "
      "(1, '9999-12-31 23:59:59.997', '2079-06-06 23:59'), (2, '1753-01-01', '1900-01-01'), "
      "(3, '2000-01-01 12:00', '2000-01-01 12:00:29')");
  host::Query query(db());
  ASSERT_TRUE(Ok(query.Open({.from = {"t"}, .for_update = {"n"}})));
  // Each row n is renumbered n + 10 through the cursor, which has to find it by its values, and
  // the dates that were read are inserted again as row n + 20.
  while (query.Fetch() == RC_OK) {
    const host::Row row = query.row();
    const auto n = static_cast<int16_t>(row[0].number);
    EXPECT_TRUE(Ok(query.UpdateCurrent({{"n", Value::Short(static_cast<int16_t>(n + 10))}})));
    EXPECT_TRUE(Ok(db().Insert("t", {{"n", Value::Short(static_cast<int16_t>(n + 20))},
                                     {"d", Value::DateTime(row[1].number)},
                                     {"s", Value::DateTime(row[2].number)}})));
  }
  ASSERT_TRUE(Ok(query.Close()));
  ASSERT_TRUE(Ok(db().Commit()));
  // Row 11 goes only if row 21 has exactly its dates, and so on. A moment that lost even one tick
  // on its way would leave its row from 11 to 13 in the table. The commit before this lets the
  // statement in, as it does not run in the host's transaction.
  Run("DELETE FROM t WHERE n < 20 AND EXISTS "
      "(SELECT 1 FROM t u WHERE u.n = t.n + 10 AND u.d = t.d AND u.s = t.s)");
  ASSERT_TRUE(Ok(db().Commit()));
  EXPECT_EQ(Select({.from = {"t"}, .columns = {"n"}}), (Lines{"21", "22", "23"}));

  // The last two lie less than a millisecond before midnight, after the last tick at .997.
  // Rounding would carry them into the year 10000, which the type does not hold.
  const std::pair<const char*, Value> refused[] = {
      {"s", Value::Date(1)},                     // 1899-12-31
      {"s", Value::DateTime(65538)},             // 2079-06-07
      {"d", Value::DateTime(-53688.5)},          // 1752-12-31 12:00
      {"d", Value::Date(-693959)},               // 0000-01-01
      {"d", Value::DateTime(2958465.99999999)},  // 9999-12-31 23:59:59.999
      {"d", Value::DateTime(2958465.999999999)},
  };
  for (const auto& [column, value] : refused) {
    EXPECT_EQ(db().Insert("t", {{column, value}}), kRcServer) << value.number;
    EXPECT_THAT(error().message, HasSubstr("out-of-range")) << value.number;
  }
  ASSERT_TRUE(Ok(db().Rollback()));
}

TEST_P(Mss, TheServerJoinsTextsAndRefusesWhatItCannotCompute) {
  CreateItems();
  EXPECT_EQ(Select({.from = {"items"},
                    .columns = {host::Apply(OP_PLUS, "title", host::Expr(Value::Text("!")))},
                    .where = host::Equal("id", host::Expr(Value::Double(1)))}),
            Lines{"bolt!"});
  host::Query query(db());
  EXPECT_EQ(query.Open({.from = {"items"},
                        .columns = {host::Apply(OP_DIV, "qty", host::Expr(Value::Short(0)))}}),
            kRcServer);
  EXPECT_THAT(error().message, HasSubstr("Divide by zero"));
  EXPECT_EQ(db().Insert("items", {{"qty", Value::Text("abc")}}), kRcServer);
  EXPECT_THAT(error().message, HasSubstr("'abc'"));
  // A query is refused while a transaction is open, so the one of the insert is ended before Ids
  // reads the table.
  ASSERT_TRUE(Ok(db().Rollback()));
  EXPECT_EQ(Ids(), "12345");
}

TEST_P(Mss, TheServerRefusesALengthThatIsNoWholeNumber) {
  for (const char* type : {"varchar(1.5)", "char(2e1)", "binary(0x10)", "varchar(0)"}) {
    EXPECT_EQ(db().ExecuteCommand(std::string("CREATE TABLE t (v ") + type + ")"), kRcServer)
        << type;
  }
  // With a whole number the same statement works, so it was the length that was refused above.
  Run("CREATE TABLE t (v varchar(3))");
}

TEST_P(Mss, AValueThatDoesNotFitFailsItsColumn) {
  // The first three values do not suit the types asked for below: -32768 is refused as a short
  // integer although it fits in 16 bits, a date is not given as text, and the hexadecimal text has
  // 40000 characters.
  Run("CREATE TABLE t (a int, b datetime, c text, d image); INSERT INTO t "
      "SELECT -32768, '2000-01-01', hex(zeroblob(20000)), 0x00FF");
  host::Query query(db());
  ASSERT_TRUE(Ok(query.Prepare(host::Select{.from = {"t"}})));
  ASSERT_TRUE(Ok(query.Describe()));
  ASSERT_TRUE(Ok(query.SetTypes({SHORT_INTEGER, VARYING_LMBCS, VARYING_LMBCS, FIXED_BYTES})));
  ASSERT_TRUE(Ok(query.OpenCursor()));
  // The fetch itself succeeds. Only the status of each column tells that its value is bad, and the
  // fourth column still arrives whole, with its zero byte.
  ASSERT_TRUE(Ok(query.Fetch()));
  const host::Row row = query.row();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(row[i].status, COLUMN_BAD_VALUE) << i;
  EXPECT_EQ(row[3].bytes, std::string("\0\xFF", 2));
}

TEST_P(Mss, HasSixCursorsAndNoneDuringATransaction) {
  CreateItems();
  // A deque does not move the queries it holds when another is added at its end.
  std::deque<host::Query> queries;
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(Ok(queries.emplace_back(db()).Open({.from = {"items"}})));
  EXPECT_EQ(queries.emplace_back(db()).Open({.from = {"items"}}), kRcNoConnection);
  EXPECT_EQ(queries.front().Fetch(DIRECTION_LAST), RC_NOT_SUPPORTED);
  // Gives the connections back, so that the refusal below comes from the transaction and not from
  // a lack of connections.
  queries.clear();

  ASSERT_TRUE(Ok(db().DeleteWhere("items", std::nullopt)));
  EXPECT_EQ(queries.emplace_back(db()).Open({.from = {"items"}}), kRcInTransaction);
  // Closing without a commit rolls the delete back, which is why all five rows are there again.
  ASSERT_TRUE(Ok(db().Close()));
  ASSERT_TRUE(Ok(db().Open(source_->database_login)));
  EXPECT_EQ(Ids(), "12345");
}

TEST_P(Mss, APreparedChangeRunsOnce) {
  Run("CREATE TABLE t (x int); INSERT INTO t VALUES (1)");
  host::Statement statement(db());
  // Preparing already runs the update, and Execute then only checks its outcome. The value goes
  // from 1 to 2; a second run would make it 3.
  ASSERT_TRUE(Ok(statement.Prepare("UPDATE t SET x = x + 1")));
  // A prepared change takes no parameters, and being refused for one does not use up the
  // statement.
  EXPECT_EQ(statement.Execute({Value::Short(1)}), RC_NOT_SUPPORTED);
  EXPECT_TRUE(Ok(statement.Execute()));
  EXPECT_TRUE(Ok(statement.Free()));
  EXPECT_EQ(Select({.from = {"t"}}), Lines{"2"});
}

TEST_P(Mss, ADeleteWithATextRequestOnlyEchoesTheStatement) {
  CreateItems();
  host::Request request(db().memory());
  const char* reply = nullptr;
  // Called through the table of operations to pass a pointer for the reply, in which the statement
  // comes back.
  ASSERT_TRUE(Ok(db().Call(&DatabaseOpTable::DELETE_WHERE, request.Ref("items"), request.null(),
                           request.null(), nullptr, "", &reply)));
  EXPECT_STREQ(reply, "\x7FTXDELETE FROM items");
  // Even after a commit all the rows are there, so the delete was not carried out.
  ASSERT_TRUE(Ok(db().Commit()));
  EXPECT_EQ(Ids(), "12345");
}

TEST_P(Mss, APositionedChangeIsOfOneRow) {
  Run("CREATE TABLE t (x int, timestamp); INSERT INTO t (x) VALUES (1), (1), (2)");
  const host::Select select = {.from = {"t"}, .columns = {"x"}, .for_update = {"x"}};
  host::Query query(db());
  ASSERT_TRUE(Ok(query.Open(select)));
  ASSERT_TRUE(Ok(query.Fetch()));
  // Without time stamps the row is looked for by its value, x = 1, which two rows have.
  EXPECT_EQ(query.DeleteCurrent(), RC_GENERAL_FAILURE);
  EXPECT_THAT(error().message, HasSubstr("More than one row"));
  ASSERT_TRUE(Ok(db().Rollback()));

  // Time stamps tell equal rows apart, and show that someone else was first.
  Run("|TS1");
  ASSERT_TRUE(Ok(query.Open(select)));
  // The rows were taken in when the query was opened, so this must come after it. The value stays
  // 2, but the server gives the row a new time stamp, and the delete below then finds no row with
  // the old one.
  Run("UPDATE t SET x = 2 WHERE x = 2");
  for (const int16_t value : {10, 20}) {
    ASSERT_TRUE(Ok(query.Fetch()));
    EXPECT_TRUE(Ok(query.UpdateCurrent({{"x", Value::Short(value)}})));
  }
  ASSERT_TRUE(Ok(query.Fetch()));
  EXPECT_EQ(query.DeleteCurrent(), kRcNoRowChanged);
  ASSERT_TRUE(Ok(db().Commit()));
  EXPECT_EQ(Select({.from = {"t"}, .columns = {"x"}}), (Lines{"10", "2", "20"}));
}

// A host's own SQL runs on a connection of its own, outside the host's transaction. The server
// locks its whole database for a change: a read does not wait and sees what was committed, and a
// change waits for the transaction and then fails.
TEST_P(Mss, AHostsOwnSqlRunsBesideItsTransaction) {
  CreateItems();
  Run("CREATE TABLE u (x int)");
  ASSERT_TRUE(Ok(db().Commit()));
  // Opens the host's transaction and with it the lock. The new table had to be made before this,
  // since creating it would have waited too.
  ASSERT_TRUE(Ok(db().Insert("items", {{"id", Value::Double(6)}})));
  const auto start = std::chrono::steady_clock::now();
  Run("SELECT count(*) FROM items");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(db().ExecuteCommand("INSERT INTO u VALUES (1)"), kRcServer);
  EXPECT_THAT(error().message, HasSubstr("locked"));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));  // The wait.
  ASSERT_TRUE(Ok(db().Commit()));
  // The other statement's failure did not touch the host's transaction, whose row 6 is committed.
  EXPECT_EQ(Ids(), "123456");
}

TEST_P(Mss, ADroppedConnectionFailsACommitButNotARollback) {
  CreateItems();
  for (const bool commits : {true, false}) {
    ASSERT_TRUE(Ok(db().DeleteWhere("items", std::nullopt)));
    // The delete is lost with its connection. A commit must say so, but a rollback already has
    // what it wanted and succeeds. In both cases the rows are still there, and the next query gets
    // a working connection.
    server().Restart();
    EXPECT_EQ(commits ? db().Commit() : db().Rollback(), commits ? kRcServer : RC_OK);
    EXPECT_EQ(Ids(), "12345");
  }
}

TEST_P(Mss, WorksBesideTheOtherController) {
  const EedmHome home;
  home.Catalog("STOCK");
  // The second driver shares the host and the module with the first but logs in to the other
  // controller. Both have a table named items, and closing this driver must leave the first one
  // working.
  host::Driver other(connection_->host, "DBCORE");
  host::Database other_db(other);
  ASSERT_EQ(other.Open(EedmHome::DriverLogin()), RC_OK);
  ASSERT_EQ(other_db.Open({.name = "STOCK"}), RC_OK);
  CreateItems();
  ASSERT_EQ(other_db.CreateTable("items", ItemColumns()), RC_OK);
  ASSERT_EQ(other_db.Close(), RC_OK);
  ASSERT_EQ(other.Close(), RC_OK);
  EXPECT_EQ(Ids(), "12345");
}

TEST(MssMarkers, CutAndRewriteOnlyWhatIsMarked) {
  // The second argument gives the opening and the closing mark, and what stands between them is
  // returned with its leading space. A mark inside quotes, one that is never closed and an empty
  // text leave the statement whole.
  EXPECT_EQ(mss::MssCutStatement("SELECT <<SQ exec p>> x", "<<SQ>>"), " exec p");
  for (const char* whole : {"INSERT '<<SQ drop table t>>'", "a <<SQ never closed", ""}) {
    EXPECT_EQ(mss::MssCutStatement(whole, "<<SQ>>"), whole);
  }
  // The name gw.. takes the four places just before columns, so one of the two spaces is left, and
  // the first character goes: 17 characters become 16. In the next case there is room for only the
  // last two characters of the name.
  EXPECT_EQ(mss::RewriteForGateway("|exec  |DGcolumns", "gw.."), "exec gw..columns");
  EXPECT_EQ(mss::RewriteForGateway("|DGx", "much too long"), "ngx");
}

}  // namespace
}  // namespace qx::test
