// EEDMCTL with its template and the stand-in requester, through DBCORE.

#include <gmock/gmock.h>

#include <deque>

#include "standins/host/catalog.h"
#include "standins/host/request.h"
#include "tests/controllers/eedm/eedm_home.h"
#include "tests/drivers/suite.h"

namespace qx::test {
namespace {

using host::Value;
using testing::HasSubstr;

// What DBCORE makes of the controller's statuses.
constexpr int16_t kRcBadName = 11;
// A wrong password gives 17 from the driver's log-in and 18 from the database's.
constexpr int16_t kRcLogIn = 17;
constexpr int16_t kRcNodeLogIn = 18;
constexpr int16_t kRcInUse = 38;
constexpr int16_t kRcNullRefused = 67;
constexpr int16_t kRcServer = 92;
constexpr int16_t kRcCannotConvert = 99;
constexpr int16_t kRcDoesNotFit = 101;

// The home is built before the constructor's body runs, so EEDM_HOME is set by the time Catalog is
// called.
struct EedmSource : Source {
  EedmSource() {
    home.Catalog("STOCK", "Parts in store", 850);
    driver_login = EedmHome::DriverLogin();
    database_login = {.name = "STOCK"};
  }

  EedmHome home;
};

const Subject kEedm = {
    .name = "Eedm",
    .module = "DBCORE",
    .make_source = [] { return std::make_unique<EedmSource>(); },
    .unknown_database = kRcBadName,
    .unknown_table = kRcServer,
    .existing_table = kRcServer,
};

INSTANTIATE_TEST_SUITE_P(Dbcore, DriverSuite, testing::Values(kEedm, WithHandles(kEedm)),
                         SubjectName);

class Eedm : public DriverSuite {
 protected:
  // The cast holds because both subjects stem from kEedm, whose make_source builds an EedmSource.
  const EedmHome& home() const { return static_cast<EedmSource&>(*source_).home; }
  const std::string& message() { return db().last_error().message; }

  void Run(std::string_view sql) { ASSERT_TRUE(Ok(db().ExecuteCommand(sql))); }

  // The one value of a query, delivered as `type`; or the code that refuses it.
  std::string FetchAs(const char* column, uint8_t type, bool by_preference) {
    // By preference, the type is asked for in Describe. Otherwise the column is described as it is
    // and SetTypes then converts it. Each step runs only if those before it succeeded, so the code
    // returned is that of the first refusal, wherever it came.
    host::Query query(db());
    int16_t code = query.Prepare(host::Select{.from = {"T"}, .columns = {column}});
    if (code == RC_OK) code = by_preference ? query.Describe({type}) : query.Describe();
    if (code == RC_OK && !by_preference) code = query.SetTypes({type});
    if (code == RC_OK) code = query.OpenCursor();
    if (code == RC_OK) code = query.Fetch();
    if (code != RC_OK) return "code " + std::to_string(code);
    EXPECT_EQ(query.row()[0].type, type);
    return Line(query.row());
  }
};

INSTANTIATE_TEST_SUITE_P(Dbcore, Eedm, testing::Values(kEedm, WithHandles(kEedm)), SubjectName);

// A wrong password must fail at both levels. The last log-in appends to the right password and
// still succeeds, which needs kPassword to have at least eight characters.
TEST_P(Eedm, ChecksPasswordsByTheirFirstEightCharacters) {
  ASSERT_TRUE(Ok(db().Close()));
  EXPECT_EQ(db().Open({.name = "STOCK", .user = kUser, .password = "wrong"}), kRcNodeLogIn);
  ASSERT_TRUE(Ok(connection_->Close()));

  host::Login login = source_->driver_login;
  login.password = "wrong";
  EXPECT_EQ(connection_->driver.Open(login), kRcLogIn);
  EXPECT_EQ(connection_->driver.last_error().message, "The database refused the log-in.");
  login.password = std::string(kPassword) + "more";
  EXPECT_TRUE(Ok(connection_->driver.Open(login)));
}

TEST_P(Eedm, ListsTheDirectory) {
  home().Catalog("STOCK2");
  std::vector<host::ListItem> items;
  ASSERT_TRUE(Ok(connection_->driver.ListDatabases(items)));
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].description, "Parts in store");
  EXPECT_EQ(items[1].name, "STOCK2");
  EXPECT_EQ(items[1].flags, LIST_NEEDS_USER | LIST_NEEDS_PASSWORD);

