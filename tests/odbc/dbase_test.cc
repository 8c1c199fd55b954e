// The dBASE side of ODBCDRV, and the answers that no real source gives on demand.

#include <dlfcn.h>
#include <gmock/gmock.h>

#include <utility>

#include "platform/drives.h"
#include "platform/path.h"
#include "platform/profile.h"
#include "standins/host/catalog.h"
#include "tests/common/process.h"
#include "tests/common/settings.h"
#include "tests/odbc/fixture.h"
#include "tests/odbc/scripted_driver.h"

namespace qx::test {
namespace {

using host::Value;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

// With C: mapped to the scratch directory in SetUp, this names root_/DATA, which exists there
// because CUSTOMER.DBF is written into it.
constexpr char kData[] = "C:\\DATA";

// The driver stays loaded, so this is the script that the manager's copy follows.
Script& FreshScript() {
  static void* const driver = dlopen(ProgramPath("qodbf.dll").c_str(), RTLD_NOW);
  Script& script = *reinterpret_cast<ScriptFunction*>(dlsym(driver, kScriptExport))();
  // The assignment replaces the entire script, so calls, failures and rows left by an earlier test
  // are gone, and each field not named here returns to its default. A test that needs other
  // answers sets them after this.
  return script = {.numbers = {{SQL_ODBC_SQL_CONFORMANCE, SQL_OSC_CORE}},
                   .types = {{"CHAR", "1"}, {"NUMERIC", "6"}, {"FLOAT", "7"}, {"LOGICAL", "-7"}},
                   .result_columns = {{"NAME"}},
                   .result_rows = {{"Ann"}}};
}

// Runs ODBCDRV against the scripted driver, with C: and the Windows directory both pointing into
// one scratch directory. Order matters among the members: the script is reset first, and root_
// comes before windows_, which takes its path and is destroyed before it.
class Dbase : public OdbcTest {
 protected:
  void SetUp() override {
    // The name is in upper case here, though the file is loaded as qodbf.dll above. In the options
    // it stands between two other settings, so each test also depends on DRIVER= being found
    // inside a longer string.
    const std::string path = platform::JoinPath(*platform::ProgramDirectory(), "QODBF.DLL");
    root_.Write("qodbf.INI", "[config]\nQuarrix=yes\ntable=file\n");
    root_.Write("DATA/CUSTOMER.DBF", "");
    ASSERT_TRUE(platform::MapDrive(platform::DriveNumber('C'), root_.native().string()).ok());
    ASSERT_EQ(driver_.Open({.options = "dsn=x DRIVER=" + path + " b=c"}), RC_OK);
  }

  void TearDown() override {
    // The base closes the database and the driver while C: still leads to the scratch directory.
    // Only then is the drive mapped back to the root and odbc.ini emptied, so that a C:\DATA
    // registered by one test is not found by the next.
    OdbcTest::TearDown();
    EXPECT_TRUE(platform::MapDrive(platform::DriveNumber('C'), "/").ok());
    OdbcHome().Write("odbc.ini", "");
    WriteOdbcIni(kData, nullptr, nullptr);
  }

  void Open(const char* directory = kData) {
    // A failed ASSERT leaves only this helper, not the test that called it, so the message of the
    // database is added here, where it is still the one that explains the failure.
    ASSERT_EQ(db_.Open({.name = directory}), RC_OK) << db_.last_error().message;
  }

  static std::string Registered(const char* section, const char* key) {
    // Reads the file itself and not through the driver manager, which may still remember an
    // earlier state.
    return platform::Profile(OdbcHome().dos("odbc.ini")).Get(section, key);
  }

  // The calls since the last look.
  std::vector<std::string> Calls() { return std::exchange(script_.calls, {}); }

