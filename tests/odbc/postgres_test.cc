/*
 * Runs the shared driver suites on a PostgreSQL server and adds tests for what is peculiar to that
 * source. One server starts on first use and serves the whole process, while a PostgresSource
 * creates a database of its own in it, named like its data source. OnPostgres() puts this into the
 * Subject that the three suites are instantiated with, and the tests below reach the database
 * through db() and source_.
 */
#include <gmock/gmock.h>

#include "standins/host/catalog.h"
#include "tests/odbc/fixture.h"
#include "tests/odbc/postgres_server.h"

// PostgreSQL's ODBC driver loses a few bytes with each connection.
extern "C" const char* __lsan_default_suppressions() { return "leak:psqlodbca.so"; }

namespace qx::test {
namespace {

using host::Value;
using testing::ElementsAre;
using testing::HasSubstr;

const PostgresServer& Server() {
  static const PostgresServer server;
  return server;
}

// The member source is initialized before the constructor's body, so its name exists when the
// database is created, and Server() is already up by then.
struct PostgresSource : Source {
  PostgresSource() {
    Server().Administer("CREATE DATABASE " + source.name());
    WriteOdbcIni(source.name(), "Database", source.name().c_str());
    database_login = {source.name(), PostgresServer::kUser, PostgresServer::kPassword};
  }

  ScopedDataSource source{kPostgresDriver,
                          {{"Servername", Server().socket_directory()},
                           {"Port", "5432"},
                           {"ConnSettings", "set client_encoding to 'WIN1252'"},
                           {"BoolsAsChar", "0"}}};
};

Subject OnPostgres() {
  Subject subject = OdbcSubject();
  subject.name = "Postgres";
  subject.make_source = [] { return std::make_unique<PostgresSource>(); };
  return subject;
}

class Postgres : public OdbcSource {};

INSTANTIATE_TEST_SUITE_P(Odbc, DriverSuite, testing::Values(OnPostgres()), SubjectName);
INSTANTIATE_TEST_SUITE_P(Odbc, OdbcSource, testing::Values(OnPostgres()), SubjectName);
INSTANTIATE_TEST_SUITE_P(Odbc, Postgres, testing::Values(OnPostgres()), SubjectName);

TEST_P(Postgres, WideNumbersAndBytesArriveWhole) {
  ASSERT_TRUE(
      Ok(db().CreateTable("t", {{"n", PACKED_DECIMAL, 14, 2}, {"f", PACKED_DECIMAL, 2, 2}})));
  Run("INSERT INTO t VALUES (-999999999999.99, -0.05)");
  // Packed numbers hold a digit in each half byte and the sign in the last, where D is minus. The
  // 14 digits of n get a leading zero to fill 8 bytes, and -0.05 becomes 00 5D, whose length is
  // given because a zero byte would end the literal.
  EXPECT_THAT(FirstRow("SELECT n, f, COUNT(*) OVER (), 'A\\377'::bytea FROM t"),
              ElementsAre(Value::Packed("\x09\x99\x99\x99\x99\x99\x99\x9D", 2),
                          Value::Packed({"\x00\x5D", 2}, 2), Value::Text("1", FIXED_BYTES),
                          Value::Bytes("41ff")));

  EXPECT_THAT(FirstRow("SELECT (-0.5)::numeric(1, 1)"), ElementsAre(Value::Packed("\x5D", 1)));

  host::Query query(db());
  ASSERT_TRUE(Ok(query.Open({.from = {"t"}, .columns = {"n", host::Apply(OP_NEG, "f")}})));
  EXPECT_EQ(query.columns()[0].width, 14);
  ASSERT_TRUE(Ok(query.SetTypes({DOUBLE, DOUBLE})));
  ASSERT_TRUE(Ok(query.Fetch()));
  EXPECT_THAT(query.row(), ElementsAre(Value::Double(-999999999999.99), Value::Double(0.05)));
}

TEST_P(Postgres, AnnouncedFunctionsRun) {
  CreateItems();
  const host::Expr two = Value::Long(2);
  const std::pair<Capability, host::Expr> calls[] = {
      {DATE_NOW, host::Apply(OP_NOW)},
      {STRING_REPEAT, host::Apply(OP_REPEAT, "title", two)},
      {STRING_MID, host::Apply(OP_MID, "title", two, two)},
      {STRING_LENGTH, host::Apply(OP_LENGTH, "title")},
      {STRING_TRIM, host::Apply(OP_TRIM, "title")},
      {MATH_MOD, host::Apply(OP_MOD, "qty", two)},
      {MATH_PI, host::Apply(OP_PI)},
  };
  for (const auto& [item, call] : calls) {
    EXPECT_TRUE(Can(item)) << item;
    // Item 1 is found only if the source can run the call and its result is not null.
    EXPECT_THAT(Ids(host::Not(host::IsNull(call))), HasSubstr("1")) << GeneratedText();
  }
  CapabilityBitmap bitmap;
  ASSERT_TRUE(Ok(db().GetCapabilities(bitmap)));
  // The whole word is compared, so no other date function may be announced.
  EXPECT_EQ(bitmap.dwords[CAPABLE_DATE], CapabilityMask(DATE_NOW));
}

TEST_P(Postgres, ANameCannotOpenAQuotationThatAValueCloses) {
  CreateItems();
  // Were the name sent bare, PostgreSQL would read everything from it to the $$ in the value as
  // one string. IS NOT NULL would then be the condition, the rest a comment, and the delete would
  // take all rows.
  const host::Expr closing = Value::Text("$$ IS NOT NULL --");
  EXPECT_EQ(db().DeleteWhere("items", host::Equal("$$", closing)), RC_GENERAL_FAILURE);
  EXPECT_EQ(Ids(), "12345");
}

TEST_P(Postgres, NoTextChangesWhatAStatementDoesWhereBackslashesEscape) {
  Run("SET standard_conforming_strings = off");
  ExpectTextsToStayValues();
  // Shows that the setting was still off on this connection after the texts had run.
  EXPECT_EQ(FirstRow("SHOW standard_conforming_strings").at(0).bytes, "off");
}

TEST_P(Postgres, ATypeIsNamedByItsFirstRowButDefinedByOneThatTakesAWidth) {
  std::string name;
  ASSERT_TRUE(Ok(db().GetTypeName(VARYING_LMBCS, name)));
  EXPECT_EQ(name, "text");
  ASSERT_TRUE(Ok(db().CreateTable("t", {{"c", VARYING_LMBCS, 20}})));
  // The type text takes no width, so the definition must use varchar, and the last statement shows
  // that text(20) is refused.
  EXPECT_EQ(GeneratedText(), "CREATE TABLE t(c varchar(20))");
  EXPECT_EQ(db().ExecuteCommand("CREATE TABLE u (c text(20))"), RC_DATABASE_ERROR);
}

TEST_P(Postgres, TheServersStateChoosesTheCode) {
  Run("CREATE TABLE t (n INTEGER, c VARCHAR(2))");
  // The number is beyond the 32-bit limit of 2147483647, and below, three characters meet a column
  // of two.
  EXPECT_EQ(db().ExecuteCommand("INSERT INTO t (n) VALUES (99999999999)"), RC_NUMERIC_RANGE);
  EXPECT_THAT(db().last_error().message, HasSubstr("out of range"));
  EXPECT_EQ(db().Insert("t", {{"c", Value::Text("abc")}}), RC_STRING_TRUNCATED);
  EXPECT_THAT(db().last_error().message, HasSubstr("value too long"));
  EXPECT_EQ(db().ExecuteCommand("SELECT FROM WHERE"), RC_DATABASE_ERROR);
}

TEST_P(Postgres, LongRemarksDoNotHideTheirTable) {
  Run("CREATE VIEW v AS SELECT 1 AS n");
  Run("COMMENT ON VIEW v IS '" + std::string(300, 'r') + "'");
  Run("COMMENT ON COLUMN v.n IS '" + std::string(300, 'r') + "'");
  std::vector<host::TableInfo> tables;
  std::vector<host::ColumnInfo> columns;
  ASSERT_TRUE(Ok(host::ListTables(db(), tables)));
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0].owner, "public");
  EXPECT_EQ(tables[0].kind, OBJECT_VIEW);
  EXPECT_TRUE(Ok(host::ListColumns(db(), "v", columns)));
  EXPECT_TRUE(Ok(db().DropView("v")));
}