  ASSERT_TRUE(Ok(connection_->driver.ListDatabases(items, "STOCK")));
  EXPECT_EQ(items.size(), 1u);
  // A name must match whole: STO begins both names and finds neither.
  EXPECT_NE(connection_->driver.ListDatabases(items, "STO"), RC_OK);
}

// An empty file and a missing one must look alike: opening STOCK fails as for an unknown name, and
// listing gives an error rather than an empty list.
TEST_P(Eedm, AnAbsentOrEmptyDirectoryHoldsNoDatabase) {
  ASSERT_TRUE(Ok(db().Close()));
  const std::filesystem::path directory = home().folder().native("directory");
  for (const bool is_present : {true, false}) {
    SCOPED_TRACE(is_present);
    if (is_present) {
      WriteFile(directory, "");
    } else {
      std::filesystem::remove(directory);
    }
    EXPECT_EQ(db().Open({.name = "STOCK"}), kRcBadName);
    std::vector<host::ListItem> items;
    EXPECT_NE(connection_->driver.ListDatabases(items), RC_OK);
    EXPECT_THAT(connection_->driver.last_error().message, HasSubstr("directory"));
  }
}

TEST_P(Eedm, RestartsADatabaseAndTakesItsCodePage) {
  home().Catalog("WIN", "", 1252);
  for (const char* options : {"", "|CP850"}) {
    SCOPED_TRACE(options);
    ASSERT_TRUE(Ok(db().Close()));
    // Marks the database as needing a restart; that the file is gone after Open shows that one
    // took place.
    home().folder().Write("WIN.restart", "");
    ASSERT_TRUE(Ok(db().Open({.name = "WIN", .options = options})));
    EXPECT_THAT(home().folder().Names(), testing::Not(testing::Contains("WIN.restart")));

    Run("CREATE TABLE T (A VARCHAR(4))");
    // E9 is é in code page 1252 and must arrive as 82 with either option. In code page 850 it
    // would be Ú, so the CP850 option must not override the directory.
    Run("INSERT INTO T VALUES (X'E9')");
    EXPECT_EQ(Select({.from = {"T"}}), Lines{"\x82"});
    // The second round creates the table again.
    Run("DROP TABLE T");
  }
}

TEST_P(Eedm, ConvertsColumnsFromTheTypeInWhichTheyArrive) {
  Run("CREATE TABLE T (D DECIMAL(7,2), S SMALLINT, I INTEGER, F FLOAT, TS TIMESTAMP, "
      "DT DATE, C CHAR(40))");
  Run("INSERT INTO T VALUES (98765.43, -5, 70000, 0.25, '2000-01-01-18.00.00.000000', "
      "'2000-01-01', 'ab')");
  const struct {
    const char* column;
    uint8_t type;
    std::string expected;
  } cases[] = {
      {"D", DOUBLE, "98765.43"}, {"D", LONG_INTEGER, "98765"}, {"S", DOUBLE, "-5"},
      {"S", LONG_INTEGER, "-5"}, {"I", FLOAT, "70000"},        {"F", BOOLEAN, "1"},
      {"TS", BPDATE, "36526"},   {"TS", BPTIME, "0.75"},       {"DT", BPDATETIME, "36526"},
      {"DT", BPSECONDS, "0"},    {"C", VARYING_LMBCS, "ab"},
  };
  for (const auto& c : cases) {
    for (const bool by_preference : {true, false}) {
      EXPECT_EQ(FetchAs(c.column, c.type, by_preference), c.expected)
          << c.column << " as " << int{c.type} << ", " << by_preference;
    }
  }
  for (const bool by_preference : {true, false}) {
    // 70000 is above 65535. The fetch itself succeeds and the field carries the status, whereas
    // the signed type below is refused with a code.
    EXPECT_EQ(FetchAs("I", USHORT_INTEGER, by_preference), "status -3");
  }
  EXPECT_EQ(FetchAs("I", SHORT_INTEGER, false), "code " + std::to_string(kRcDoesNotFit));
  EXPECT_EQ(FetchAs("C", DOUBLE, false), "code " + std::to_string(kRcCannotConvert));
}

