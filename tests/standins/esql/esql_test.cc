// The client library's stand-in, called directly: what it refuses as the server would.

#include "standins/esql/esql.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/informix/server.h"

namespace qx::test {
namespace {

int32_t LastCode() {
  EsqlOutcome outcome;
  WCOPYSQLCASTRUCT(&outcome);
  return outcome.sqlcode;
}

class EsqlLibrary : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(Open("logged"), SQLCODE_OK); }
  void TearDown() override { WESQLEXIT(); }

  static int32_t Open(const char* name) {
    WIQDATABASE(name);
    return LastCode();
  }

  static int32_t Run(const std::string& text) {
    WIQEXIMM(text.c_str());
    return LastCode();
  }

  static int32_t Prepare(const std::string& text) {
    WIQPREPARE("s", text.c_str());
    return LastCode();
  }

  // The first column of each row, fetched in `form` into a copy of `value`.
  template <typename Value>
  static std::vector<Value> Column(const std::string& query, int16_t form, int32_t size = 0,
                                   Value value = {}) {
    std::vector<Value> values;
    if (Prepare(query) != SQLCODE_OK) return values;
    WIQDDCLCUR("c", "s");
    WIQCOPEN("c", 0, nullptr);
    int16_t indicator = 0;
    EsqlColumn column = {form, size, &value, &indicator, ""};
    const EsqlDescriptor* described = nullptr;
    WIQDSCRIBE("s", &described);
    std::vector<EsqlColumn> columns(described->sqld, column);
    const EsqlDescriptor into = {described->sqld, columns.data()};
    for (WIQNFTCH("c", &into); LastCode() == SQLCODE_OK; WIQNFTCH("c", &into)) {
      values.push_back(value);
    }
    EXPECT_EQ(LastCode(), SQLCODE_NOT_FOUND) << query;
    WIQFREE("s");
    return values;
  }

  static std::vector<std::string> Texts(const std::string& query) {
    std::vector<std::string> texts;
    for (const auto& text : Column<std::array<char, 40>>(query, CVCHARTYPE, 40)) {
      texts.emplace_back(text.data());
    }
    return texts;
  }

  InformixServer server_;
};

using Lines = std::vector<std::string>;

TEST_F(EsqlLibrary, PrepareRefusesWhatIsNoStatementOfTheServer) {
  ASSERT_EQ(Run("CREATE TABLE q1 (a INTEGER)"), SQLCODE_OK);
  for (const char* text :
       {"SELEC a FROM q1", "CREATE TABLE ( (", "SELECT a FROM q1 WHERE", "COMMIT", "BEGIN WORK NOW",
        "SET ISOLATION TO NOTHING", "CREATE TABLE t (a INTEGR)", "DROP"}) {
    EXPECT_EQ(Prepare(text), -201) << text;
  }
  std::array<char, 256> message = {};
  EXPECT_EQ(WRGETMSG(-201, message.data(), message.size()), 0);
  EXPECT_EQ(std::string(message.data()), "A syntax error has occurred at: %s\n");

  // A definition that is well formed is prepared, and runs only when it is executed.
  ASSERT_EQ(Prepare("CREATE TABLE t (a INTEGER)"), SQLCODE_OK);
  EXPECT_EQ(Run("INSERT INTO t VALUES (1)"), -1002);
  WIQXECUTE("s");
  EXPECT_EQ(LastCode(), SQLCODE_OK);
  EXPECT_EQ(Run("INSERT INTO t VALUES (1)"), SQLCODE_OK);
  for (const char* text : {"SET ISOLATION TO CURSOR STABILITY", "ROLLBACK WORK", "DROP TABLE t"}) {
    EXPECT_EQ(Prepare(text), SQLCODE_OK) << text;
  }
}

