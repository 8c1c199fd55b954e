/*
 * Runs the shared suites against a private MariaDB server and adds cases for what is peculiar to
 * it: its types, its transactions, its character sets and a connection that is lost. One server is
 * shared by the whole process, while each source gets a new database, so tests do not see each
 * other's tables. Tests of the suites work on a connection that is already open; the last test
 * opens its own.
 */
#include <gmock/gmock.h>

#include "standins/host/catalog.h"
#include "tests/common/process.h"
#include "tests/odbc/fixture.h"
#include "tests/odbc/mariadb_server.h"

// MariaDB's ODBC driver keeps a few blocks of each connection until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libmaodbc.so"; }

namespace qx::test {
namespace {

using host::Value;
using testing::ElementsAre;
using testing::HasSubstr;

// The server starts with the first call and lasts until the process ends. If its constructor
// throws, the variable stays uninitialized and the next call tries again.
const MariaDbServer& Server() {
  static const MariaDbServer server;
  return server;
}

// Its columns hold UTF-8, as a server has them by default; the connection speaks code page 1252.
// The server keeps no padding of CHAR values, and gives bytes as they are.
struct MariaDbSource : Source {
  explicit MariaDbSource(const char* charset = "latin1") : database(Server(), charset) {
    database_login = {database.source.name(), MariaDbServer::kUser, MariaDbServer::kPassword};
  }