// Four columns take three parameters, as B and C share the second, so one value must reach two
// markers. The two successful runs pass different types for each parameter, such as null and then
// text, so what was bound for one run cannot serve for the next.
TEST_P(Eedm, BindsEachMarkerOfAParameterAnewForEveryRun) {
  Run("CREATE TABLE T (A TIMESTAMP, B LONG VARCHAR, C VARCHAR(400), D DECIMAL(5,2))");
  host::Request request(db().memory());
  const host::ChangeArguments change = request.Change({{"A", host::Parameter(1)},
                                                       {"B", host::Parameter(2)},
                                                       {"C", host::Parameter(2)},
                                                       {"D", host::Parameter(3)}});
  HostRef insert = 0;
  ASSERT_TRUE(Ok(db().Call(&DatabaseOpTable::INSERT_ROW, request.Ref("T"), change.items,
                           change.columns, change.values, &insert, nullptr, nullptr)));
  const auto execute = [&](const host::Row& values) {
    return db().Call(&DatabaseOpTable::EXECUTE_STATEMENT, insert,
                     static_cast<int16_t>(values.size()), request.Constants(values).data());
  };
  // With no values the server reports -313, a count that does not match the markers.
  EXPECT_NE(execute({}), RC_OK);
  EXPECT_THAT(message(), HasSubstr("-313"));

  // 302 bytes, with a quote that needs no doubling because the text is bound and not written into
  // the statement.
  const std::string text = std::string(300, 'x') + "'\x82";
  // The packed bytes 12 5D hold the digits 125 and the sign D for minus, so two decimal places
  // make -1.25. Day 36586 is 2000-03-01.
  EXPECT_TRUE(Ok(execute({Value::Date(36586), Value::Null(), Value::Packed("\x12\x5D", 2)})));
  EXPECT_TRUE(Ok(execute({Value::DateTime(36526.5), Value::Text(text), Value::Short(7)})));
  ASSERT_TRUE(Ok(db().Call(&DatabaseOpTable::FREE_STATEMENT, insert, nullptr, 0)));
  EXPECT_EQ(Select({.from = {"T"}}),
            (Lines{"36526.5|" + text + "|" + text + "|7", "36586|null|null|-1.25"}));
}

// Passing a place for the reply asks for the statement's text and not for its effect, so all five
// items are still there.
TEST_P(Eedm, AChangeWithATextRequestOnlyGivesItsText) {
  CreateItems();
  host::Request request(db().memory());
  const char* reply = nullptr;
  ASSERT_TRUE(Ok(db().Call(&DatabaseOpTable::DELETE_WHERE, request.Ref("items"), request.null(),
                           request.null(), nullptr, "", &reply)));
  ASSERT_NE(reply, nullptr);
  EXPECT_THAT(reply, HasSubstr("DELETE FROM \"items\""));
  ASSERT_TRUE(Ok(connection_->Settle()));
  EXPECT_EQ(Ids(), "12345");
}

TEST_P(Eedm, APreparedAlterationRunsWhenItIsExecuted) {
  CreateItems();
  host::Statement statement(db());
  ASSERT_TRUE(Ok(statement.Prepare("ALTER TABLE items ADD more SMALLINT")));
  EXPECT_EQ(statement.column_count(), 0);
  EXPECT_TRUE(Ok(statement.Execute()));
  // The row existed before the alteration, so its new column is null.
  EXPECT_EQ(Select({.from = {"items"}, .where = host::Equal("id", Value::Double(1))}),
            Lines{"1|bolt|10|null"});
}