TEST_F(EsqlLibrary, TransactionsOpenAndEndOnlyOnce) {
  EXPECT_EQ(Run("COMMIT WORK"), -255);
  EXPECT_EQ(Run("ROLLBACK WORK"), -255);
  EXPECT_EQ(Run("BEGIN WORK"), SQLCODE_OK);
  EXPECT_EQ(Run("BEGIN WORK"), -535);
  WIQBEGINWORK();
  EXPECT_EQ(LastCode(), -535);
  WIQROLLBACK();
  EXPECT_EQ(LastCode(), SQLCODE_OK);
  WIQCOMMIT();
  EXPECT_EQ(LastCode(), -255);

  ASSERT_EQ(Open("plain"), SQLCODE_OK);
  for (const char* text : {"BEGIN WORK", "COMMIT WORK", "ROLLBACK WORK"}) {
    EXPECT_EQ(Run(text), SQLCODE_NO_LOG) << text;
  }
}

TEST_F(EsqlLibrary, DecimalsKeepEveryDeclaredDigit) {
  ASSERT_EQ(Run("CREATE TABLE d (n INTEGER, x DECIMAL(20), m MONEY(32, 2), f DECIMAL(32))"),
            SQLCODE_OK);
  ASSERT_EQ(Run("INSERT INTO d VALUES (1, 12345678901234567890, "
                "-123456789012345678901234567890.125, 0.1234567890123456789012345678901234)"),
            SQLCODE_OK);
  ASSERT_EQ(Run("INSERT INTO d VALUES (2, 12345678901234567891, 2.5, 1e-3)"), SQLCODE_OK);
  EXPECT_EQ(Texts("SELECT x FROM d"), (Lines{"12345678901234567890", "12345678901234567891"}));
  EXPECT_EQ(Texts("SELECT m FROM d"), (Lines{"-123456789012345678901234567890.13", "2.50"}));
  EXPECT_EQ(Texts("SELECT f FROM d"), (Lines{"0.12345678901234567890123456789012", "0.001"}));
  EXPECT_EQ(Texts("SELECT n FROM d WHERE x = 12345678901234567891"), Lines{"2"});
  EXPECT_EQ(Texts("SELECT n FROM d WHERE x > 12345678901234567890.5 OR m < -9"), (Lines{"1", "2"}));
  EXPECT_EQ(Texts("SELECT n FROM d ORDER BY m"), (Lines{"1", "2"}));
  EXPECT_EQ(Texts("SELECT max(x) FROM d"), Lines{"12345678901234567891"});
  const EsqlDescriptor* described = nullptr;
  ASSERT_EQ(Prepare("SELECT min(m) FROM d"), SQLCODE_OK);
  WIQDSCRIBE("s", &described);
  EXPECT_EQ(described->sqlvar[0].sqltype, SQLDECIMAL);

  const std::vector<EsqlDecimal> decimals = Column<EsqlDecimal>("SELECT m FROM d", CDECIMALTYPE);
  ASSERT_EQ(decimals.size(), 2u);
  EXPECT_EQ(std::string(decimals[0].digits, decimals[0].length),
            "-12345678901234567890123456789013");
  EXPECT_EQ(decimals[0].scale, 2);
  double real = 0;
  EXPECT_EQ(WDECTODBL(&decimals[1], &real), 0);
  EXPECT_EQ(real, 2.5);

  for (const char* text : {"INSERT INTO d (x) VALUES (123456789012345678901)",
                           "INSERT INTO d (m) VALUES (999999999999999999999999999999.995)",
                           "INSERT INTO d (x) VALUES ('12a')"}) {
    EXPECT_EQ(Run(text), -1006) << text;
  }
}

