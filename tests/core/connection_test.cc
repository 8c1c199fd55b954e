// Opening and closing, setup texts, lists, types and errors.

#include <array>

#include "standins/host/catalog.h"
#include "standins/host/query.h"
#include "tests/core/fixture.h"
#include "tests/drivers/opening.h"

namespace qx::test {
namespace {

using host::Value;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using namespace std::string_literals;

using Connection = CoreTest;
QX_CORE_TEST_SUITE(Connection);

TEST_P(Connection, LogsInAndDescribesItself) {
  // The password has a real bar in it, so the options bring another separator. The fields sent are
  // separated by the byte 7F, which the record also shows as a bar: OAa|b is one field.
  const host::Login login = {
      .name = "srv", .user = "ann", .password = "a|b", .options = ";CF" + files_.dos("REC")};
  EXPECT_EQ(Sent(driver_.Open(login)), "|BV19900729|OUann|OAa|b|OPsrv|CF" + files_.dos("REC"));
  host::DriverDetails details;
  ASSERT_EQ(driver_.GetDetails(details), RC_OK);
  EXPECT_EQ(details.vendor + " " + details.name, "Quarrix Recorder");
  EXPECT_THAT(details.charsets, ElementsAre("Multilingual", "US"));
  EXPECT_EQ(details.version.major, 1);

  EXPECT_EQ(Sent(db_.Open({.name = "shop", .options = "/DW1"})), "|ODshop|DW1");
  EXPECT_TRUE(db_.Can(QUERY_WHERE));
  EXPECT_FALSE(db_.Can(QUERY_JOIN));
  EXPECT_TRUE(Failed(db_.DeleteWhere("T", std::nullopt), 34, "DELETE_ALL"));
}

// The range must include 1.0, and only the low byte of a major counts: 257 is 0x0101 and 32513 is
// 0x7F01, so both stand for 1, while 256 is 0x0100 and stands for 0. A range without 1.0, such as
// 1.1 to 2.5, gives 0.0 and still RC_OK, so a caller has to look at the version and not at the
// return code.
TEST_P(Connection, AgreesOnVersionOneByTheLowByteOfTheMajor) {
  const struct {
    VersionPair lowest;
    VersionPair highest;
    int16_t major;
  } cases[] = {
      {{1, 0}, {2, 5}, 1},     {{0, 150}, {1, 0}, 1}, {{257, 0}, {1, 0}, 1},
      {{0, 0}, {32513, 0}, 1}, {{1, 1}, {2, 5}, 0},   {{0, 0}, {0, 200}, 0},
      {{0, 0}, {0, 255}, 0},   {{2, 0}, {1, 0}, 0},   {{0, 0}, {256, 0}, 0},
  };
  ASSERT_EQ(driver_.Load(), RC_OK);
  for (const auto& [lowest, highest, major] : cases) {
    // Starts at a version that no case expects, so that an answer left unwritten shows.
    VersionPair agreed = {9, 9};
    EXPECT_EQ(driver_.object().ops->NEGOTIATE_VERSION(nullptr, &lowest, &highest, &agreed), RC_OK);
    EXPECT_EQ(agreed.major, major)
        << lowest.major << '.' << lowest.minor << " to " << highest.major << '.' << highest.minor;
    EXPECT_EQ(agreed.minor, 0);
  }
}

TEST_P(Connection, NamesWhatIsWrongWithTheInstallation) {
  // The cases start from these intact texts and spoil the setup, the configuration or the
  // template, then name the message that must result.
  const std::string ini = Configuration();
  const std::string tpl = TestTemplate();
  const struct {
    std::string setup, configuration, dialect, message;
    int16_t code = 97;
  } cases[] = {
      {"", ini, tpl, "qxsrvw"},
      {"|SV nosuch", ini, tpl, "nosuch"},
      {"|CP850", ini, tpl, "DC=\"!CF??\""},
      {"|CFnosuch", ini, tpl, "nosuch"},
      {SetupText(), Replaced(ini, "DBCORE", "NONE"), tpl, "NONE.MSG"},
      {SetupText(), Replaced(ini, "dblibwin", "x"), tpl, Message("NO_DBC")},
      {SetupText(), Replaced(ini, "RECCTL", "NONE"), tpl, Message("DBC_LOAD")},
      {SetupText(), ini.substr(0, ini.find("dbchar")), tpl, Message("CHARSET")},
      {SetupText() + "|CP1", ini, tpl, Message("CHARSET"), 95},
      {SetupText(), Replaced(ini, "template", "x"), tpl, Message("NO_TPL")},
      {SetupText(), Replaced(ini, "REC.TPL", "NONE"), tpl, Message("TPL_NAME")},
      {SetupText(), ini, tpl.substr(0, 900), Message("TPL_FILE")},
      {SetupText(), ini, Replaced(tpl, "14de14de", "14de14dd"), Message("TPL_VER")},
      {SetupText(), ini, TestTemplate("-3 = ~\"\"\"\"\"'~~~~~()-+.E[]{}%"), Message("TPL_FILE")},
      {SetupText(), ini, TestTemplate("-13 = %q"), Message("TPL_ERR"), 1},
      {SetupText() + "|" + std::string(500, 'x'), ini, tpl, Message("FMT_EOB"), 1},
      {SetupText(), ini, TestTemplate("-8 = 19900728"), Message("DBC_VER")},
      {SetupText(), ini, TestTemplate("-8 = 1990072"), Message("DBC_VER")},
      {SetupText() + "|SD17", ini, tpl, Message("SETUP_DATA"), 24},
  };
  for (const auto& c : cases) {
    files_.Write("REC.INI", c.configuration);
    files_.Write("REC.TPL", c.dialect);
    EXPECT_EQ(driver_.Open({.options = c.setup}), c.code) << c.message;
    EXPECT_EQ(driver_.last_error().message, c.message);
    // A refused open must leave no block in the driver object and nothing for the host to report,
    // as the next case uses the same driver and host.
    EXPECT_EQ(driver_.object().block, request_.null());
    EXPECT_EQ(host_.Problems(), "") << c.message;
  }
}

TEST_P(Connection, ReportsAControllerThatRefusesOrIsSilent) {
  // Each login uses up one code: 17 comes back with the controller's text, 4 as a general failure.
  controller_.failures[CTL_LOGIN] = {17, 4};
  EXPECT_EQ(Sent(driver_.Open({.options = SetupText()})), "17: caf\x82 closed");
  EXPECT_EQ(driver_.Open({.options = SetupText()}), RC_GENERAL_FAILURE);
  // A login that brings back an empty reply counts as a controller that does not work.
  controller_.reply = "";
  EXPECT_TRUE(Failed(driver_.Open({.options = SetupText()}), 97, "DBC_DEAD"));
}

TEST_P(Connection, RefusesAHostWhoseMemoryItCannotRead) {
  HostServices& services = host_.services();
  const HostServices kept = services;
  const struct {
    uint16_t mode;
    HostRef null_ref;
    int16_t version;
  } cases[] = {
      {MEMORY_MODE_FOREIGN, kept.null_ref, 0},
      {MEMORY_MODE_FIXED, 1, 0},
      {MEMORY_MODE_HANDLE, kept.null_ref, MEMORY_VERSION_OLDEST - 1},
  };
  for (const auto& [mode, null_ref, version] : cases) {
    services.memory_mode = mode;
    services.null_ref = null_ref;
    services.memory_version = version;
    EXPECT_EQ(driver_.Open({.options = SetupText()}), RC_HOST_MISMATCH) << mode;
  }
  services = kept;
  EXPECT_EQ(driver_.Open({.options = SetupText()}), RC_OK);
}

TEST_P(Connection, ADamagedMessageFileOnlyLosesItsTexts) {
  // The s suffix keeps the zero bytes that separate the entries. The text of CAPABLE is too long
  // to use, so its key is shown instead; SETUP_DATA after it is still read, and its 5%% gives 5%.
  files_.Write("BAD.MSG", "junk\0CAPABLE="s + std::string(600, 'x') + "\0SETUP_DATA=5%%\0DFLT"s);
  files_.Write("REC.INI", Replaced(Configuration(), "DBCORE.MSG", files_.dos("BAD.MSG")));
  Connect("-74 =");
  EXPECT_EQ(Sent(db_.LockTable("T")), "1: CAPABLE");
  EXPECT_EQ(Sent(db_.ExecuteCommand("|DWx")), "24: 5%");
}

TEST_P(Connection, RefusesValuesThatWouldAddFields) {
  // The literal is in two parts because the escape would otherwise take the b as another hex
  // digit.
  EXPECT_TRUE(Failed(driver_.Open({.user = "a\x7F"
                                           "btX",
                                   .options = SetupText()}),
                     24, "SETUP_DATA"));
  EXPECT_THAT(Sent(), IsEmpty());
  // This template's lock text is itself made of setup fields, so a table name holding the
  // separator could add one there, just as a login value could.
  Connect("-74 = %z\\|ESLOCK %t");
  std::vector<host::ListItem> items;
  EXPECT_TRUE(Failed(host::Database(driver_).Open({.name = "a\x7FMIX"}), 24, "SETUP_DATA"));
  EXPECT_TRUE(Failed(driver_.ListDatabases(items, "a\x7FMIX"), 24, "SETUP_DATA"));
  EXPECT_TRUE(Failed(driver_.ListDatabases(items, "a' OR"), 24, "SETUP_DATA"));
  EXPECT_TRUE(Failed(db_.LockTable("T\x7FTCC"), 24, "SETUP_DATA"));
  EXPECT_THAT(Sent(), IsEmpty());
  // DROP TABLE is plain SQL without setup fields, so the same byte goes through as part of the
  // quoted name, and the record shows it as a bar.
  EXPECT_EQ(Sent(db_.DropTable("T\x7F")), "DROP TABLE \"T|\"");
}

TEST_P(Connection, RefusesAListsNameThatWouldEscapeItsClosingQuote) {
  // In this template a backslash escapes the next character of a text. SELECT 'a\' would leave its
  // quote open, so a name that ends in a backslash is refused and nothing is sent.
  Connect("-3 = ~\"\"\"\"\"''~\\\\~~()-+.E[]{}%\n-12 = SELECT '%d'");
  std::vector<host::ListItem> items;
  EXPECT_TRUE(Failed(driver_.ListDatabases(items, "a\\"), 24, "SETUP_DATA"));
  EXPECT_THAT(Sent(), IsEmpty());
}

TEST_P(Connection, NeverShowsTheOpenText) {
  // The open text carries the password, so it must not turn up later as the command text or in an
  // error message.
  Connect("-11 = \\|OD%d\\|PW%s");
  host::Database other(driver_);
  controller_.failures[CTL_OPEN_DB] = {16};
  DatabaseObject refused = {.driver = &driver_.object()};
  driver_.object().ops->OPEN_DATABASE(&refused, nullptr, "x", nullptr, nullptr, 0, nullptr);
  ASSERT_EQ(other.Open({.name = "a long database", .password = "secret"}), RC_OK);

  std::string text = "?";
  EXPECT_EQ(other.GetCommandText(text), RC_OK);
  EXPECT_EQ(text, "");
  EXPECT_TRUE(Failed(other.ExecuteCommand(""), 32, "DFLT_ERR"));
  ErrorRecord record = {};
  driver_.Call(&DriverOpTable::GET_LAST_ERROR, nullptr, &record);
  EXPECT_EQ(host_.memory().Text(record.message), Message("DFLT_ERR"));
}

TEST_P(Connection, InstancesAreIndependentAndOutliveTheirDatabases) {
  Connect();
  {
    // Declared in this order in a block of their own, so that db is destroyed before second, and
    // both before the first instance is used again.
    host::Driver second(host_, "DBCORE");
    host::Database db(second);
    ASSERT_EQ(second.Open({.options = SetupText()}), RC_OK);
    ASSERT_EQ(db.Open({.name = "other"}), RC_OK);
    EXPECT_EQ(second.Close(), RC_DATABASES_OPEN);
    EXPECT_EQ(db.DropTable("T"), RC_OK);
  }
  Sent();
  // The driver lists two character sets, so 1 is the last index and 2 is refused. The refusal
  // leaves the first choice in force for the next statement.
  EXPECT_EQ(db_.SelectCharset(1), RC_OK);
  EXPECT_TRUE(Failed(db_.SelectCharset(2), 95, "CHARSET"));
  // The cent sign, in code pages 850 and 437.
  EXPECT_EQ(Sent(db_.DropTable("\xBD")), "DROP TABLE \"\x9B\"");
}

TEST_P(Connection, ADatabaseMayHaveItsOwnTemplateAndCodePage) {
  Connect();
  files_.Write("OWN.TPL", TestTemplate("-40 = '\\x9B87'"));
  host::Database own(driver_);
  EXPECT_TRUE(Failed(own.Open({.options = "|TFnosuch"}), 97, "TPL_NAME"));
  ASSERT_EQ(own.Open({.options = "|CP437|TF" + files_.dos("OWN.TPL")}), RC_OK);
  Sent();
  const std::vector<host::Assignment> values = {{"D", Value::Date(36526)}};
  EXPECT_THAT(Sent(own.Insert("T", values)), HasSubstr("('\x9B"
                                                       "00')"));
  EXPECT_EQ(own.Close(), RC_OK);
  // The first database still writes dates by the template that the driver was opened with.
  EXPECT_THAT(Sent(db_.Insert("T", values)), HasSubstr("('2000-01-01')"));
}

TEST_P(Connection, OpensAgainWhenAskedAndNeedsADatabaseObject) {
  Connect();
  host::Database other(driver_);
  // 4 ends the first open at once. 6 makes the core try again with the controller's reply added,
  // so the second open sends |ODx and then |ODx|MIX.
  controller_.failures[CTL_OPEN_DB] = {4, 6};
  EXPECT_EQ(other.Open({.name = "x"}), RC_GENERAL_FAILURE);
  EXPECT_EQ(driver_.last_error().record.return_code, RC_GENERAL_FAILURE);
  Sent();
  controller_.reply = "|MIX";
  EXPECT_EQ(Sent(other.Open({.name = "x"})), "|ODx\n|ODx|MIX");
}

TEST_P(Connection, AppliesAndReportsSettings) {
  Connect();
  // These are out of range, empty or malformed: 2001 is one more than the 2000 accepted below, and
  // the TD value is a digit short.
  for (const char* bad : {"|SD17", "|CC2001", "|CC", "|RE1x", "|DW2", "|TD2000010", "|PQNOTYPE"}) {
    EXPECT_TRUE(Failed(db_.ExecuteCommand(bad), 24, "SETUP_DATA")) << bad;
  }
  Set("|CC2000|SD0|sd99|DC0|PQText|FUMONEY|TD20000132");
  EXPECT_EQ(Sent(db_.ExecuteCommand("|RSCC")), "32: |CC2000");
  // The report uses the separator of the command. RE5 is applied before the answer is given, so 5
  // already replaces 32 as its code, and it stays for the reports after it. SD0 comes back as
  // SD15.
  EXPECT_EQ(Sent(db_.ExecuteCommand(",RS,RE5")),
            "5: ,CP850,FC0,SD15,SF7,CC2000,RE5,DC0,DT1,DU1,DD1,UT0,AT0,CD0,TS0,DW0,BC0,CE1,CN0,UE0,"
            "HM0,TE0");
  EXPECT_EQ(Sent(db_.ExecuteCommand("|RT")),
            "5: |BIT|FLOAT|INT|SMALLINT|DECIMAL|VARCHAR|CHAR|BINARY|DATETIME|MONEY|TEXT");
  EXPECT_THAT(Sent(db_.ExecuteCommand("|RT1")), HasSubstr("|Boolean|Double|Long|"));
  EXPECT_EQ(Sent(db_.ExecuteCommand("|RV")),
            "5: Driver 19900729, controller 19900729, template 19900630, for KELVO_NOTEBOOK.");
}

TEST_P(Connection, ListsDatabasesWithTheirKeywords) {
  ASSERT_EQ(driver_.Open({.password = "pw", .options = SetupText()}), RC_OK);
  Sent();
  std::vector<host::ListItem> items;
  EXPECT_EQ(driver_.ListDatabases(items, "none"), RC_UNKNOWN_DATABASE);
  EXPECT_THAT(Sent(), ElementsAre("|LSnone|OApw"));

  // The first byte of the last text separates its keywords, and empty ones are skipped. HIDDEN is
  // accepted but adds nothing to the flags.
  controller_.list = {{"here", "shop", "Sales", "|HIDDEN|PASSWORD"},
                      {"", "b", "", ",USER,,HIDDEN"}};
  ASSERT_EQ(driver_.ListDatabases(items), RC_OK);
  ASSERT_EQ(items.size(), 2U);
  EXPECT_EQ(items[0].origin + items[0].name + items[0].description, "hereshopSales");
  EXPECT_EQ(std::pair(items[0].state, items[0].flags),
            std::pair(uint16_t{0x4000}, LIST_NEEDS_PASSWORD));
  EXPECT_EQ(std::pair(items[1].state, items[1].flags), std::pair(uint16_t{0}, LIST_NEEDS_USER));

  Sent();
  // A keyword that the core does not know fails the list instead of being skipped.
  controller_.list[1][3] = "|OTHER";
  EXPECT_TRUE(Failed(driver_.ListSecond(items), 20, "BROWSE_DATA"));
  EXPECT_THAT(Sent(), ElementsAre("Recorder"));
}

TEST_P(Connection, NamesAndMapsTypes) {
  constexpr uint8_t kText = 0xCF;
  constexpr uint8_t kMoney = 0x8E;
  Connect();
  std::vector<uint8_t> types;
  ASSERT_EQ(db_.GetTypes(types), RC_OK);
  EXPECT_THAT(types,
              ElementsAre(BOOLEAN, DOUBLE, LONG_INTEGER, SHORT_INTEGER, PACKED_DECIMAL,
                          VARYING_LMBCS, FIXED_LMBCS, FIXED_BYTES, BPDATETIME, kText, kMoney));
  const auto name_of = [&](uint8_t type) {
    std::string name;
    db_.GetTypeName(type, name);
    return name;
  };
  // The database's own name comes first, then the general name for a type that the database lacks,
  // such as FLOAT, and ? for an unknown code. UT1 below prefers the general name.
  EXPECT_THAT((std::array{name_of(DOUBLE), name_of(FLOAT), name_of(kMoney), name_of(0x33)}),
              ElementsAre("FLOAT", "Float", "MONEY", "?"));
  Set("|UT1");
  EXPECT_EQ(name_of(DOUBLE), "Double");

  uint8_t mapped = 0;
  EXPECT_EQ(db_.MapType(kText, mapped), RC_OK);
  EXPECT_EQ(mapped, VARYING_LMBCS);
  EXPECT_EQ(db_.MapType(kMoney, mapped), RC_BAD_VALUE);
}

TEST_P(Connection, ReportsAnErrorOnceAndMayRollBackFirst) {
  Connect();
  // One failure for each of the two drops. The wrapper reads the error of the first; the second
  // goes straight through the table, which leaves its error for message to read.
  controller_.failures[CTL_EXEC_QUERY] = {88, 88};
  EXPECT_EQ(Sent(db_.DropTable("T")), "43: caf\x82 closed");
  EXPECT_EQ(db_.last_error().record.driver_code, 207);
  EXPECT_EQ(db_.last_error().record.return_code, RC_TABLE_NOT_FOUND);
  EXPECT_GT(db_.last_error().record.time, 36526);

  const auto message = [&] {
    ErrorRecord record = {};
    driver_.Call(&DriverOpTable::GET_LAST_ERROR, &db_.object(), &record);
    return std::string(host_.memory().Text(record.message));
  };
  // The wrapper has already taken the error, so only the default text is left.
  EXPECT_EQ(message(), Message("DFLT_ERR"));
  EXPECT_THAT(Sent(), ElementsAre("|TCR"));
  Set("|HM1");
  db_.object().ops->DROP_TABLE(&db_.object(), request_.Ref("T"));
  // With HM1 set, reading the error no longer uses it up.
  EXPECT_EQ(message() + message(), "caf\x82 closedcaf\x82 closed");
}

TEST_P(Connection, SurvivesEveryFailedAllocation) {
  controller_.answer = [](const std::string& sql) {
    // One row whose second cell reports status 55, so that a bad cell is also handled while
    // allocations fail.
    Result result = {{{"A"}, {""}}, {{{"x"}, {.status = 55}}}};
    if (sql.starts_with("TABLES"))
      result = {std::vector<ResultColumn>(6), {std::vector(6, Cell{"T"})}};
    return result;
  };
  // Each pass makes the next allocation fail and runs the whole life of a connection. The passes
  // end once nth is larger than the number of allocations made, so by then each has failed in
  // turn.
  for (size_t nth = 1;; ++nth) {
    host_.FailAllocation(nth);
    if (driver_.Open({.password = "pw", .options = SetupText()}) == RC_OK &&
        db_.Open({.name = "shop", .options = "|OUann|CE0"}) == RC_OK) {
      std::vector<host::Row> rows;
      std::vector<host::ColumnInfo> columns;
      // The results are not looked at, since either call may fail here; what counts is that both
      // closes succeed and the host reports no problems.
      host::SelectAll(db_, {.from = {"T"}}, rows);
      host::ListColumns(db_, "T", columns);
    }
    ASSERT_EQ(db_.Close(), RC_OK);
    ASSERT_EQ(driver_.Close(), RC_OK);
    ASSERT_EQ(host_.Problems(), "") << nth;
    if (!host_.allocation_failed()) break;
  }
}

// 97 with the key of what failed, 95 for a code page whose converter cannot be made, and the
// controller's 19 for its session.
TEST_P(Connection, AFailedAllocationGetsTheAnswerOfItsStep) {
  const std::vector<int> codes = OpenDriverUnderFailures(
      "DBCORE", GetParam(), {.options = SetupText()},
      [](host::Host& host) { host.ProvideModule("RECCTL", &RecordingController::Callback); });
  // The call of back below needs an element, and an empty list would mean that no failure had any
  // effect.
  ASSERT_FALSE(codes.empty());
  EXPECT_THAT(codes, testing::Each(testing::AnyOf(RC_MESSAGE_FILE, 95, RC_NO_MEMORY)));
  // The controller's session comes last among the steps that allocate, so the last failure carries
  // its code.
  EXPECT_EQ(codes.back(), RC_NO_MEMORY);
}

}  // namespace
}  // namespace qx::test
