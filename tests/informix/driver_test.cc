/*
 * Runs the IFXDRV driver through the host's side of its interface against a scratch directory of
 * databases. A Subject picks the engine and the memory mode and makes the source whose server owns
 * that directory; the inherited suite supplies the connection, the items table and the helpers
 * that turn rows into text. Tests change data through db(), compare what comes back, and after a
 * refusal read the code of the last error before another call can replace it. Some tests close and
 * reopen databases, which works because the directory lives as long as the source. The final test
 * needs no connection and makes allocations fail while the driver opens.
 */
#include <gmock/gmock.h>

#include <cstring>
#include <list>

#include "platform/module.h"
#include "standins/host/catalog.h"
#include "standins/host/request.h"
#include "tests/drivers/opening.h"
#include "tests/drivers/suite.h"
#include "tests/informix/server.h"

namespace qx::test {
namespace {

using host::Value;

struct InformixSource : Source {
  // The suite's login names the database in capitals, while the tests reopen it as "logged"; both
  // reach the same one. Unless a test opens another, db() therefore works on the database that has
  // a log.
  explicit InformixSource(const char* engine) : server(engine) { database_login.name = "LOGGED"; }
  // Owned here so that the databases outlast a single connection: a test can close everything,
  // open again from the same source and find its rows.
  InformixServer server;
};

// Builds one test parameter. The lambda copies the engine pointer, not its characters, and runs
// later when a test wants its source, so the argument has to be a string literal or live as long.
Subject On(const char* engine, host::MemoryMode mode) {
  // Engine and mode together make the name unique, as in "SEFixed" and "SEHandles"; googletest
  // refuses two parameters of one instantiation with the same name.
  return {.name = engine + std::string(mode == host::MemoryMode::kFixed ? "Fixed" : "Handles"),
          .module = "IFXDRV",
          .memory_mode = mode,
          .make_source = [engine] { return std::make_unique<InformixSource>(engine); },
          .broken_promises = {FETCH_PREV, FETCH_FIRST, FETCH_LAST, FETCH_RELATIVE, FETCH_ABSOLUTE,
                              RETURNS_NRECS},
          .existing_table = RC_DATABASE_ERROR};
}

// Global because the driver calls back through a plain function pointer that carries no context.
// Each call overwrites the text, so it holds the last statement traced.
std::string traced;
void Trace(const char* prefix, const char* statement) { traced = std::string(prefix) + statement; }

class InformixDriver : public DriverSuite {
 protected:
  // Expects instead of asserting, so a refused command is reported with its text and the test goes
  // on.
  void Command(const char* text) { EXPECT_TRUE(Ok(db().ExecuteCommand(text))) << text; }
  // Reads the record of the last error, so it belongs directly after the call that failed.
  int32_t Status() { return db().last_error().record.driver_code; }
};

// Adds nothing to its base. Googletest instantiates parameters per fixture class, so a class of
// its own is what confines these tests to the SE subjects.
class InformixSe : public InformixDriver {};

// For the types that only OnLine has: VARCHAR, BYTE and TEXT.
class InformixOnLine : public InformixDriver {};

TEST_P(InformixSe, CreatesDescribesAndReadsATable) {
  const auto module = platform::Module::Load("IFXDRV");
  const auto spy = module->Function<int16_t(decltype(&Trace))>("SPY_LOG_PRINT_ADDR");
  // Tracing is on for the CREATE TABLE alone. Left on, the INSERT and the queries below would
  // replace the text that is compared further down.
  spy(Trace);
  ASSERT_TRUE(Ok(db().CreateTable(
      "t", {{"id", LONG_INTEGER, 0, 0, true}, {"amt", PACKED_DECIMAL, 12, 3}, {"d", BPDATE}})));
  spy(nullptr);
  Command("INSERT INTO t VALUES (1, NULL, '12/31/1999'), (2, -0.5, '01/01/2000')");
  // Dates count in days, with 36526 for 01/01/2000. The strict comparison therefore leaves out the
  // second row and keeps 12/31/1999, which is 36525.
  EXPECT_EQ(Select({.from = {"t"}, .where = host::Apply(OP_LT, "d", Value::Date(36526))}),
            Lines{"1|null|36525"});
  // The greatest of dates is a date.
  host::Statement greatest(db());
  // Goes through a prepared statement because the text is free SQL, and the result column has no
  // table column to take its type from. Had the type been lost, the row would not read as a day
  // number.
  ASSERT_TRUE(Ok(greatest.Prepare("SELECT MAX(d) FROM t")));
  host::Query latest(db());
  ASSERT_TRUE(Ok(latest.Open(greatest)) && Ok(latest.Fetch()));
  EXPECT_EQ(Line(latest.row()), "36526");
  ASSERT_TRUE(Ok(latest.Close()));
  EXPECT_EQ(traced, "<SQL> CREATE TABLE t(id INTEGER NOT NULL , amt DECIMAL(12, 3), d DATE)");

  host::Catalog catalog(db());
  Value flags;
  // The table was created as "t" with a column "id"; finding both in capitals shows that the
  // lookup disregards case.
  ASSERT_TRUE(Ok(catalog.Open()) && Ok(catalog.FindTable("T")) && Ok(catalog.FindColumn("ID")));
  ASSERT_TRUE(Ok(catalog.Get(ATTRIBUTE_COLUMN_NULLABLE, flags)));
  EXPECT_EQ(flags, Value::UShort(128));
  std::vector<host::ColumnInfo> columns;
  ASSERT_TRUE(Ok(host::ListColumns(db(), "t", columns)));
  EXPECT_EQ(std::pair(int{columns[1].width}, int{columns[1].scale}), std::pair(12, 3));
  CreateItems();
  ASSERT_TRUE(Ok(host::ListColumns(db(), "items", columns)));
  // The vector last held the columns of t, whose second is a decimal, so this holds only if the
  // new list replaced the old one.
  EXPECT_EQ(columns[1].type, FIXED_LMBCS);
  // SE has no blobs.
  EXPECT_EQ(db().CreateTable("b", {{"b", FIXED_BYTES, 10}}), RC_DATABASE_ERROR);
  EXPECT_EQ(Status(), -201);
}

// The server rounds a decimal to its scale, drops an integer's fraction and cuts a text to its
// column when it stores them, and reads a date in its own form.
TEST_P(InformixSe, ValuesAreKeptAsTheirColumnsKeepThem) {
  ASSERT_TRUE(Ok(db().CreateTable(
      "k",
      {{"n", LONG_INTEGER}, {"x", PACKED_DECIMAL, 8, 2}, {"c", FIXED_LMBCS, 5}, {"d", BPDATE}})));
  // 1.7 is stored as 1 and "abcdefg" as "abcde". The double nearest to 1.005 lies slightly below
  // it, yet the row is found at 1.01, so the rounding has to work on the decimal digits and not on
  // the binary value.
  ASSERT_TRUE(Ok(db().Insert(
      "k",
      {{"n", Value::Double(1.7)}, {"x", Value::Double(1.005)}, {"c", Value::Text("abcdefg")}})));
  // The year has two digits; the row read back as 36525 shows that 99 was taken as 1999.
  Command("INSERT INTO k VALUES (2, 2, 'b', '12/31/99')");
  EXPECT_EQ(
      Select(
          {.from = {"k"}, .columns = {"n", "c"}, .where = host::Equal("x", Value::Double(1.01))}),
      Lines{"1|abcde"});
  EXPECT_EQ(Select({.from = {"k"}, .columns = {"d"}, .where = host::Equal("n", Value::Long(2))}),
            Lines{"36525"});
  // 36525.5 is noon of a day, and a date column has no place for the half. The insert is refused,
  // not cut to the day.
  EXPECT_EQ(db().Insert("k", {{"d", Value::DateTime(36525.5)}}), RC_DATABASE_ERROR);
}

// The server has MOD and no sign for it.
TEST_P(InformixSe, ModuloIsTheServersFunction) {
  CreateItems();
  EXPECT_EQ(Ids(host::Equal(host::Apply(OP_MOD, "id", Value::Short(2)), Value::Short(1))), "135");
  // The remainder takes the sign of the dividend: a negative quantity gives -3 here, where a
  // modulo that rounds down would give 1.
  EXPECT_EQ(Ids(host::Equal(host::Apply(OP_MOD, "qty", Value::Short(4)), Value::Short(-3))), "2");
}

// A log needs a file, so options that ask for neither a log nor ANSI start no log, and a log or
// ANSI without a file fails as the server refuses it.
TEST_P(InformixSe, OptionsWithoutALogFileLeaveTheDatabaseAsItIs) {
  ASSERT_TRUE(Ok(db().Close()));
  ASSERT_TRUE(Ok(db().Open({.name = "plain", .options = "no options"})));
  // The open succeeded, but without a log there are no transactions, so beginning one is what
  // shows that the option text started none.
  EXPECT_EQ(db().ExecuteCommand("BEGIN WORK"), RC_DATABASE_ERROR);
  EXPECT_EQ(Status(), -256);
  ASSERT_TRUE(Ok(db().Close()));
  // A refused open leaves the database closed, so the next attempt follows without a Close. The
  // plain open after the loop shows that none of the attempts spoiled the database.
  for (const char* options : {"!ANSI", "!LOG\"\"", "!LOG\"\"!ANSI"}) {
    EXPECT_EQ(db().Open({.name = "plain", .options = options}), RC_DATABASE_ERROR) << options;
    EXPECT_EQ(Status(), -1017) << options;
  }
  ASSERT_TRUE(Ok(db().Open({.name = "plain"})));
}

TEST_P(InformixOnLine, DeliversExtendedTypesInTheFormsOfTheirColumns) {
  Command(
      "CREATE TABLE x (n SERIAL, m MONEY(8), at DATETIME YEAR TO MINUTE, "
      "span INTERVAL DAY(3) TO FRACTION(2), t TEXT, b BYTE)");
  // Zero in a SERIAL column asks for the next number, hence the 1 in the row. The interval is
  // written loosely, with a leading blank and single digits, and comes back filled out as "-105
  // 00:02:30.50".
  Command(
      "INSERT INTO x VALUES (0, 2.75, '1999-12-31 23:59', ' -105 0:2:30.5', "
      "CAST('memo' AS BLOB), zeroblob(40000))");
  host::Query query(db());
  // Types are given for the first two of six columns. The money arrives as text by request, and
  // the remaining four are left to the driver.
  ASSERT_TRUE(Ok(query.Prepare({.from = {"x"}})) && Ok(query.Describe({DOUBLE, VARYING_LMBCS})));
  ASSERT_TRUE(Ok(query.OpenCursor()) && Ok(query.Fetch()));
  // The 40000 bytes are too much for this delivery: that one column carries a status in place of
  // data, while the fetch itself succeeds and the other five columns are good.
  EXPECT_EQ(Line(query.row()), "1|2.75|1999-12-31 23:59|-105 00:02:30.50|memo|status -3");

  EXPECT_EQ(db().Insert("x", {{"b", Value::Text("literal")}}), RC_DATABASE_ERROR);
  EXPECT_EQ(Status(), 9);
  // The column runs from days to two places of a second. These lack the day, have the form of
  // another interval, give an hour beyond 23, or have three places.
  for (const char* wrong : {"99:99:99", "1-2-3", "1 24:00:00", "1 02:03:04.567"}) {
    EXPECT_EQ(db().Insert("x", {{"span", Value::Text(wrong)}}), RC_DATABASE_ERROR) << wrong;
  }
  // One part too many for a column that ends at minutes, a 29 February in a year that is not a
  // leap year, and a date without its time.
  for (const char* wrong : {"1999-12-31 23:59:00", "1999-02-29 10:00", "1999-12-31"}) {
    EXPECT_EQ(db().Insert("x", {{"at", Value::Text(wrong)}}), RC_DATABASE_ERROR) << wrong;
  }
}

TEST_P(InformixOnLine, FixedTextsLoseOnlyTheirTrailingBlanks) {
  Command("CREATE TABLE c (id INTEGER, code CHAR(10), note VARCHAR(10))");
  Command(
      "INSERT INTO c VALUES (1, 'abc', 'abc  '), (2, ' a b ', ' '), (3, '', ''), (4, NULL, "
      "'R\x82n')");
  // Leading and inner blanks survive, as in " a b". A text of nothing but blanks comes back empty,
  // which stays distinct from null, and the byte 0x82 passes unchanged.
  EXPECT_EQ(Select({.from = {"c"}}), (Lines{"1|abc|abc", "2| a b|", "3||", "4|null|R\x82n"}));
}

// More digits than a double holds, and as many as a constant can have.
TEST_P(InformixSe, LongDecimalsComeBackExactly) {
  Command("CREATE TABLE big (n INTEGER, x DECIMAL(17, 2))");
  // Nine packed bytes hold seventeen digits and a closing half byte for the sign, exactly the
  // precision of DECIMAL(17, 2). One value is positive and one negative, so the sign has to
  // survive as well.
  const Value values[] = {Value::Packed("\x12\x34\x56\x78\x90\x12\x34\x56\x7C", 2),
                          Value::Packed("\x09\x87\x65\x43\x21\x09\x87\x65\x4D", 2)};
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(Ok(db().Insert("big", {{"n", Value::Double(i)}, {"x", values[i]}})));
  }
  host::Query query(db());
  // The column is requested as packed decimal because delivery as a double is exact for no more
  // than about fifteen digits.
  ASSERT_TRUE(Ok(query.Prepare({.from = {"big"}, .columns = {"x"}})) &&
              Ok(query.Describe({PACKED_DECIMAL})) && Ok(query.OpenCursor()));
  // The query names no order, so the loop counts on rows coming back in the order of their
  // insertion.
  for (const Value& value : values) {
    ASSERT_TRUE(Ok(query.Fetch()));
    EXPECT_EQ(query.row()[0], value);
  }
  // Here the value travels the other way, as a constant in a condition. Any digit lost on that
  // path would leave the result empty.
  EXPECT_EQ(Select({.from = {"big"}, .columns = {"n"}, .where = host::Equal("x", values[1])}),
            Lines{"1"});
}

TEST_P(InformixSe, AMalformedStatementIsRefusedWhenPrepared) {
  CreateItems();
  host::Statement statement(db());
  // The refusal comes from Prepare, before anything is opened, and the same statement object can
  // be prepared again with correct text.
  EXPECT_EQ(statement.Prepare("SELEC id FROM items"), RC_DATABASE_ERROR);
  EXPECT_EQ(Status(), -201);
  EXPECT_TRUE(Ok(statement.Prepare("SELECT id FROM items")));
  // The server orders no update cursor.
  host::Query query(db());
  // Each clause is fine by itself; it is order_by together with for_update that makes the open
  // fail.
  EXPECT_EQ(query.Open({.from = {"items"},
                        .columns = {"id"},
                        .order_by = {{"id", true}},
                        .for_update = {"qty"}}),
            RC_DATABASE_ERROR);
  EXPECT_EQ(Status(), -201);
}

TEST_P(InformixSe, TheCatalogEndsOnceAndItsTextsHaveTwiceTheirLength) {
  host::Catalog catalog(db());
  // The database is still empty, so the first request already reaches the end. Asking again after
  // the end is an error of sequence, not a second end of data.
  ASSERT_TRUE(Ok(catalog.Open()));
  EXPECT_EQ(catalog.NextTable(), RC_END_OF_DATA);
  EXPECT_EQ(catalog.NextTable(), RC_SEQUENCE);
  ASSERT_TRUE(Ok(catalog.Close()));

  CreateItems();
  ASSERT_TRUE(Ok(catalog.Open()) && Ok(catalog.FindTable("items")));
  ValueRecord name = {};
  // Calls the entry directly to see the raw buffer. For "items" the length is 5 and the size 11,
  // twice the length and one more, so a host must not take the size for the length.
  ASSERT_TRUE(Ok(db().Call(&DatabaseOpTable::GET_CATALOG_ATTRIBUTE, catalog.ref(),
                           int16_t{ATTRIBUTE_TABLE_NAME}, &name)));
  EXPECT_EQ(std::pair(int{name.value.buffer.length}, int{name.value.buffer.size}),
            std::pair(5, 11));
}

TEST_P(InformixSe, AMoneyColumnOfNoScaleGetsTwoInTheHostsDefinition) {
  CreateItems();
  host::Request request(db().memory());
  ColumnDefinition added = request.Definition({"price", EXTENDED3, 8, 0});
  // The definition is passed by address because the driver writes to it: a scale of 0 goes in and
  // 2 comes out. The request has to outlive the call, since it supplies the table's name. The
  // catalog must then agree with the record, width 8 and scale 2.
  ASSERT_TRUE(Ok(db().Call(&DatabaseOpTable::ALTER_TABLE, request.Ref("items"), nullptr,
                           int16_t{ALTER_ADD}, &added)));
  EXPECT_EQ(added.scale, 2);
  std::vector<host::ColumnInfo> columns;
  ASSERT_TRUE(Ok(host::ListColumns(db(), "items", columns)));
  EXPECT_EQ(std::pair(int{columns.back().width}, int{columns.back().scale}), std::pair(8, 2));
}

// The server takes a view's columns by name; their types are those of the query.
TEST_P(InformixSe, AViewIsCreatedWithTheNamesOfItsColumns) {
  CreateItems();
  ASSERT_TRUE(Ok(db().CreateView("cheap", {{"n", DOUBLE}, {"q", SHORT_INTEGER}},
                                 {.from = {"items"},
                                  .columns = {"id", "qty"},
                                  .where = host::Apply(OP_LT, "qty", Value::Short(8))})));
  // Row 1 has quantity 10 and fails the condition. Row 3 has none, and a comparison with null is
  // unknown, so it is missing as well.
  EXPECT_EQ(Select({.from = {"cheap"}, .columns = {"n"}}), (Lines{"2", "4", "5"}));
}

// The library refuses to end a transaction that is not open, or to begin a second one.
TEST_P(InformixSe, ALoggedDatabaseIsAlwaysInATransaction) {
  for (const char* name : {"logged", "plain"}) {
    ASSERT_TRUE(Ok(db().Close()) && Ok(db().Open({.name = name}))) << name;
    // Each end comes twice in a row and with no change in between, so the second finds nothing to
    // end and must still succeed. The same holds for the database without a log.
    for (int16_t (host::Database::*end)() :
         {&host::Database::Commit, &host::Database::Commit, &host::Database::Rollback,
          &host::Database::Rollback}) {
      EXPECT_EQ((db().*end)(), RC_OK) << name;
    }
    EXPECT_EQ(db().ExecuteCommand("BEGIN WORK"), RC_DATABASE_ERROR) << name;
  }
  ASSERT_TRUE(Ok(db().Close()) && Ok(db().Open({.name = "logged"})));
  CreateItems();
  // The rollback takes back row 6 alone. The five rows of CreateItems stay, so they were not part
  // of the transaction it ended, and row 7 is kept by its commit.
  ASSERT_TRUE(Ok(db().Insert("items", {{"id", Value::Double(6)}})) && Ok(db().Rollback()));
  ASSERT_TRUE(Ok(db().Insert("items", {{"id", Value::Double(7)}})) && Ok(db().Commit()));
  EXPECT_EQ(Ids(), "123457");
}

// The host's own COMMIT WORK leaves nothing to commit when a connection closes, whether or not
// another stays open on the database.
TEST_P(InformixSe, ATransactionThatTheHostEndedLeavesTheDatabaseFreeToClose) {
  CreateItems();
  Connection other(GetParam());
  // Both connections use one source and so the same database files.
  ASSERT_TRUE(Ok(other.Open(*source_)));
  ASSERT_TRUE(Ok(db().Insert("items", {{"id", Value::Double(6)}})));
  // Sent as a command, this ends the transaction without passing through Commit(), so the driver
  // cannot rely on its own calls to know whether one is open.
  Command("COMMIT WORK");
  // Closes while the other connection still has the database open; further down the other closes
  // as the last one. The two cases are checked in this order.
  EXPECT_TRUE(Ok(db().Close()));
  ASSERT_TRUE(Ok(other.db.Insert("items", {{"id", Value::Double(7)}})));
  ASSERT_TRUE(Ok(other.db.ExecuteCommand("COMMIT WORK")));
  EXPECT_TRUE(Ok(other.Close()));
  EXPECT_TRUE(Ok(connection_->driver.Close()));

  // Opening afresh shows what was really stored: rows 6 and 7 from both connections.
  ASSERT_TRUE(Ok(connection_->Open(*source_)));
  EXPECT_EQ(Ids(), "1234567");
}

TEST_P(InformixSe, CursorsKeepTheirRowsAndTheEleventhIsRefused) {
  CreateItems();
  // A list keeps its elements in place while others come and go, so opening or dropping one query
  // does not move another that has an open cursor.
  std::list<host::Query> queries;
  const auto open = [&](double id) {
    return queries.emplace_back(db()).Open(
        {.from = {"items"}, .columns = {"id"}, .where = host::Equal("id", Value::Double(id))});
  };
  ASSERT_TRUE(Ok(open(1)) && Ok(open(2)));
  // Frees the first cursor while the second stays open. The third may then take its place without
  // disturbing the second, which the fetched ids "23" prove; a failed fetch would show as "?".
  queries.pop_front();
  ASSERT_TRUE(Ok(open(3)));
  std::string ids;
  for (host::Query& query : queries) ids += query.Fetch() == RC_OK ? Line(query.row()) : "?";
  EXPECT_EQ(ids, "23");
  while (queries.size() < 10) ASSERT_TRUE(Ok(open(1)));
  // Ten cursors are open by now. The refused query joins the list too, but without a cursor.
  EXPECT_EQ(open(1), RC_DATABASE_ERROR);
  EXPECT_EQ(Status(), 4);
}

// A fetch delivers in the types that the descriptors have now, into the query that it names now,
// whatever earlier fetches delivered into.
TEST_P(InformixOnLine, EachRowTakesTheTypesAndTheQueryOfItsFetch) {
  Command("CREATE TABLE n (i INTEGER, s SMALLINT, d DATE, t VARCHAR(8), f FLOAT)");
  Command(
      "INSERT INTO n VALUES (1, 2, '12/31/1999', 'a', 0.5), (3, 4, '01/01/2000', 'bc', 1.5), "
      "(5, 6, '01/01/1801', 'def', 2.5)");
  host::Query query(db());
  // No types are requested for the first row, so each column arrives in its own: integer as long,
  // smallint as short, and so on.
  ASSERT_TRUE(Ok(query.Open({.from = {"n"}})) && Ok(query.Fetch()));
  EXPECT_EQ(query.row(), (host::Row{Value::Long(1), Value::Short(2), Value::Date(36525),
                                    Value::Text("a"), Value::Double(0.5)}));
  // Changes the types between two fetches of one open cursor. Conversions worked out for the first
  // row must not be reused for the second.
  ASSERT_TRUE(Ok(query.SetTypes({DOUBLE, LONG_INTEGER, BPDATETIME, FIXED_LMBCS, FLOAT})));
  ASSERT_TRUE(Ok(query.Fetch()));
  EXPECT_EQ(query.row(), (host::Row{Value::Double(3), Value::Long(4), Value::DateTime(36526),
                                    Value::Text("bc", FIXED_LMBCS), Value::Float(1.5)}));
  ASSERT_TRUE(Ok(query.Fetch()));
  // Day 0 is 30 December 1899, so a date in 1801 is negative. A conversion through an unsigned
  // number would fail here.
  EXPECT_EQ(query.row()[2], Value::DateTime(-36157));

  ASSERT_TRUE(Ok(query.Close()));
  // The same object now names two columns in another order. Delivering by the earlier layout would
  // put the number where the text belongs.
  ASSERT_TRUE(Ok(query.Open({.from = {"n"}, .columns = {"t", "i"}})) && Ok(query.Fetch()));
  EXPECT_EQ(query.row(), (host::Row{Value::Text("a"), Value::Long(1)}));
}

TEST_P(InformixSe, AStartedLogIsCommittedAtClose) {
  ASSERT_TRUE(Ok(db().Close()));
  // The name of the log has to be quoted. This refusal shows as 93 both in the driver's code and
  // in the record's return code.
  EXPECT_EQ(db().Open({.name = "plain", .options = "!LOG unquoted"}), RC_DATABASE_ERROR);
  EXPECT_EQ(Status(), 93);
  EXPECT_EQ(db().last_error().record.return_code, 93);
  ASSERT_TRUE(Ok(db().Open({.name = "plain", .options = "!LOG\"journal\""})));
  CreateItems();
  // Deleting all rows and rolling back proves that the log works: without one there would be
  // nothing to restore them from.
  Command("DELETE FROM items");
  ASSERT_TRUE(Ok(db().Rollback()));
  // Nobody commits this row. It is there after reopening, so Close must have committed it.
  Command("INSERT INTO items (id) VALUES (6)");
  ASSERT_TRUE(Ok(db().Close()) && Ok(db().Open({.name = "plain"})));
  EXPECT_EQ(Ids(), "123456");
}

TEST_P(InformixSe, OnlyTheCurrentDatabaseIsReachedUntilItCloses) {
  CreateItems();
  host::Driver second(connection_->host, "IFXDRV");
  host::Database other(second);
  ASSERT_TRUE(Ok(second.Open()) && Ok(other.Open({.name = "plain"})));
  // The other database gets a table of the same name on purpose. An insert sent to the wrong
  // database would then succeed quietly instead of failing for want of a table.
  ASSERT_TRUE(Ok(other.CreateTable("items", ItemColumns())));
  EXPECT_EQ(db().Insert("items", {{"id", Value::Double(6)}}), RC_DATABASE_ERROR);
  std::vector<host::Row> rows;
  EXPECT_EQ(host::SelectAll(other, {.from = {"items"}}, rows), RC_OK);
  // The refused row did not end up in the other database either.
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(db().Commit(), RC_DATABASE_ERROR);
  EXPECT_EQ(Status(), 10);

  // Once the other closes, this database is current again, and its changes are kept.
  ASSERT_TRUE(Ok(other.Close()));
  ASSERT_TRUE(Ok(db().Insert("items", {{"id", Value::Double(6)}})));
  ASSERT_TRUE(Ok(db().Commit()));
  ASSERT_TRUE(Ok(db().Close()) && Ok(db().Open({.name = "logged"})));
  EXPECT_EQ(Ids(), "123456");
}

TEST_P(InformixSe, ConditionsWithAllAndAnyKeepTheirUnknowns) {
  CreateItems();
  // The ids above a bound: 3 gives 4 and 5, 0 gives all five, and 9 gives an empty set.
  const auto ids = [](double above) {
    return host::Nested({.from = {"items"},
                         .columns = {"id"},
                         .where = host::Apply(OP_GT, "id", Value::Double(above))});
  };
  const host::Expr quantities = host::Nested({.from = {"items"}, .columns = {"qty"}});
  // A null and 10: below 10 is unknown, not true.
  const host::Expr null_and_ten = host::Nested(
      {.from = {"items"},
       .columns = {"qty"},
       .where = host::Or(host::IsNull("qty"), host::Apply(OP_GT, "qty", Value::Short(7)))});
  // An operator without operands is the comparison that ALL or ANY applies to each value. Over the
  // empty set ALL is true even for the null quantity, hence "12345", and ANY is false. Null and 10
  // test the unknowns: id 1 is below 10, but its comparison with null is unknown, so ALL is
  // unknown, and so is its negation. Both the condition and its NOT therefore select nothing; a
  // driver that treated unknown as false would return all rows for the NOT.
  const std::pair<host::Expr, const char*> cases[] = {
      {host::Apply(OP_ALL, "qty", host::Apply(OP_GT), ids(3)), "145"},
      {host::Apply(OP_ANY, "qty", host::Apply(OP_LT), ids(0)), "2"},
      {host::Apply(OP_ALL, "qty", host::Apply(OP_LT), ids(9)), "12345"},
      {host::Apply(OP_ANY, "qty", host::Apply(OP_EQ), ids(9)), ""},
      {host::Apply(OP_ANY, "id", host::Apply(OP_LT), quantities), "12345"},
      {host::Apply(OP_ALL, "id", host::Apply(OP_GT), quantities), ""},
      {host::Not(host::Apply(OP_ALL, "id", host::Apply(OP_LT), quantities)), "12345"},
      {host::Apply(OP_ALL, "id", host::Apply(OP_LT), null_and_ten), ""},
      {host::Not(host::Apply(OP_ALL, "id", host::Apply(OP_LT), null_and_ten)), ""},
      {host::Not(host::Apply(OP_ANY, "id", host::Apply(OP_GT), null_and_ten)), ""},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(Ids(cases[i].first), cases[i].second) << "case " << i;
  }
}

TEST_P(InformixSe, OnlyTheFunctionSqlReplacesAQuery) {
  CreateItems();
  // Doubled quotes stand for one, so the title becomes SQL('x'). Compared as an ordinary value it
  // has to match the row and not be taken for the function.
  Command("UPDATE items SET title = 'SQL(''x'')' WHERE id = 3");
  EXPECT_EQ(Ids(host::Equal("title", Value::Text("SQL('x')"))), "3");
  // As a function with this name, the condition's text is run in place of the generated query; the
  // quote inside it has to stay doubled.
  EXPECT_EQ(Ids(host::Apply(OP_FUNCTION, Value::Text("SQL"),
                            Value::Text("SELECT id FROM items WHERE title = 'it''s'"))),
            "2");
}

TEST_P(InformixSe, DefinitionsKeepTheRowsAndRefusalsSayWhy) {
  CreateItems();
  // The order matters: d is added before it is renamed to day, and the synonym exists before the
  // update and the view use it. Making qty a float lets 10 / 4 be 2.5, which picks row 1. Its new
  // date, 29 February 2000, is a Tuesday, day 3 of a week that starts with Sunday, so the view
  // finds it by 3 - 1 = 2.
  for (const char* text :
       {"ALTER TABLE items ADD (d DATE)", "ALTER TABLE quarrix.items MODIFY (qty FLOAT)",
        "RENAME COLUMN items.d TO day", "ALTER TABLE items DROP (title)",
        "CREATE SYNONYM s FOR items", "UPDATE s a SET day = '02/29/2000' WHERE a.qty / 4 = 2.5",
        "CREATE VIEW v(n) AS SELECT id FROM s WHERE DATEPART(DW, day)-1 = 2 WITH CHECK "
        "OPTION"}) {
    Command(text);
  }
  EXPECT_EQ(Select({.from = {"v"}}), Lines{"1"});
  // DROP TABLE has to stay last, because the message checked after the loop is that of the last
  // refusal.
  for (const char* text :
       {"UPDATE s SET id = 1/0", "UPDATE s SET id = 'a'+'b'", "UPDATE s SET day = '02/30/2000'",
        "CREATE VIEW w(n FLOAT) AS SELECT id FROM s", "DROP TABLE absent"}) {
    EXPECT_EQ(db().ExecuteCommand(text), RC_DATABASE_ERROR) << text;
  }
  EXPECT_EQ(db().last_error().message, "There is no table absent.");
  // The blanks make the command longer than 2000 characters. It is turned away with a code of its
  // own, and row 1 is still there afterwards.
  EXPECT_EQ(db().ExecuteCommand("DELETE FROM s" + std::string(2000, ' ') + "WHERE id = 1"), 77);
  EXPECT_EQ(Ids(), "12345");
}

// GET_LAST_ERROR writes each field it reports, so a host may hand it the record of an earlier call.
TEST_P(InformixSe, TheLastErrorFillsEveryFieldOfAUsedRecord) {
  EXPECT_EQ(db().ExecuteCommand("DROP TABLE absent"), RC_DATABASE_ERROR);
  ErrorRecord used;
  // Fills the record with a pattern that is neither 0 nor -1, so a field the driver leaves
  // untouched shows up below. Columns is cleared again because the pattern would be a pointer to
  // nowhere.
  std::memset(&used, 0xA5, sizeof(used));
  used.columns = nullptr;
  used.column_index = 0;
  ASSERT_TRUE(Ok(connection_->driver.Call(&DriverOpTable::GET_LAST_ERROR, nullptr, &used)));
  // The failed DROP was a call on the database. Asked through the driver with a null first
  // argument, the record reports no error: zeros throughout, a position of -1 and RC_OK.
  EXPECT_EQ(used.time, 0);
  EXPECT_EQ(used.driver_code, 0);
  EXPECT_EQ(used.message_number, 0);
  EXPECT_EQ(used.message_high, 0);
  EXPECT_EQ(used.row_count, 0);
  EXPECT_EQ(used.position, -1);
  EXPECT_EQ(used.return_code, RC_OK);
}

constexpr auto kFixed = host::MemoryMode::kFixed;
constexpr auto kHandle = host::MemoryMode::kHandle;

// The shared suite runs for both engines in both memory modes; the two instantiations below add
// the tests peculiar to one engine. SubjectName gives each run its readable suffix.
INSTANTIATE_TEST_SUITE_P(Informix, DriverSuite,
                         testing::Values(On("OnLine", kFixed), On("OnLine", kHandle),
                                         On("SE", kFixed), On("SE", kHandle)),
                         SubjectName);
INSTANTIATE_TEST_SUITE_P(Informix, InformixSe, testing::Values(On("SE", kFixed), On("SE", kHandle)),
                         SubjectName);
INSTANTIATE_TEST_SUITE_P(Informix, InformixOnLine,
                         testing::Values(On("OnLine", kFixed), On("OnLine", kHandle)), SubjectName);

// 19 for the instance's own blocks, 4 for CHARSVC and the list of character sets, 97 for the
// message file. An open that succeeds lists every character set.
TEST(InformixOpen, AFailedAllocationGetsTheAnswerOfItsStep) {
  for (const host::MemoryMode mode : {kFixed, kHandle}) {
    // One code for each open attempted with a failing allocation, in the order of the steps, so a
    // position in the vector tells which step was hit.
    const std::vector<int> codes = OpenDriverUnderFailures("IFXDRV", mode);
    // Has to stop the test: the ranges below take the first five codes and leave off the last, and
    // a shorter vector would put their ends out of bounds or leave the middle empty.
    ASSERT_GT(codes.size(), 6u);
    EXPECT_THAT(std::vector(codes.begin(), codes.begin() + 5), testing::Each(RC_NO_MEMORY));
    // A code page that CHARSVC lists without its description for want of memory is still listed.
    EXPECT_THAT(std::vector(codes.begin() + 5, codes.end() - 1),
                testing::Each(testing::AnyOf(RC_BAD_ARGUMENT, RC_OK)));
    EXPECT_EQ(codes.back(), RC_MESSAGE_FILE);
  }
}

}  // namespace
}  // namespace qx::test