// The sixth query is refused but stays in the deque, and can be opened at the end, once the first
// has given up its cursor. A deque leaves its elements where they are as it grows.
TEST_P(Eedm, HasFiveCursorsThatOnlyGoForward) {
  CreateItems();
  std::deque<host::Query> queries;
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(Ok(queries.emplace_back(db()).Open({.from = {"items"}})));
  EXPECT_EQ(queries.emplace_back(db()).Open({.from = {"items"}}), kRcServer);
  EXPECT_EQ(message(), "Too many queries are open.");
  EXPECT_EQ(db().Close(), kRcInUse);

  host::Query& query = queries.front();
  EXPECT_TRUE(Ok(query.Fetch(DIRECTION_FIRST)));
  // FIRST works only before anything has been fetched, since the cursor cannot go back. The
  // refusals leave the position alone, so the next fetch gives row 2.
  EXPECT_EQ(query.Fetch(DIRECTION_FIRST), RC_NOT_SUPPORTED);
  EXPECT_EQ(query.Fetch(DIRECTION_PRIOR), RC_NOT_SUPPORTED);
  ASSERT_TRUE(Ok(query.Fetch()));
  EXPECT_EQ(Line(query.row()), "2|it's|-3");
  ASSERT_TRUE(Ok(query.Close()));
  EXPECT_TRUE(Ok(queries.back().Open({.from = {"items"}})));
}

TEST_P(Eedm, TellsBitDataAndLongTextsApart) {
  Run("CREATE TABLE T (A CHAR(2) FOR BIT DATA, B LONG VARCHAR, C LONG VARCHAR FOR BIT DATA)");
  Run("INSERT INTO T VALUES (X'00FF', 'b', NULL)");
  std::vector<host::ColumnInfo> columns;
  ASSERT_TRUE(Ok(host::ListColumns(db(), "T", columns)));
  Lines names;
  for (const host::ColumnInfo& column : columns) {
    ASSERT_TRUE(Ok(db().GetTypeName(column.type, names.emplace_back())));
  }
  EXPECT_EQ(names, (Lines{"CHARBINARY", "LONGVAR", "LONGBINARY"}));

  std::vector<host::Row> rows;
  // Column C is refused even though its only value is null, so A and B are then selected by name.
  EXPECT_EQ(host::SelectAll(db(), {.from = {"T"}}, rows), kRcDoesNotFit);
  ASSERT_TRUE(Ok(host::SelectAll(db(), {.from = {"T"}, .columns = {"A", "B"}}, rows)));
  // The length is given because the text starts with a zero byte.
  EXPECT_EQ(rows.at(0)[0].bytes, std::string("\0\xFF", 2));
}

TEST_P(Eedm, RefusesWhatDoesNotFitWithTheServersText) {
  Run("CREATE TABLE T (A VARCHAR(2) NOT NULL, D DATE)");
  EXPECT_EQ(db().Insert("T", {{"A", Value::Null()}}), kRcNullRefused);
  EXPECT_EQ(message(), "SQLCODE -407: The column takes no null. (T.A)");
  EXPECT_EQ(db().Insert("T", {{"A", Value::Text("abc")}}), kRcDoesNotFit);
  // 2001 is no leap year, so the date does not exist.
  EXPECT_EQ(db().ExecuteCommand("INSERT INTO T VALUES ('a', '2001-02-29')"), kRcDoesNotFit);
  EXPECT_EQ(db().ExecuteCommand("ATTACH 'other' AS X"), kRcServer);
  EXPECT_EQ(Select({.from = {"T"}}), Lines{});
}