  Script& script_ = FreshScript();
  ScratchDirectory root_;
  ScopedWindowsDirectory windows_{root_.native()};
};

TEST_F(Dbase, ADirectoryStaysRegisteredOnceItHasOpened) {
  // A scripted failure is used up by the call that meets it: the Open further down succeeds
  // without the script being changed.
  script_.next_failure["SQLConnect"] = {"28000", "no entry"};
  EXPECT_EQ(db_.Open({.name = kData}), RC_BAD_AUTHORIZATION);
  // A directory has to be registered before the manager can connect to it, so a refused connection
  // must take the entry out again.
  EXPECT_THAT(OdbcHome().Read("odbc.ini"), testing::Not(HasSubstr(kData)));

  Open();
  ASSERT_EQ(db_.Close(), RC_OK);
  EXPECT_EQ(Registered("ODBC Data Sources", kData), "Quarrix");
  EXPECT_EQ(Registered(kData, "driver"), ProgramPath("qodbf.dll"));
  // The bare file name is looked up in the Windows directory, which is root_ for the time of the
  // test. No such file was written by the test, so the value comes from opening the database.
  EXPECT_EQ(platform::Profile("QEX.INI").Get("qodbf", "locking"), "file");
}

TEST_F(Dbase, TheUsersOwnSettingsAreLeftAlone) {
  root_.Write("QEX.INI", "[qodbf]\nlocking=record\n");
  const ScopedDataSource own(ProgramPath("qodbf.dll"), {{"Database", "D:\\SALES"}});
  // The second Open succeeds only if the failed one has left the source's section in place. That
  // is the opposite of a directory's entry, which goes when the connection fails.
  script_.next_failure["SQLConnect"] = {"08001", "busy"};
  EXPECT_EQ(db_.Open({.name = own.name()}), RC_BAD_ARGUMENT);
  Open(own.name().c_str());
  EXPECT_EQ(platform::Profile("QEX.INI").Get("qodbf", "locking"), "record");
  ASSERT_EQ(db_.DropView("v"), RC_OK);
  // The path before the view comes from the source's own Database setting, not from its name, and
  // the view's name is put in upper case.
  EXPECT_THAT(Calls(), ElementsAre("DROP VIEW D:\\SALES\\V"));
}

TEST_F(Dbase, OnlyADirectoryWithAPlainNameIsRegistered) {
  // Both directories exist, so only their names stand in the way: in an ini file a ] ends a
  // section's name and a = ends a key. The other two names fail because one directory is absent
  // and the other is a file.
  root_.Write("A]B/X", "");
  root_.Write("A=B/X", "");
  const std::string before = OdbcHome().Read("odbc.ini");
  for (const char* name : {"C:\\NODIR", "C:\\DATA\\CUSTOMER.DBF", "C:\\A]B", "C:\\A=B"}) {
    EXPECT_EQ(db_.Open({.name = name}), RC_UNKNOWN_DATABASE) << name;
  }
  EXPECT_EQ(OdbcHome().Read("odbc.ini"), before);
}

TEST_F(Dbase, TheListHasTheCurrentDirectoryAndTheDriversOwnSources) {
  const ScopedDataSource other(kSqliteDriver);
  // A source counts as the driver's own by the file name of its driver alone. Neither the
  // directory, which differs from the one in the options, nor the case of the letters matters. The
  // SQLite source is left out.
  const ScopedDataSource own("/opt/odbc/QODBF.DLL");
  const ScopedCurrentDirectory current(root_.dos("DATA"));
  const auto names = [this](const std::string& filter, int16_t code = RC_OK) {
    std::vector<host::ListItem> items;
    EXPECT_EQ(driver_.ListDatabases(items, filter), code) << filter;
    Lines lines;
    for (const host::ListItem& item : items) lines.push_back(item.name);
    return lines;
  };
  EXPECT_THAT(names(""), ElementsAre(root_.dos("DATA"), own.name()));
  // A filter that is an existing directory comes back as it was spelled, in lower case here.
  EXPECT_THAT(names("c:\\data"), ElementsAre("c:\\data"));
  EXPECT_THAT(names("C:\\NODIR", RC_UNKNOWN_DATABASE), IsEmpty());
  // With the settings gone, the same absent directory is listed and the call succeeds. The driver
  // has not been opened again in between, so the file is read anew for the list.
  root_.Write("qodbf.INI", "");
  EXPECT_THAT(names("C:\\NODIR"), ElementsAre("C:\\NODIR"));

  // Within a word, the keyword binds no driver.
  ASSERT_EQ(driver_.Close(), RC_OK);
  ASSERT_EQ(driver_.Open({.options = "odbcdriver=qodbf.dll"}), RC_OK);
  EXPECT_THAT(names(""), testing::UnorderedElementsAre(other.name(), own.name()));
}

TEST_F(Dbase, TablesAreFilesInTheCatalog) {
  // The fields are in the order of the ODBC catalog results: qualifier, owner, name and type for a
  // table; for a column its name, type number, type name, precision, length and scale after the
  // first three. The second column has a type number that is not known and nothing after it.
  script_.tables = {{{}, {}, "DEPT.DBF", "SYSTEM TABLE"}, {{}, kData, "EMPLOYEE.DBF", "TABLE"}};
  script_.columns = {{{}, {}, "ANY", "PAY", "6", {}, {}, "8", "2"}, {{}, {}, "ANY", "ODD", "-99"}};
  // The backslash at the end must not be doubled in the paths: the calls below have C:\DATA and
  // C:\DATA\EMPLOYEE.
  Open("C:\\DATA\\");
  host::Catalog catalog(db_);
  const auto get = [&](int16_t attribute) {
    Value value;
    EXPECT_EQ(catalog.Get(attribute, value), RC_OK);
    return Line({value});
  };
  ASSERT_EQ(catalog.Open(), RC_OK);
  ASSERT_EQ(catalog.FindTable("employee"), RC_OK);
  EXPECT_EQ(get(ATTRIBUTE_TABLE_NAME), "EMPLOYEE");
  EXPECT_EQ(get(ATTRIBUTE_TABLE_OWNER), "");
  ASSERT_EQ(catalog.NextColumn(), RC_OK);
  EXPECT_EQ(get(ATTRIBUTE_COLUMN_OPTIONS), "SCALE=02");
  ASSERT_EQ(catalog.NextColumn(), RC_OK);
  EXPECT_EQ(get(ATTRIBUTE_COLUMN_OPTIONS), "");
  EXPECT_EQ(get(ATTRIBUTE_COLUMN_TYPE), "0");
  EXPECT_EQ(get(ATTRIBUTE_COLUMN_SCALE), "0");
  // The table is asked for with its extension, since the catalog lists files, but its columns are
  // asked for by path without one. The rows for ANY are taken although the table is EMPLOYEE, so
  // this driver's column rows are not compared with the table's name.
  EXPECT_THAT(Calls(), ElementsAre("tables C:\\DATA employee.dbf", "columns C:\\DATA\\EMPLOYEE"));
}

TEST_F(Dbase, AnotherDriverWhoseTablesAreFilesHasTheirColumnsCounted) {
  script_.tables = {{{}, {}, "A_B.TXT", "TABLE"}};
  // An underscore matches any character in a catalog pattern, so a request for A_B may bring the
  // columns of AXB too. Those must be left out, while A_B with and without its extension is the
  // same table, which gives 2 of the 3 rows.
  script_.columns = {{{}, {}, "A_B", "X"}, {{}, {}, "AXB", "Y"}, {{}, {}, "A_B.TXT", "Z"}};
  root_.Write("text.INI", "[config]\nQuarrix=yes\ntable=file\n");
  const ScopedDataSource source(ProgramPath("qodbf.dll"));
  ASSERT_EQ(driver_.Close(), RC_OK);
  // The options name text.dll and so select text.INI, while the source itself still connects
  // through the scripted driver.
  ASSERT_EQ(driver_.Open({.options = "driver=text.dll"}), RC_OK);
  Open(source.name().c_str());

  host::Catalog catalog(db_);
  Value count;
  ASSERT_EQ(catalog.Open(), RC_OK);
  ASSERT_EQ(catalog.NextTable(), RC_OK);
  ASSERT_EQ(catalog.Get(ATTRIBUTE_COLUMN_COUNT, count), RC_OK);
  EXPECT_EQ(count, Value::Short(2));
}

TEST_F(Dbase, AnIndexCommandGivesATableItsHint) {
  Open();
  const auto select = [this] {
    std::vector<host::Row> rows;
    EXPECT_EQ(host::SelectAll(db_, {.from = {"customer"}, .columns = {"name"}}, rows), RC_OK);
    // Taking the first call also shows that the index command before it was not passed on: if it
    // had been, it would stand here in place of the SELECT.
    return Calls().at(0);
  };
  // The same command given again answers 4 and leaves the hint as it is. Closing an index twice
  // answers 4 the second time in the same way.
  EXPECT_THAT(
      Codes(2, [&] { return db_.ExecuteCommand("set order to tag byname table customer"); }),
      ElementsAre(0, 4));
  EXPECT_EQ(select(), "SELECT NAME FROM C:\\DATA\\CUSTOMER (/byname)");
  EXPECT_THAT(Codes(2, [&] { return db_.ExecuteCommand(" Close Index table CUSTOMER"); }),
              ElementsAre(0, 4));
  EXPECT_EQ(select(), "SELECT NAME FROM C:\\DATA\\CUSTOMER");
  // The table may be given with its extension and still gets the hint of CUSTOMER. The path of the
  // index keeps its case, and the two spaces before the keyword do no harm, unlike those after
  // "to" in the list below.
  ASSERT_EQ(db_.ExecuteCommand("set index to file c:\\data\\byname.ndx  table customer.dbf"),
            RC_OK);
  EXPECT_EQ(select(), "SELECT NAME FROM C:\\DATA\\CUSTOMER (c:\\data\\byname.ndx/USE)");

  // Each command lacks a part, has a space too many, gives a table with a drive or has a name of
  // nine characters where eight are the limit.
  for (const char* command :
       {"set order to", "set order to  tag a table t", "set order to file a table t",
        "set order to tag a", "set order to tag a table ", "set order to tag a table c:t",
        "set order to tag a table ninechars", "set index to file c:\\ninechars.ndx table t"}) {
    EXPECT_EQ(db_.ExecuteCommand(command), RC_BAD_ARGUMENT) << command;
  }
  // A command that starts like an index command but is malformed is refused here and never reaches
  // the source as SQL.
  EXPECT_THAT(Calls(), IsEmpty());
}

TEST_F(Dbase, StatementsHaveItsOwnLiteralsAndSizes) {
  Open();
  // Day 36586 is 1 March 2000, which goes out in braces with the month first. The extension of the
  // table is dropped and the names are put in upper case.
  ASSERT_EQ(db_.Insert("t.dbf", {{"d", Value::Date(36586)}, {"b", Value::Boolean(true)}}), RC_OK);
  ASSERT_EQ(db_.CreateTable("t", {{"a", DOUBLE}, {"b", FLOAT}, {"c", BOOLEAN}}), RC_OK);
  // The name would lead out of the database's directory. Neither this nor the table with a date
  // column, for which the script offers no type, leaves a call behind.
  EXPECT_EQ(db_.DropTable("..\\t"), RC_GENERAL_FAILURE);
  EXPECT_EQ(db_.CreateTable("t", {{"d", BPDATE}}), RC_GENERAL_FAILURE);
  EXPECT_THAT(Calls(),
              ElementsAre("INSERT INTO C:\\DATA\\T (D, B) VALUES ( {03/01/2000}, T)",
                          "CREATE TABLE C:\\DATA\\T(A NUMERIC(19,9), B FLOAT(6), C LOGICAL)"));
  // The answer to this command is carried by the recorded message, so a refusal is the expected
  // result.
  EXPECT_EQ(db_.ExecuteCommand("?source"), RC_BAD_ARGUMENT);
  EXPECT_EQ(Recorded().message, "dBASE IV");
}

TEST_F(Dbase, AFetchedRowIsChangedThroughItsCursorUnlessItWasCut) {
  script_.result_rows = {{"Ann"}, {std::string(40, 'w')}};
  // ODBC lets a driver answer -1 when it does not know how many rows were changed. The record must
  // then say 0, not -1.
  script_.row_count = -1;
  Open();
  host::Query query(db_);
  ASSERT_EQ(query.Open({.from = {"t"}, .columns = {"name"}, .for_update = {"name"}}), RC_OK);
  ASSERT_EQ(query.Fetch(), RC_OK);
  ASSERT_EQ(query.UpdateCurrent({{"name", Value::Text("Bo")}}), RC_OK);
  ASSERT_EQ(query.DeleteCurrent(), RC_OK);
  EXPECT_EQ(Recorded().record.row_count, 0);
  EXPECT_THAT(
      Calls(),
      ElementsAre("SELECT NAME FROM C:\\DATA\\T FOR UPDATE OF NAME",
                  "UPDATE C:\\DATA\\T SET NAME = 'Bo' WHERE CURRENT OF SQL_CUR0x0123456789ab",
                  "DELETE FROM C:\\DATA\\T WHERE CURRENT OF SQL_CUR0x0123456789ab"));
  // The second row's 40 characters do not fit the column, so the fetch returns its own code
  // instead of a plain success.
  EXPECT_EQ(query.Fetch(), RC_TRUNCATED);
}

TEST_F(Dbase, AColumnThatCannotBeBoundIsRefused) {
  Open();
  host::Query query(db_);
  // The column before it is sound, so one column that cannot be bound is enough to refuse the
  // query. The same query object is opened again after the refusal.
  script_.result_columns = {{"A"}, {"B", SQL_CHAR, 0}};
  EXPECT_EQ(query.Open({.from = {"t"}}), RC_DATABASE_ERROR);
  script_.result_columns = {{"A"}, {"B", -99}};
  EXPECT_EQ(query.Open({.from = {"t"}}), RC_BAD_FIELD_TYPE);
}

TEST_F(Dbase, PackRunsOutsideATransaction) {
  Open();
  ASSERT_EQ(db_.ExecuteCommand("pack customer"), RC_OK);
  EXPECT_THAT(Calls(), ElementsAre("pack customer"));

  // With auto-commit off, the command is put between two switches. The first round fails, and the
  // call that turns auto-commit off again must be there all the same, or the rest of the
  // transaction would be committed piece by piece.
  script_.auto_commit = SQL_AUTOCOMMIT_OFF;
  script_.next_failure["SQLExecDirect"] = {"S0002", "no such file"};
  for (const int16_t code : {RC_TABLE_NOT_FOUND, RC_OK}) {
    EXPECT_EQ(db_.ExecuteCommand("PACK t"), code);
    EXPECT_THAT(Calls(), ElementsAre("auto-commit on", "PACK t", "auto-commit off"));
  }
}

TEST_F(Dbase, StatesBecomeReturnCodes) {
  // A message that starts with a bracket is kept as it is, and any other gets the driver's name in
  // front. The long one is cut to 254 characters: 12 for the prefix and 242 of the 300. States are
  // compared without regard to case. Of the two warnings, one is only recorded while the command
  // succeeds, and the other becomes the answer.
  const struct {
    Script::Diagnosis diagnosis;
    int16_t answer;
    int16_t recorded;
    std::string message;
  } cases[] = {
      {{"S0002", "[QE]no file"}, 43, 43, "[QE]no file"},
      {{"28000", "caf\xE9"}, 17, 17, "[qodbf.dll] caf\x82"},
      {{"s1001", "[full]"}, 19, 19, "[full]"},
      {{"00000", "[odd]"}, 92, 92, "[odd]"},
      {{"S0001", std::string(300, 'm')}, 42, 42, "[qodbf.dll] " + std::string(242, 'm')},
      {{"01S00", "[note]", SQL_SUCCESS_WITH_INFO}, 0, 92, "[note]"},
      {{"01004", "[cut]", SQL_SUCCESS_WITH_INFO}, 44, 44, "[cut]"},
  };
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.diagnosis.state);
    script_.next_failure["SQLExecDirect"] = c.diagnosis;
    EXPECT_EQ(db_.ExecuteCommand("anything"), c.answer);
    // A success between the failure and the look at the record must leave both code and message in
    // place.
    EXPECT_EQ(db_.ExecuteCommand("success changes nothing"), RC_OK);
    EXPECT_EQ(Recorded().code, c.recorded);
    EXPECT_EQ(Recorded().message, c.message);
  }
}

