// The client library's stand-in, called directly: what it refuses as the server would.

#include "standins/esql/esql.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/informix/server.h"

namespace qx::test {
namespace {

// Reads the outcome of the latest library call. The copy leaves it in place, which Column relies
// on: it tests the code to end its loop, then looks at the same code again.
int32_t LastCode() {
  EsqlOutcome outcome;
  WCOPYSQLCASTRUCT(&outcome);
  return outcome.sqlcode;
}

// gtest builds the fixture anew for each test, its server included. The tests depend on that:
// several create a table t and leave it behind.
class EsqlLibrary : public testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test starts without an open
  // database.
  void SetUp() override { ASSERT_EQ(Open("logged"), SQLCODE_OK); }
  // Runs before server_ is destroyed, so the session ends while its server still exists.
  void TearDown() override { WESQLEXIT(); }

  static int32_t Open(const char* name) {
    WIQDATABASE(name);
    return LastCode();
  }

  // Executes the text at once without touching the statement "s", so a test can call it between
  // preparing "s" and executing it.
  static int32_t Run(const std::string& text) {
    WIQEXIMM(text.c_str());
    return LastCode();
  }

  // Each text is prepared under the one name "s", which Column opens its cursor on and the tests
  // describe or execute.
  static int32_t Prepare(const std::string& text) {
    WIQPREPARE("s", text.c_str());
    return LastCode();
  }

  // The first column of each row, fetched in `form` into a copy of `value`.
  template <typename Value>
  static std::vector<Value> Column(const std::string& query, int16_t form, int32_t size = 0,
                                   Value value = {}) {
    std::vector<Value> values;
    // A refused query gives no rows and no failure of its own; the caller's comparison with the
    // rows it expects has to show it.
    if (Prepare(query) != SQLCODE_OK) return values;
    WIQDDCLCUR("c", "s");
    WIQCOPEN("c", 0, nullptr);
    // Takes the fetch's report of a null. It is not passed on, so the result does not tell a null
    // from a value.
    int16_t indicator = 0;
    // Points at the local `value`, which is the target of every fetch. What the caller put in it,
    // such as the qualifier of an EsqlTime, is there before the first one.
    EsqlColumn column = {form, size, &value, &indicator, ""};
    const EsqlDescriptor* described = nullptr;
    WIQDSCRIBE("s", &described);
    std::vector<EsqlColumn> columns(described->sqld, column);
    const EsqlDescriptor into = {described->sqld, columns.data()};
    // The fetch is both the start and the step of the loop, so the code is tested after each one
    // and `value` is kept only if a row came.
    for (WIQNFTCH("c", &into); LastCode() == SQLCODE_OK; WIQNFTCH("c", &into)) {
      values.push_back(value);
    }
    // Any code but OK ends the loop; this tells the end of the rows from an error on the way.
    EXPECT_EQ(LastCode(), SQLCODE_NOT_FOUND) << query;
    WIQFREE("s");
    return values;
  }

