/*
 * Runs the shared driver and source suites against SQLite through ODBC, then tests what needs
 * SQLite in particular or a specially prepared host. These tests cover the commands that answer
 * through the error message, the size limit of statements, the wording of failures, the width of
 * texts and the allocations of a fetch. The last one drives the qxhost program from end to end.
 */
#include <gmock/gmock.h>

#include <cstring>
#include <functional>

#include "standins/host/catalog.h"
#include "tests/common/process.h"
#include "tests/common/settings.h"
#include "tests/odbc/fixture.h"

namespace qx::test {
namespace {

using host::Value;
using testing::HasSubstr;

// The directory is declared before the source that is made in it, so it is built first and
// destroyed last. The constructor's body runs after both, when the name is known.
struct SqliteSource : Source {
  SqliteSource() { database_login.name = source.name(); }

  ScratchDirectory directory;
  ScopedDataSource source = SqliteSourceIn(directory);
};

Subject OnSqlite() {
  Subject subject = OdbcSubject();
  subject.name = "Sqlite";
  // Each call makes a new directory and source, so tests do not see one another's tables.
  subject.make_source = [] { return std::make_unique<SqliteSource>(); };
  return subject;
}

INSTANTIATE_TEST_SUITE_P(Odbc, DriverSuite, testing::Values(OnSqlite()), SubjectName);
INSTANTIATE_TEST_SUITE_P(Odbc, OdbcSource, testing::Values(OnSqlite()), SubjectName);

TEST_F(SqliteTest, TwoCommandsAnswerThroughTheMessage) {
  Open();
  // The command reports RC_BAD_ARGUMENT although it worked: the recorded code is RC_OK and the
  // recorded message is the answer.
  const auto answer_to = [this](const char* command) {
    EXPECT_EQ(db_.ExecuteCommand(command), RC_BAD_ARGUMENT);
    EXPECT_EQ(Recorded().code, RC_OK);
    return Recorded().message;
  };
  // No statement has been built yet, so the answer is empty.
  EXPECT_EQ(answer_to("sql"), "");
  EXPECT_EQ(answer_to("?SOURCE"), "SQLite");

  ASSERT_EQ(db_.CreateTable("t", {{"caf\x82", VARYING_LMBCS, 500}}), RC_OK);
  ASSERT_EQ(db_.Insert("t", {{"caf\x82", Value::Text(std::string(400, 'w'))}}), RC_OK);
  // The insert has not replaced the text of CREATE TABLE. The column's name comes back with the
  // byte \x82 that the host used.
  EXPECT_EQ(answer_to("SQL"), "CREATE TABLE t(caf\x82 varchar(500))");
  // Not one of the two special commands, so it goes to SQLite, which rejects it.
  EXPECT_EQ(db_.ExecuteCommand("set order to tag a table t"), RC_DATABASE_ERROR);
}

TEST_F(SqliteTest, AStatementGetsTwiceItsEstimateAndNoMore) {
  Open();
  ASSERT_EQ(db_.CreateTable("t", {{"c", VARYING_LMBCS, 500}}), RC_OK);
  const auto update = [this](size_t statement_length) {
    // The fixed part has 19 characters, so a length of 259 means a text of 240. The parameter is
    // thus the length of the whole finished statement.
    const std::string text(statement_length - std::strlen("UPDATE t SET c = ''"), 'w');
    return db_.UpdateWhere("t", {{"c", Value::Text(text)}}, std::nullopt);
  };
  EXPECT_EQ(update(259), RC_OK);
  EXPECT_EQ(update(260), RC_GENERAL_FAILURE);
  // The cap takes the place of the larger estimate. Twice 120 less one is 239, the longest
  // statement that still passes.
  host_.services().max_allocation = 120;
  EXPECT_EQ(update(239), RC_OK);
  EXPECT_EQ(update(240), RC_GENERAL_FAILURE);
}

// From the source, from the statement builder, from a slot's own check, from the slot's guard and
// from a slot that the driver does not have.
TEST_F(SqliteTest, EveryFailureSaysWhatFailed) {
  Open();
  ASSERT_EQ(db_.CreateTable("t", {{"c", VARYING_LMBCS, 20}}), RC_OK);
  // Opened here because FindTable is to fail for want of the table, not for want of an open
  // catalog.
  host::Catalog catalog(db_);
  ASSERT_EQ(catalog.Open(), RC_OK);
  const struct {
    std::function<int16_t()> call;
    int16_t code;
    const char* message;
  } cases[] = {
      {[&] { return db_.DropTable("absent"); }, RC_DATABASE_ERROR, "no such table: absent"},
      {[&] {
         // The column is a text but the value is bytes, which the statement builder cannot write
         // as an SQL constant.
         return db_.Insert("t", {{"c", Value::Bytes("ab")}});
       },
       RC_GENERAL_FAILURE,
       "[ODBCDRV] The statement cannot be written: an operand is missing, or is a value of a type "
       "that SQL has no constant for."},
      {[&] { return catalog.FindTable("absent"); }, RC_TABLE_NOT_FOUND, "[ODBCDRV] No such table."},
      {[&] { return db_.Call(&DatabaseOpTable::GET_TYPE_LIST, nullptr); }, RC_BAD_ARGUMENT,
       "[ODBCDRV] An argument that the call needs is missing."},
      {[&] { return db_.Call(&DatabaseOpTable::LOCK_TABLE, nullptr); }, RC_NOT_SUPPORTED,
       "[ODBCDRV] The driver does not do this."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.call(), c.code) << c.message;
    // The message is compared by substring, which leaves room for what the source puts around its
    // own text.
    EXPECT_THAT(Recorded().message, HasSubstr(c.message));
    EXPECT_EQ(Recorded().code, c.code) << c.message;
  }
  ASSERT_EQ(catalog.Close(), RC_OK);

  // A host that keeps using a database after closing it.
  DatabaseObject closed = {.driver = &driver_.object(), .block = host_.memory().null()};
  ASSERT_EQ(closed.driver->ops->OPEN_DATABASE(&closed, nullptr, source_.name().c_str(), nullptr,
                                              nullptr, 0, nullptr),
            RC_OK);
  ASSERT_EQ(closed.driver->ops->CLOSE_DATABASE(&closed), RC_OK);
  HostRef types = host_.memory().null();
  // A slot of the database and a second closing have to give the same answer.
  const std::function<int16_t()> calls[] = {
      [&] { return closed.ops->GET_TYPE_LIST(&closed, &types); },
      [&] { return closed.driver->ops->CLOSE_DATABASE(&closed); },
  };
  for (const auto& call : calls) {
    // This failure overwrites the recorded message, so the text checked below must come from the
    // call under test and not from the round before.
    ASSERT_NE(db_.DropTable("absent"), RC_OK);  // Some other message before.
    EXPECT_EQ(call(), RC_NOT_CONNECTED);
    EXPECT_EQ(Recorded().message, "[ODBCDRV] The database is not open.");
  }
}

TEST_F(SqliteTest, TheHostsProductBoundsTheWidthOfTexts) {
  // Set before Open, so that the driver finds this product when it connects.
  host_.services().product_name = "TestApp";
  Open();
  ASSERT_EQ(db_.ExecuteCommand("CREATE TABLE t (c TEXT)"), RC_OK);
  // In SQLite's printf, %.600c repeats the character 600 times.
  ASSERT_EQ(db_.ExecuteCommand("INSERT INTO t VALUES (printf('%.600c', 'w')), (''), ('  '), "
                               "(printf('%.70000c', 'w'))"),
            RC_OK);
  std::vector<host::Row> rows;
  ASSERT_EQ(host::SelectAll(db_, {.from = {"t"}}, rows), RC_OK);
  Lines lines;
  for (const host::Row& row : rows) lines.push_back(Line(row));
  // The 600 characters are cut to 511 and an empty text arrives as null. Two blanks become an
  // empty text that is not null, and 70000 characters give an error status instead of a cut text.
  EXPECT_EQ(lines, (Lines{std::string(511, 'w'), "null", "", "status -3"}));
}

TEST_F(SqliteTest, FetchingAllocatesNothing) {
  Open();
  ASSERT_EQ(db_.ExecuteCommand("CREATE TABLE t AS SELECT 'a' c, 1 n UNION SELECT 'b', 2"), RC_OK);
  host::Query query(db_);
  ASSERT_EQ(query.Open({.from = {"t"}}), RC_OK);
  // Counted after Open, so whatever the query allocates to prepare itself is left out.
  const size_t before = host_.allocation_count();
  // Two rows are fetched, and the third call reports the end with code 14. The end must not
  // allocate either.
  EXPECT_THAT(Codes(3, [&] { return query.Fetch(); }), testing::ElementsAre(0, 0, 14));
  EXPECT_EQ(host_.allocation_count(), before);
}

TEST_F(SqliteTest, QxhostWorksOnASource) {
  // The driver manager leaves its cache of odbc.ini behind when it is unloaded.
  const ScopedVariable no_leak_check("ASAN_OPTIONS", "detect_leaks=0");
  const auto qxhost = [this](std::vector<std::string> command, const std::string& input = "") {
    // The program's path and the options that select the source go in front, so the calls below
    // name just the subcommand and its arguments.
    command.insert(command.begin(),
                   {ProgramPath("qxhost"), "--driver", "ODBCDRV", "--database", source_.name()});
    const ProgramOutcome outcome = RunProgram(command, {.input = input});
    // Exit code and error output have to agree: 1 if something was written there, 0 if not.
    EXPECT_EQ(outcome.exit_code, outcome.err.empty() ? 0 : 1) << outcome.err;
    // Both outputs are joined, so an expected "" also rules out an error message.
    return outcome.out + outcome.err;
  };
  EXPECT_EQ(qxhost({"databases"}), source_.name() + '\n');
  EXPECT_EQ(qxhost({"create", "emp", "name:text:20", "pay:double", "hired:date"}), "");
  EXPECT_EQ(qxhost({"columns", "emp"}), "name:text:20\npay:double\nhired:date\n");
  // The first name holds a line break and letters beyond ASCII, and Bo's last two fields are
  // empty.
  EXPECT_EQ(qxhost({"insert", "emp"}, "name,pay,hired\n\"Šárka •\n2\",1.5,2000-03-01\nBo,,\n"), "");
  // "B%" matches Bo alone, so the other row keeps its pay of 1.5 in the next check.
  EXPECT_EQ(qxhost({"update", "emp", "--set", "pay", "-5", "--where", "name", "like", "B%"}), "");
  EXPECT_EQ(qxhost({"select", "emp"}), "name,pay,hired\n\"Šárka •\n2\",1.5,2000-03-01\nBo,-5,\n");
  EXPECT_EQ(qxhost({"delete", "emp", "--where", "hired", "=", "2000-03-01"}), "");
  // Bo is the one row left after the deletion. The line break in the statement and the accented
  // column name have to survive the way to SQLite and back.
  EXPECT_EQ(qxhost({"sql", "SELECT name AS prénom\nFROM emp"}), "prénom\nBo\n");
  EXPECT_THAT(qxhost({"sql", "SELECT * FROM absent"}), HasSubstr("no such table: absent"));
}

}  // namespace
}  // namespace qx::test