TEST_F(Dbase, TheSourcesAnswersBecomeCapabilities) {
  script_.numbers[SQL_FETCH_DIRECTION] = SQL_FD_FETCH_NEXT;
  script_.numbers[SQL_STRING_FUNCTIONS] = SQL_FN_STR_RTRIM | SQL_FN_STR_LOCATE;
  Open();
  CapabilityBitmap bitmap;
  ASSERT_EQ(db_.GetCapabilities(bitmap), RC_OK);
  // All 18 words are compared at once, so an answer that changes a bit elsewhere in the map shows
  // up too.
  EXPECT_THAT(
      std::span(bitmap.dwords, 18),
      ElementsAre(0xF5EDB000, 0xA0FB4000, 0xF2880000, 0, 0xFC400000, 0, 0x7FA00000, 0, 0xFC000000,
                  0xFFF40000, 0xFC000000, 0x41800000, 0, 0x80800000, 0, 0, 0xF0000000, 0xDC300000));
}

TEST_F(Dbase, CloseCommitsWhatIsPendingAndMayBeTriedAgain) {
  Open();
  ASSERT_EQ(db_.DeleteWhere("t", std::nullopt), RC_OK);
  // After the rollback nothing is pending, so Close sends no commit of its own.
  ASSERT_EQ(db_.Rollback(), RC_OK);
  ASSERT_EQ(db_.Close(), RC_OK);
  EXPECT_THAT(Calls(), ElementsAre(StartsWith("DELETE"), "rollback"));

  Open();
  ASSERT_EQ(db_.DeleteWhere("t", std::nullopt), RC_OK);
  script_.next_failure = {{"SQLTransact", {"40001", "deadlock"}},
                          {"SQLDisconnect", {"25000", "busy"}}};
  // The first Close fails in the commit, the second commits and then fails to disconnect, and the
  // third only disconnects. Hence two commits in the calls and not three: what has been committed
  // is not committed again.
  EXPECT_THAT(Codes(3, [&] { return db_.Close(); }), ElementsAre(92, 103, 0));
  EXPECT_THAT(Calls(), ElementsAre(StartsWith("DELETE"), "commit", "commit"));

  // A lost connection is not tried again once its failure has been reported.
  for (const char* lost : {"08S01", "08003", "08007"}) {
    Open();
    ASSERT_EQ(db_.DeleteWhere("t", std::nullopt), RC_OK);
    script_.next_failure = {{"SQLTransact", {lost, "no line"}}};
    EXPECT_NE(db_.Close(), RC_OK) << lost;
    // Success without a second commit in the calls shows that the change was given up with the
    // connection.
    EXPECT_EQ(db_.Close(), RC_OK) << lost;
    EXPECT_THAT(Calls(), ElementsAre(StartsWith("DELETE"), "commit")) << lost;
  }

  Open();
  // The database is left open on purpose; TearDown closes it before the driver, which then
  // succeeds.
  EXPECT_EQ(driver_.Close(), RC_DATABASES_OPEN);
}

}  // namespace
}  // namespace qx::test