// A table is its creator's: the user who made it, unless the name said whose it is.
TEST_P(Eedm, ResolvesNamesQualifiedByTheirCreator) {
  // Quotes keep the lower case of probe1, while unquoted names are folded: bob becomes BOB and
  // probe2 becomes PROBE2.
  Run("CREATE TABLE \"probe1\" (A INTEGER)");
  Run("CREATE TABLE bob.PROBE2 (B INTEGER)");
  Run("INSERT INTO ANN.\"probe1\" VALUES (1)");
  Run("INSERT INTO \"BOB\".probe2 VALUES (2)");
  ASSERT_TRUE(Ok(db().Commit()));

  std::vector<host::TableInfo> tables;
  ASSERT_TRUE(Ok(host::ListTables(db(), tables)));
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(tables[0].owner, "ANN");
  EXPECT_EQ(tables[1].owner, "BOB");

  const host::Table probe1(tables[0].name, tables[0].owner);
  const host::Table probe2(tables[1].name, tables[1].owner);
  // The table is read and written at once; its one row must become two and no more.
  Run("INSERT INTO ANN.\"probe1\" SELECT ANN.\"probe1\".* FROM ANN.\"probe1\"");
  EXPECT_EQ(Select({.from = {probe1}}), (Lines{"1", "1"}));
  // Two rows of probe1 by one of probe2 make two equal lines, which `distinct` reduces to one.
  EXPECT_EQ(Select({.from = {probe1, probe2},
                    .columns = {host::Column("A", 0), host::Column("B", 1)},
                    .distinct = true}),
            Lines{"1|2"});
  // BOB has no probe1, and ann is not ANN: a qualifier given this way is taken in its exact case.
  for (const host::Table& elsewhere :
       {host::Table("probe1", "BOB"), host::Table("probe1", "ann")}) {
    host::Query query(db());
    EXPECT_EQ(query.Open({.from = {elsewhere}}), kRcServer) << elsewhere.qualifier;
    EXPECT_THAT(message(), HasSubstr("SQLCODE -204")) << elsewhere.qualifier;
  }
  ASSERT_TRUE(Ok(db().DropTable(probe1)));
  ASSERT_TRUE(Ok(db().Commit()));
  ASSERT_TRUE(Ok(host::ListTables(db(), tables)));
  EXPECT_EQ(tables.size(), 1u);
}

// The five names refused as not valid lack a number after the C, or have a letter, a sign or a
// space in the way. C9 is well formed but names no open cursor, so it fails with another message.
// None of them may delete an item.
TEST_P(Eedm, ACursorIsNamedByTheNumberOfItsSection) {
  CreateItems();
  for (const char* cursor : {"C", "CX", "C1X", "C-1", "C 1"}) {
    EXPECT_EQ(db().ExecuteCommand(std::string("DELETE FROM items WHERE CURRENT OF ") + cursor),
              kRcServer)
        << cursor;
    EXPECT_THAT(message(), HasSubstr("not valid")) << cursor;
  }
  EXPECT_NE(db().ExecuteCommand("DELETE FROM items WHERE CURRENT OF C9"), RC_OK);
  EXPECT_THAT(message(), testing::Not(HasSubstr("not valid")));
  EXPECT_EQ(Ids(), "12345");
}

// The delete with TCC lasts, so item 1 is gone. The one with TCA does not, so item 2 is still
// there at the next reading.
TEST_P(Eedm, UsingTheDatabaseAgainDropsWhatIsPending) {
  CreateItems();
  Run("|ESDELETE FROM items WHERE id = 1|TCC");
  Run("|ESDELETE FROM items WHERE id = 2|TCA");
  EXPECT_EQ(Ids(), "2345");
  home().folder().Write("STOCK.restart", "");
  // Must get past a database that needs a restart: the file goes, and item 3 stays.
  Run("|ESDELETE FROM items WHERE id = 3|TCA");
  EXPECT_THAT(home().folder().Names(), testing::Not(testing::Contains("STOCK.restart")));
  EXPECT_EQ(Ids(), "2345");
  EXPECT_EQ(db().ExecuteCommand("|TCX"), RC_NOT_SUPPORTED);
}

}  // namespace
}  // namespace qx::test