  MariaDbDatabase database;
};

Subject OnMariaDb() {
  Subject subject = OdbcSubject();
  subject.name = "MariaDb";
  // Its driver gives the states that name these.
  subject.unknown_table = RC_TABLE_NOT_FOUND;
  subject.unknown_column = RC_COLUMN_ERROR;
  subject.existing_table = RC_TABLE_EXISTS;
  // The source is made only when a test asks for it. The instantiations below call OnMariaDb while
  // tests are being registered, and that alone must not start a server.
  subject.make_source = [] { return std::make_unique<MariaDbSource>(); };
  return subject;
}

class MariaDb : public OdbcSource {};

INSTANTIATE_TEST_SUITE_P(Odbc, DriverSuite, testing::Values(OnMariaDb()), SubjectName);
INSTANTIATE_TEST_SUITE_P(Odbc, OdbcSource, testing::Values(OnMariaDb()), SubjectName);
INSTANTIATE_TEST_SUITE_P(Odbc, MariaDb, testing::Values(OnMariaDb()), SubjectName);

TEST_P(MariaDb, WideTextColumnsAreText) {
  Run("CREATE TABLE t (c CHAR(4), v VARCHAR(20), x TEXT)");
  std::vector<host::ColumnInfo> columns;
  ASSERT_TRUE(Ok(host::ListColumns(db(), "t", columns)));
  ASSERT_EQ(columns.size(), 3u);
  EXPECT_EQ(columns[0].type, FIXED_LMBCS);
  EXPECT_EQ(columns[1].type, VARYING_LMBCS);
  EXPECT_EQ(columns[2].type, VARYING_LMBCS);

  // The literal is split because a hexadecimal escape takes in all the digits that follow: with
  // the e attached, it would be read as part of the number.
  ASSERT_TRUE(Ok(db().Insert("t", {{"c", Value::Text("ab")},
                                   {"v", Value::Text("Ren\x82"
                                                     "e")},
                                   {"x", Value::Text("\x06\xE6\x01\x3D")}})));
  host::Query query(db());
  ASSERT_TRUE(Ok(query.Open({.from = {"t"},
                             .where = host::Equal("v", Value::Text("Ren\x82"
                                                                   "e"))})));
  EXPECT_EQ(query.columns()[0].native_type, FIXED_LMBCS);
  EXPECT_EQ(query.columns()[1].native_type, VARYING_LMBCS);
  EXPECT_EQ(query.columns()[1].width, 20);
  ASSERT_TRUE(Ok(query.Fetch()));
  EXPECT_THAT(query.row(), ElementsAre(Value::Text("ab", FIXED_LMBCS),
                                       Value::Text("Ren\x82"
                                                   "e"),
                                       Value::Text("\x06\xE6\x01\x3D")));
  ASSERT_TRUE(Ok(query.Close()));
  // The value that the row is found by is in the CHAR column, so this also shows that a fixed text
  // compares equal without padding.
  ASSERT_TRUE(
      Ok(db().UpdateWhere("t", {{"v", Value::Text("\x80")}}, host::Equal("c", Value::Text("ab")))));
  EXPECT_EQ(Select({.from = {"t"}, .columns = {"v"}}), Lines{"\x80"});
}

TEST_P(MariaDb, ItsOwnTypesMakeTheRoundTrip) {
  Run("CREATE TABLE t (ti TINYINT, bi BIGINT, y YEAR, e ENUM('small', 'large'), b BLOB, "
      "dt DATETIME(3))");
  Run("INSERT INTO t VALUES (-128, -9223372036854775808, 1999, 'large', x'00ff41', "
      "'1994-03-15 12:00:00.250')");
  // The BIGINT comes as text, so all of its 19 digits survive. The time is day 34408 and a half,
  // noon on 15 March 1994, and the quarter of a second is dropped. The bytes are given with their
  // length because they start with a zero.
  EXPECT_THAT(FirstRow("SELECT * FROM t"),
              ElementsAre(Value::Short(-128), Value::Text("-9223372036854775808", FIXED_BYTES),
                          Value::Short(1999), Value::Text("large", FIXED_LMBCS),
                          Value::Bytes({"\0\xff"
                                        "A",
                                        3}),
                          Value::DateTime(34408.5)));
}

// Its driver writes no length for a BIT that is not null.
TEST_P(MariaDb, ABitAfterANullIsNotNull) {
  Run("CREATE TABLE t (n INTEGER, b BIT)");
  Run("INSERT INTO t VALUES (1, 1), (2, NULL), (3, 0), (4, 1)");
  // The order puts a value directly after the null. If the null's mark were left standing for row
  // 3, its 0 would read as null too.
  EXPECT_EQ(Select({.from = {"t"}, .order_by = {{"n", true}}}),
            (Lines{"1|1", "2|null", "3|0", "4|1"}));
}

// What its ODBC driver announces, less what ODBCDRV's settings for it take back; the calls run in
// OdbcSource.AnnouncedFunctionsRun.
TEST_P(MariaDb, TheSettingsKeepWhatTheServerRuns) {
  for (const Capability kept : {DATE_NOW, DATE_TODAY, DATE_HOUR, DATE_SECOND, STRING_REPEAT}) {
    EXPECT_TRUE(Can(kept)) << kept;
  }
  for (const Capability taken : {DELETE_POSITION, QUERY_FOR_UPDATE, STRING_FIND, DATE_CLOCK}) {
    EXPECT_FALSE(Can(taken)) << taken;
  }
}

TEST_P(MariaDb, OnlyATransactionThatACommandBeganRollsBack) {
  CreateItems();
  // Item 3 is the one without a quantity. Each statement commits by itself here, so the rollback
  // succeeds and yet does not bring it back.
  ASSERT_TRUE(Ok(db().DeleteWhere("items", host::IsNull("qty"))));
  ASSERT_TRUE(Ok(db().Rollback()));
  EXPECT_EQ(Ids(), "1245");
  // Once BEGIN has been sent as a command, the deletion of all rows is undone, and the four that
  // were left return.
  Run("BEGIN");
  ASSERT_TRUE(Ok(db().DeleteWhere("items", std::nullopt)));
  ASSERT_TRUE(Ok(db().Rollback()));
  EXPECT_EQ(Ids(), "1245");
}

TEST_P(MariaDb, NoTextChangesWhatAStatementDoesWhereBackslashesArePlain) {
  // The mode is added to those in force and holds for this session only. A backslash is then an
  // ordinary character, so doubling it would change the text that is stored.
  Run("SET sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES')");
  ExpectTextsToStayValues();
  // Shows that the session still had the mode after the statements, without which the check above
  // would prove nothing.
  EXPECT_THAT(FirstRow("SELECT @@sql_mode").at(0).bytes, HasSubstr("NO_BACKSLASH_ESCAPES"));
}

TEST_P(MariaDb, AWrongPasswordGivesTheServersMessage) {
  ASSERT_TRUE(Ok(db().Close()));
  host::Login login = source_->database_login;
  login.password = "guess";
  EXPECT_NE(db().Open(login), RC_OK);
  EXPECT_THAT(db().last_error().message, HasSubstr("Access denied"));
}

// The server has ended the transaction already, so the connection goes once that is reported.
TEST_P(MariaDb, ALostConnectionIsReportedOnceAndLetsTheDriverClose) {
  CreateItems();
  Run("BEGIN");
  ASSERT_TRUE(Ok(db().DeleteWhere("items", std::nullopt)));
  // The connection asks for its own number, and the administrator ends it from another one, so the
  // test's side learns of it only at its next call.
  Server().Administer("KILL " + Line(FirstRow("SELECT CONNECTION_ID()")));
  // Close has to commit the pending deletion and meets the dead connection there. The second Close
  // must succeed without trying again, or the driver could never be closed.
  EXPECT_EQ(db().Close(), RC_COMMUNICATION);
  EXPECT_THAT(db().last_error().message, HasSubstr("gone away"));
  EXPECT_TRUE(Ok(db().Close()));
  EXPECT_TRUE(Ok(connection_->driver.Close()));
  EXPECT_EQ(connection_->host.Problems(), "");

  ASSERT_TRUE(Ok(connection_->Open(*source_)));
  // All five items are back, since the server rolled the open transaction back when it ended the
  // connection.
  EXPECT_EQ(Ids(), "12345");
}

TEST_P(MariaDb, QxhostTakesTheRoadOfTheDemo) {
  const auto qxhost = [this](std::vector<std::string> command, const std::string& input = "") {
    command.insert(command.begin(), {ProgramPath("qxhost"), "--driver", "ODBCDRV", "--database",
                                     source_->database_login.name, "--user", MariaDbServer::kUser});
    // The password goes through the environment and not the command line. Leak detection is
    // switched off for the child, as the suppression at the top is compiled into this program
    // only.
    const ProgramOutcome outcome =
        RunProgram(command, {.input = input,
                             .environment = {{"QXHOST_PASSWORD", MariaDbServer::kPassword},
                                             {"ASAN_OPTIONS", "detect_leaks=0"}}});
    EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
    // Both streams are returned together, so an empty result also shows that nothing was printed
    // as a warning.
    return outcome.out + outcome.err;
  };
  EXPECT_EQ(qxhost({"create", "emp", "name:text:20", "pay:double", "hired:date"}), "");
  EXPECT_EQ(qxhost({"columns", "emp"}), "name:text:20\npay:double\nhired:date\n");
  // The input is UTF-8 and goes through the host's character set and code page 1252 to the server
  // and back. The empty field in the last line becomes a null.
  EXPECT_EQ(qxhost({"insert", "emp"},
                   "name,pay,hired\nRenée,5200.5,1991-03-01\n"
                   "O'Hara,4100,2000-03-01\nŠárka,,2003-11-17\n"),
            "");
  EXPECT_EQ(
      qxhost({"update", "emp", "--set", "pay", "4300", "--where", "hired", "=", "2000-03-01"}), "");
  // The match ignores case, as the server's comparison does by default, so Renée is found by her
  // capital R.
  EXPECT_EQ(qxhost({"select", "emp", "--where", "name", "like", "%r%"}),
            "name,pay,hired\nRenée,5200.5,1991-03-01\nO'Hara,4300,2000-03-01\nŠárka,,2003-11-17\n");
  // All 3 rows are counted, but the null pay adds nothing to the sum: 5200.5 and 4300 make 9500.5.
  EXPECT_EQ(qxhost({"sql", "SELECT COUNT(*) AS people, SUM(pay) AS payroll FROM emp"}),
            "people,payroll\n3,9500.5\n");
  EXPECT_EQ(qxhost({"delete", "emp", "--where", "name", "=", "Šárka"}), "");
  EXPECT_EQ(qxhost({"select", "emp", "--where", "pay", ">", "4200"}),
            "name,pay,hired\nRenée,5200.5,1991-03-01\nO'Hara,4300,2000-03-01\n");
}

// Without the setting, the driver speaks UTF-8, which the server takes for code page 1252's bytes.
TEST(MariaDbCharset, ASourceThatSpeaksUtf8RefusesTheDriversPlainText) {
  Connection connection(OnMariaDb());
  const MariaDbSource source(nullptr);
  ASSERT_EQ(connection.Open(source), RC_OK);
  host::Database& db = connection.db;
  ASSERT_EQ(db.CreateTable("t", {{"v", VARYING_LMBCS, 20}}), RC_OK);
  // The accented letter goes out as a single byte, which is not valid UTF-8 in this place, so the
  // server refuses the row instead of storing a damaged text.
  EXPECT_EQ(db.Insert("t", {{"v", Value::Text("Ren\x82"
                                              "e")}}),
            RC_DATABASE_ERROR);
  EXPECT_THAT(db.last_error().message, HasSubstr("Incorrect string value"));

  // A text with a backslash says which code page its bytes are in, whatever the connection speaks.
  ASSERT_EQ(db.Insert("t", {{"v", Value::Text("C:\\\x82")}}), RC_OK);
  host::Statement statement(db);
  host::Query query(db);
  ASSERT_EQ(statement.Prepare("SELECT HEX(v) FROM t"), RC_OK);
  ASSERT_EQ(query.Open(statement), RC_OK);
  ASSERT_EQ(query.Fetch(), RC_OK);
  // The digits are C, colon and backslash, then C3A9, the UTF-8 form of the accented letter. The
  // server has therefore converted the byte instead of taking it as it came.
  EXPECT_EQ(query[0].text(), "433A5CC3A9");
  ASSERT_EQ(query.Close(), RC_OK);
  EXPECT_EQ(connection.Close(), RC_OK);
}

}  // namespace
}  // namespace qx::test