TEST_P(Postgres, AWrongPasswordGivesTheServersMessage) {
  ASSERT_TRUE(Ok(db().Close()));
  host::Login login = source_->database_login;
  login.password = "guess";
  EXPECT_EQ(db().Open(login), RC_BAD_ARGUMENT);
  EXPECT_THAT(db().last_error().message, HasSubstr("password authentication failed"));
}

TEST_P(Postgres, ALostConnectionIsReportedAndCanBeClosed) {
  CreateItems();
  // The call waits up to 60 seconds for the backend to end, so the next statement is sure to meet
  // a dead connection. Administer() is connected to the database postgres and does not end itself.
  Server().Administer(
      "SELECT pg_terminate_backend(pid, 60000) FROM pg_stat_activity WHERE datname = '" +
      source_->database_login.name + "'");
  EXPECT_EQ(db().DeleteWhere("items", std::nullopt), RC_DATABASE_ERROR);
  EXPECT_THAT(db().last_error().message, HasSubstr("terminating connection"));
  // The first failure still carried the server's parting message; from the second on there is only
  // a broken connection to report.
  EXPECT_EQ(db().DeleteWhere("items", std::nullopt), RC_COMMUNICATION);
  EXPECT_TRUE(Ok(db().Close()));
}

}  // namespace
}  // namespace qx::test