  static std::vector<std::string> Texts(const std::string& query) {
    std::vector<std::string> texts;
    // 40 bytes hold the longest text expected in these tests, a decimal of 34 characters, and the
    // NUL that ends the copy below.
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
  // The table q1 exists, so it is the grammar that refuses these. COMMIT lacks its WORK, BEGIN
  // WORK has a word too many, and a misspelt type is a syntax error too.
  for (const char* text :
       {"SELEC a FROM q1", "CREATE TABLE ( (", "SELECT a FROM q1 WHERE", "COMMIT", "BEGIN WORK NOW",
        "SET ISOLATION TO NOTHING", "CREATE TABLE t (a INTEGR)", "DROP"}) {
    EXPECT_EQ(Prepare(text), -201) << text;
  }
  std::array<char, 256> message = {};
  EXPECT_EQ(WRGETMSG(-201, message.data(), message.size()), 0);
  // The message comes as a template: its %s is still there for the caller to fill.
  EXPECT_EQ(std::string(message.data()), "A syntax error has occurred at: %s\n");

  // A definition that is well formed is prepared, and runs only when it is executed.
  ASSERT_EQ(Prepare("CREATE TABLE t (a INTEGER)"), SQLCODE_OK);
  // Preparing the definition has not made the table, so the insert finds none until "s" is
  // executed.
  EXPECT_EQ(Run("INSERT INTO t VALUES (1)"), -1002);
  WIQXECUTE("s");
  EXPECT_EQ(LastCode(), SQLCODE_OK);
  EXPECT_EQ(Run("INSERT INTO t VALUES (1)"), SQLCODE_OK);
  for (const char* text : {"SET ISOLATION TO CURSOR STABILITY", "ROLLBACK WORK", "DROP TABLE t"}) {
    EXPECT_EQ(Prepare(text), SQLCODE_OK) << text;
  }
}

TEST_F(EsqlLibrary, TransactionsOpenAndEndOnlyOnce) {
  // -255 says that no transaction is open, -535 that one already is.
  EXPECT_EQ(Run("COMMIT WORK"), -255);
  EXPECT_EQ(Run("ROLLBACK WORK"), -255);
  EXPECT_EQ(Run("BEGIN WORK"), SQLCODE_OK);
  EXPECT_EQ(Run("BEGIN WORK"), -535);
  WIQBEGINWORK();
  EXPECT_EQ(LastCode(), -535);
  // The refused BEGINs left the first transaction open, so one rollback succeeds and the commit
  // after it finds nothing to end. Calls and statement texts share the same transaction.
  WIQROLLBACK();
  EXPECT_EQ(LastCode(), SQLCODE_OK);
  WIQCOMMIT();
  EXPECT_EQ(LastCode(), -255);

  ASSERT_EQ(Open("plain"), SQLCODE_OK);
  // Without a log there are no transactions, so even a BEGIN is refused.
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
  // Two digits are kept after the point: .125 is rounded away from zero to .13, and 2.5 is filled
  // up to 2.50.
  EXPECT_EQ(Texts("SELECT m FROM d"), (Lines{"-123456789012345678901234567890.13", "2.50"}));
  // Without a scale, DECIMAL(32) counts significant digits: of the 34 given, the last two are
  // rounded off.
  EXPECT_EQ(Texts("SELECT f FROM d"), (Lines{"0.12345678901234567890123456789012", "0.001"}));
  // The two values of x differ only in their twentieth digit. A double carries about 17, so
  // comparing as doubles would find both rows.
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
  // The digits carry the sign but no point; the scale places it, so that a final 9013 with scale 2
  // reads 90.13.
  EXPECT_EQ(std::string(decimals[0].digits, decimals[0].length),
            "-12345678901234567890123456789013");
  EXPECT_EQ(decimals[0].scale, 2);
  double real = 0;
  EXPECT_EQ(WDECTODBL(&decimals[1], &real), 0);
  EXPECT_EQ(real, 2.5);

  // The first has 21 digits for a DECIMAL(20), the second rounds up past the 30 digits that
  // MONEY(32, 2) leaves before the point, and the third is no number.
  for (const char* text : {"INSERT INTO d (x) VALUES (123456789012345678901)",
                           "INSERT INTO d (m) VALUES (999999999999999999999999999999.995)",
                           "INSERT INTO d (x) VALUES ('12a')"}) {
    EXPECT_EQ(Run(text), -1006) << text;
  }
}

TEST_F(EsqlLibrary, TimesMustHaveTheFieldsOfTheirQualifier) {
  ASSERT_EQ(Run("CREATE TABLE t (d INTERVAL DAY TO SECOND, h DATETIME MONTH TO HOUR)"), SQLCODE_OK);
  // Months differ in length, so an interval cannot join years or months with days.
  EXPECT_EQ(Run("CREATE TABLE u (i INTERVAL YEAR TO DAY)"), -201);
  // With no year in the qualifier, nothing rules out February 29.
  ASSERT_EQ(Run("INSERT INTO t VALUES ('12 1:02:03', '02-29 23')"), SQLCODE_OK);
  // The intervals lack the day, take the form of a date or stop before the seconds. The datetimes
  // name a day or month that does not exist, or a year that their qualifier does not have.
  for (const char* wrong : {"'99:99:99', NULL", "'1-2-3', NULL", "'1 2:3', NULL",
                            "NULL, '02-30 10'", "NULL, '1999-02-28 10'", "NULL, '13-01 00'"}) {
    EXPECT_EQ(Run(std::string("INSERT INTO t VALUES (") + wrong + ")"), -1006) << wrong;
  }
  EXPECT_EQ(Texts("SELECT d FROM t"), Lines{"12 01:02:03"});
  EXPECT_EQ(Texts("SELECT h FROM t"), Lines{"02-29 23"});

  // The qualifier wanted is set in the target before the fetch, by way of Column's `value`.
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
  // The name has seven letters and the column eight, yet the padding neither spoils the comparison
  // nor shows in the text fetched.
  EXPECT_EQ(Texts("SELECT owner FROM t WHERE owner = USER"), Lines{"quarrix"});
  EXPECT_EQ(Texts("SELECT USER FROM t"), Lines{"quarrix"});
}

TEST_F(EsqlLibrary, AnIntervalsFirstFieldHasItsPrecision) {
  ASSERT_EQ(Run("CREATE TABLE t (d INTERVAL DAY TO SECOND, w INTERVAL DAY(5) TO HOUR, "
                "y DATETIME YEAR TO DAY)"),
            SQLCODE_OK);
  // A precision belongs to an interval's first field only, ten digits are too many, and a datetime
  // takes none.
  for (const char* wrong :
       {"CREATE TABLE u (i INTERVAL DAY TO HOUR(3))", "CREATE TABLE u (i INTERVAL DAY(10) TO HOUR)",
        "CREATE TABLE u (y DATETIME YEAR(4) TO DAY)"}) {
    EXPECT_EQ(Run(wrong), -201) << wrong;
  }
  // A day without a precision has two digits, so 99 fits and 100 below does not; DAY(5) takes
  // 12345 but not 123456.
  ASSERT_EQ(Run("INSERT INTO t VALUES ('99 01:02:03', '12345 10', '0001-01-01')"), SQLCODE_OK);
  for (const char* wrong :
       {"'100 01:02:03', NULL, NULL", "NULL, '123456 10', NULL", "NULL, NULL, '0000-01-01'"}) {
    EXPECT_EQ(Run(std::string("INSERT INTO t VALUES (") + wrong + ")"), -1006) << wrong;
  }
  EXPECT_EQ(Texts("SELECT w FROM t"), Lines{"12345 10"});
}

TEST_F(EsqlLibrary, DecimalsAreRoundedToTheirScaleWhenStored) {
  ASSERT_EQ(Run("CREATE TABLE d (n INTEGER, dm DECIMAL(8, 2), m MONEY(6), f DECIMAL(3))"),
            SQLCODE_OK);
  // Ties are rounded away from zero, whatever the sign. MONEY(6) has two digits after the point by
  // default, while f, having no scale, keeps three significant digits: 12.345 becomes 12.3. As a
  // double, 1.005 is slightly less than written and would round to 1.00.
  ASSERT_EQ(Run("INSERT INTO d VALUES (1, 1.005, 0.125, 12.345)"), SQLCODE_OK);
  ASSERT_EQ(Run("INSERT INTO d VALUES (2, 2.00, -0.125, 0.0012345)"), SQLCODE_OK);
  EXPECT_EQ(Texts("SELECT n FROM d WHERE dm = 1.01"), Lines{"1"});
  EXPECT_EQ(Texts("SELECT n FROM d WHERE m = 0.13 OR m = -0.13"), (Lines{"1", "2"}));
  EXPECT_EQ(Texts("SELECT n FROM d WHERE f = 12.3 OR f = 0.00123"), (Lines{"1", "2"}));
  // Adds the stored 1.01 and 2.00; the values as inserted would make 3.005.
  EXPECT_EQ(Texts("SELECT SUM(dm) FROM d"), Lines{"3.01"});
  ASSERT_EQ(Run("UPDATE d SET dm = dm + 0.004 WHERE n = 2"), SQLCODE_OK);
  EXPECT_EQ(Texts("SELECT dm FROM d WHERE n = 2"), Lines{"2.00"});
  // What rounds up past the precision does not fit.
  EXPECT_EQ(Run("INSERT INTO d (dm) VALUES (999999.995)"), -1006);
}

TEST_F(EsqlLibrary, DatesTakeTheServersFormOnlyAndGiveItBack) {
  ASSERT_EQ(Run("CREATE TABLE t (n INTEGER, d DATE)"), SQLCODE_OK);
  // Each pair is the text inserted and the text fetched: month and day are padded, the year 99 is
  // read as 1999 and blanks around the date are ignored.
  const std::pair<const char*, const char*> taken[] = {{"'12/31/1999'", "12/31/1999"},
                                                       {"'1/5/2000'", "01/05/2000"},
                                                       {"' 12/31/99 '", "12/31/1999"},
                                                       {"'01/01/0001'", "01/01/0001"},
                                                       {"'12/31/9999'", "12/31/9999"}};
  for (const auto& [date, shown] : taken) {
    ASSERT_EQ(Run(std::string("INSERT INTO t VALUES (1, ") + date + ")"), SQLCODE_OK) << date;
    EXPECT_EQ(Texts("SELECT d FROM t"), Lines{shown}) << date;
    // Texts returns all rows, so the next date needs an empty table.
    ASSERT_EQ(Run("DELETE FROM t"), SQLCODE_OK);
  }
  for (const char* wrong :
       {"'1999-12-31'", "'1999-12-31 12:00:00.'", "'12-31-1999'", "'13/01/2000'", "'02/30/2000'",
        "'12/31/999'", "'12/31'", "'12/31/0000'"}) {
    EXPECT_EQ(Run(std::string("INSERT INTO t VALUES (1, ") + wrong + ")"), -1006) << wrong;
  }
  ASSERT_EQ(Run("INSERT INTO t VALUES (1, '12/31/99'), (2, '01/01/1900'), (3, '12/31/1899')"),
            SQLCODE_OK);
  EXPECT_EQ(Texts("SELECT n FROM t WHERE d = '12/31/1999'"), Lines{"1"});
  // A DATE counts days from 1899-12-31.
  EXPECT_EQ(Column<int32_t>("SELECT d FROM t ORDER BY n", CDATETYPE),
            (std::vector<int32_t>{36524, 1, 0}));
  // The least and greatest of dates are dates.
  for (const char* extreme : {"MIN(d)", "MAX(d)"}) {
    const EsqlDescriptor* described = nullptr;
    ASSERT_EQ(Prepare(std::string("SELECT ") + extreme + " FROM t"), SQLCODE_OK);
    WIQDSCRIBE("s", &described);
    EXPECT_EQ(described->sqlvar[0].sqltype, SQLDATE) << extreme;
  }
  EXPECT_EQ(Column<int32_t>("SELECT MAX(d) FROM t", CDATETYPE), std::vector<int32_t>{36524});
}

TEST(EsqlDates, CountFromTheLastDayOf1899) {
  // 36524 is 100 years of 365 days and the 24 leap days from 1904 to 1996, as 1900 had none. Days
  // before day 0 are negative.
  const std::pair<int32_t, const char*> cases[] = {
      {0, "18991231 Sun"}, {1, "19000101 Mon"}, {36524, "19991231 Fri"}, {-1, "18991230 Sat"}};
  for (const auto& [day, expected] : cases) {
    std::array<char, 40> text = {};
    EXPECT_EQ(WRFMTDATE(day, "yyyymmdd ddd", text.data()), 0) << day;
    EXPECT_EQ(std::string(text.data()), expected);
  }
}

TEST_F(EsqlLibrary, RefusesWhatTheServerRefuses) {
  ASSERT_EQ(Run("CREATE TABLE s (a SERIAL, b INTEGER)"), SQLCODE_OK);
  // A table has one SERIAL at most, whether the second comes with the definition or is added
  // later.
  EXPECT_EQ(Run("CREATE TABLE t (a SERIAL, b SERIAL)"), -362);
  EXPECT_EQ(Run("ALTER TABLE s ADD (c SERIAL)"), -362);
  EXPECT_EQ(Run("INSERT INTO s (b) VALUES (7)"), SQLCODE_OK);
  EXPECT_EQ(Texts("SELECT a FROM s"), Lines{"1"});

  EXPECT_EQ(Run("UPDATE s SET b = 7 % 3"), -201);
  // A remainder takes the sign of the dividend: MOD(-7, 3) is -1 and cancels the 1 from 7.9. A
  // remainder of 2 would make the sum 3.
  ASSERT_EQ(Run("UPDATE s SET b = MOD(7.9, 3) + MOD(-7, 3)"), SQLCODE_OK);
  EXPECT_EQ(Texts("SELECT b FROM s"), Lines{"0"});
  EXPECT_EQ(Run("UPDATE s SET b = MOD(7, 0)"), -1015);

  EXPECT_EQ(Prepare("SELECT a FROM s ORDER BY a FOR UPDATE"), -201);
  EXPECT_EQ(Prepare("SELECT a FROM s FOR UPDATE"), SQLCODE_OK);

  // Only SE starts a log.
  EXPECT_EQ(Prepare("START DATABASE plain WITH LOG IN \"/tmp/log\""), -201);
}

TEST(EsqlStandardEngine, LacksVaryingTextsAndBlobsAndStartsOnlyAClosedDatabaseWithALog) {
  // With no fixture, the test must end the session itself, by WESQLEXIT, before this server goes
  // out of scope.
  InformixServer server("SE");
  WIQDATABASE("plain");
  for (const char* type : {"VARCHAR(10)", "BYTE", "TEXT"}) {
    WIQEXIMM((std::string("CREATE TABLE t (a ") + type + ")").c_str());
    EXPECT_EQ(LastCode(), -201) << type;
  }
  WIQEXIMM("CREATE TABLE t (a CHAR(10), b DATETIME YEAR TO DAY, c MONEY)");
  EXPECT_EQ(LastCode(), SQLCODE_OK);
  WIQEXIMM("INSERT INTO t (a) VALUES ('b')");
  WIQPREPARE("s", "SELECT a || 'x' FROM t");
  const EsqlDescriptor* described = nullptr;
  WIQDSCRIBE("s", &described);
  ASSERT_EQ(LastCode(), SQLCODE_OK);
  // Where there is no VARCHAR, joined texts are described as CHAR.
  EXPECT_EQ(described->sqlvar[0].sqltype, SQLCHAR);

  // The session still has plain open, which is why the first is refused. The third names no log
  // file, so it is a syntax error.
  const std::pair<const char*, int32_t> starts[] = {
      {"START DATABASE plain WITH LOG IN \"/tmp/log\"", -1016},
      {"START DATABASE logged WITH LOG IN \"\" MODE ANSI", -1017},
      {"START DATABASE logged WITH LOG", -201},
      {"START DATABASE logged WITH LOG IN \"/tmp/log\" MODE ANSI", SQLCODE_OK},
  };
  for (const auto& [text, code] : starts) {
    WIQSTMNT(text);
    EXPECT_EQ(LastCode(), code) << text;
  }
  WIQDATABASE("logged");
  EsqlOutcome outcome;
  WCOPYSQLCASTRUCT(&outcome);
  // The database was just started in ANSI mode, and opening it reports that here.
  EXPECT_EQ(outcome.sqlwarn2, 'W');
  WESQLEXIT();
}

TEST_F(EsqlLibrary, TakesWhatTheServerTakes) {
  ASSERT_EQ(Run("CREATE TABLE t (n INTEGER, s SMALLINT, c CHAR(5), v VARCHAR(3))"), SQLCODE_OK);
  // Integers drop the fraction where decimals would round: 1.7 becomes 1 and -2.9 becomes -2.
  // Texts are cut to the size of their column.
  ASSERT_EQ(Run("INSERT INTO t VALUES (1.7, -2.9, 'abcdefg', 'wxyz')"), SQLCODE_OK);
  EXPECT_EQ(Texts("SELECT n || ' ' || s || ' ' || c || ' ' || v FROM t"), Lines{"1 -2 abcde wxy"});
  ASSERT_EQ(Run("INSERT INTO t (n, c) VALUES (2, 'a*b?c'), (3, 'Abc'), (4, 'x[y'), (5, '')"),
            SQLCODE_OK);
  EXPECT_EQ(Texts("SELECT n FROM t WHERE c = ''"), Lines{"5"});
  // '?bc' finds "Abc" in a CHAR(5), so the padding takes no part in the match. '*!**' asks for a
  // literal * anywhere, and '[[]' is a set that holds only '['.
  const std::pair<const char*, Lines> patterns[] = {
      {"c MATCHES 'a*'", {"1", "2"}},      {"c MATCHES '?bc'", {"3"}},
      {"c MATCHES '[A-Z]*'", {"3"}},       {"c MATCHES '[^a]*'", {"3", "4"}},
      {"c MATCHES 'a\\*b\\?c'", {"2"}},    {"c MATCHES '*!**' ESCAPE '!'", {"2"}},
      {"c NOT MATCHES '*c*'", {"4", "5"}}, {"c MATCHES 'x[[]y'", {"4"}},
  };
  for (const auto& [condition, ids] : patterns) {
    EXPECT_EQ(Texts(std::string("SELECT n FROM t WHERE ") + condition + " ORDER BY n"), ids)
        << condition;
  }

  for (const char* text :
       {"SET LOCK MODE TO WAIT", "SET LOCK MODE TO WAIT 10", "SET LOCK MODE TO NOT WAIT",
        "LOCK TABLE t IN EXCLUSIVE MODE", "LOCK TABLE t IN SHARE MODE", "UNLOCK TABLE t"}) {
    EXPECT_EQ(Run(text), SQLCODE_OK) << text;
  }
  EXPECT_EQ(Run("LOCK TABLE absent IN EXCLUSIVE MODE"), -1002);
  EXPECT_EQ(Prepare("LOCK TABLE t IN EXCLUSIVE"), -201);

  // A new database becomes the current one.
  EXPECT_EQ(Run("CREATE DATABASE Plain"), -330);
  ASSERT_EQ(Run("CREATE DATABASE Strict WITH LOG MODE ANSI"), SQLCODE_OK);
  std::array<char*, 8> names = {};
  std::array<char, 200> area = {};
  int16_t count = 0;
  ASSERT_EQ(WSQGETDBS(&count, names.data(), names.size(), area.data(), area.size()), SQLCODE_OK);
  // Stops the test before a name that was not filled in is read through a null pointer.
  ASSERT_EQ(count, 3);
  EXPECT_EQ(std::string(names[2]), "strict");
  // The table t was left in the other database, so -1002 shows that the current one has changed.
  EXPECT_EQ(Run("INSERT INTO t VALUES (1, 1, 'a', 'b')"), -1002);
  // An ANSI database refuses a text that is too long.
  ASSERT_EQ(Run("CREATE TABLE t (c CHAR(5))"), SQLCODE_OK);
  EXPECT_EQ(Run("INSERT INTO t VALUES ('abcdefg')"), -1006);
  EXPECT_EQ(Run("INSERT INTO t VALUES ('abcde  ')"), SQLCODE_OK);
  // There a DECIMAL without a scale has none, rather than a floating point.
  ASSERT_EQ(Run("CREATE TABLE d (f DECIMAL(4), g DECIMAL)"), SQLCODE_OK);
  ASSERT_EQ(Run("INSERT INTO d VALUES (12.5, 2.5)"), SQLCODE_OK);
  // With a scale of 0, 12.5 is stored as 13 and 2.5 as 3.
  EXPECT_EQ(Texts("SELECT f || ' ' || g FROM d"), Lines{"13 3"});
  EXPECT_EQ(Run("INSERT INTO d (f) VALUES (99999)"), -1006);
  WIQDATABASE("strict");
  EsqlOutcome outcome;
  WCOPYSQLCASTRUCT(&outcome);
  EXPECT_EQ(std::pair(outcome.sqlwarn1, outcome.sqlwarn2), std::pair('W', 'W'));
}

TEST(EsqlDates, AreFormattedByTheirPattern) {
  // Five days after 36524, the last day of 1999.
  constexpr int32_t kFifthOfJanuary2000 = 36529;  // A Wednesday.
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
  // A run of letters must have a length that the formatter knows; three y, four m and a single d
  // or m are refused.
  for (const char* wrong : {"yyy", "mmmm", "d/m/y"}) {
    std::array<char, 40> text = {};
    EXPECT_EQ(WRFMTDATE(kFifthOfJanuary2000, wrong, text.data()), -1212) << wrong;
  }
}

}  // namespace
}  // namespace qx::test