TEST_F(EsqlLibrary, TimesMustHaveTheFieldsOfTheirQualifier) {
  ASSERT_EQ(Run("CREATE TABLE t (d INTERVAL DAY TO SECOND, h DATETIME MONTH TO HOUR)"), SQLCODE_OK);
  EXPECT_EQ(Run("CREATE TABLE u (i INTERVAL YEAR TO DAY)"), -201);
  ASSERT_EQ(Run("INSERT INTO t VALUES ('12 1:02:03', '02-29 23')"), SQLCODE_OK);
  for (const char* wrong : {"'99:99:99', NULL", "'1-2-3', NULL", "'1 2:3', NULL",
                            "NULL, '02-30 10'", "NULL, '1999-02-28 10'", "NULL, '13-01 00'"}) {
    EXPECT_EQ(Run(std::string("INSERT INTO t VALUES (") + wrong + ")"), -1006) << wrong;
  }
  EXPECT_EQ(Texts("SELECT d FROM t"), Lines{"12 01:02:03"});
  EXPECT_EQ(Texts("SELECT h FROM t"), Lines{"02-29 23"});

  const EsqlTime asked = {.qualifier = static_cast<uint16_t>(EsqlQualifier(8, 4, 10))};
  const std::vector<EsqlTime> times = Column("SELECT d FROM t", SQLINTERVAL, 0, asked);
  ASSERT_EQ(times.size(), 1u);
  std::array<char, ESQL_TIME_TEXT_SIZE> text = {};
  EXPECT_EQ(WINTOASC(&times[0], text.data()), 0);
  EXPECT_EQ(std::string(text.data()), "12 01:02:03");
}

TEST_F(EsqlLibrary, UserIsTheNameOfTheSessionsUser) {
  ASSERT_EQ(Run("CREATE TABLE t (owner CHAR(8))"), SQLCODE_OK);
  ASSERT_EQ(Run("INSERT INTO t VALUES (USER)"), SQLCODE_OK);
  EXPECT_EQ(Texts("SELECT owner FROM t WHERE owner = USER"), Lines{"quarrix"});
  EXPECT_EQ(Texts("SELECT USER FROM t"), Lines{"quarrix"});
}

TEST_F(EsqlLibrary, AnIntervalsFirstFieldHasItsPrecision) {
  ASSERT_EQ(Run("CREATE TABLE t (d INTERVAL DAY TO SECOND, w INTERVAL DAY(5) TO HOUR, "
                "y DATETIME YEAR TO DAY)"),
            SQLCODE_OK);
  for (const char* wrong :
       {"CREATE TABLE u (i INTERVAL DAY TO HOUR(3))", "CREATE TABLE u (i INTERVAL DAY(10) TO HOUR)",
        "CREATE TABLE u (y DATETIME YEAR(4) TO DAY)"}) {
    EXPECT_EQ(Run(wrong), -201) << wrong;
  }
  ASSERT_EQ(Run("INSERT INTO t VALUES ('99 01:02:03', '12345 10', '0001-01-01')"), SQLCODE_OK);
  for (const char* wrong :
       {"'100 01:02:03', NULL, NULL", "NULL, '123456 10', NULL", "NULL, NULL, '0000-01-01'"}) {
    EXPECT_EQ(Run(std::string("INSERT INTO t VALUES (") + wrong + ")"), -1006) << wrong;
  }
  EXPECT_EQ(Texts("SELECT w FROM t"), Lines{"12345 10"});
}

TEST(EsqlDates, AreFormattedByTheirPattern) {
  constexpr int32_t kFifthOfJanuary2000 = 36530;  // A Wednesday.
  const std::pair<const char*, const char*> cases[] = {
      {"yyyymmdd", "20000105"},
      {"mm/dd/yy", "01/05/00"},
      {"ddd, mmm dd yyyy", "Wed, Jan 05 2000"},
      {"dd.mm.yyyy", "05.01.2000"},
      {"mmm-yy", "Jan-00"},
  };
  for (const auto& [pattern, expected] : cases) {
    std::array<char, 40> text = {};
    EXPECT_EQ(WRFMTDATE(kFifthOfJanuary2000, pattern, text.data()), 0) << pattern;
    EXPECT_EQ(std::string(text.data()), expected);
  }
  for (const char* wrong : {"yyy", "mmmm", "d/m/y"}) {
    std::array<char, 40> text = {};
    EXPECT_EQ(WRFMTDATE(kFifthOfJanuary2000, wrong, text.data()), -1212) << wrong;
  }
}

}  // namespace
}  // namespace qx::test
