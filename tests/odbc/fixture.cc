/*
 * Runs statements on a real source and reads back their text, row counts and rows, and checks
 * after each test with a host of its own that everything has been closed and returned. Row counts
 * and error details both come from the record that GET_LAST_ERROR fills, so RowCount belongs
 * directly after the statement it is about.
 */
#include "tests/odbc/fixture.h"

namespace qx::test {

Subject OdbcSubject() {
  return {
      .module = "ODBCDRV",
      // Every fetch goes forward, and both sources commit each statement by themselves.
      .broken_promises = {FETCH_PREV, FETCH_FIRST, FETCH_LAST, FETCH_RELATIVE, FETCH_ABSOLUTE,
                          CC_ROLLBACK},
      .unknown_table = RC_DATABASE_ERROR,
      .unknown_column = RC_DATABASE_ERROR,
      .existing_table = RC_DATABASE_ERROR,
  };
}

void OdbcSource::Run(const std::string& sql) { EXPECT_TRUE(Ok(db().ExecuteCommand(sql))) << sql; }

std::string OdbcSource::GeneratedText() {
  std::string text;
  EXPECT_TRUE(Ok(db().GetCommandText(text)));
  return text;
}

int32_t OdbcSource::RowCount() {
  ErrorRecord record = {};
  EXPECT_EQ(connection_->driver.Call(&DriverOpTable::GET_LAST_ERROR, nullptr, &record), RC_OK);
  return record.row_count;
}

host::Row OdbcSource::FirstRow(const std::string& sql) {
  // The statement is declared before the query that runs it, so it outlives the query.
  host::Statement statement(db());
  host::Query query(db());
  EXPECT_TRUE(Ok(statement.Prepare(sql)));
  EXPECT_TRUE(Ok(query.Open(statement)));
  EXPECT_TRUE(Ok(query.Fetch()));
  return query.row();
}

void OdbcSource::ExpectTextsToStayValues() {
  // The victim's single row shows whether a text broke out of its quotes and ran as SQL. The row
  // 'kept' shows whether a condition matched more than its own text, as OR 1=1 would.
  Run("CREATE TABLE victim (n INTEGER)");
  Run("INSERT INTO victim VALUES (1)");
  Run("CREATE TABLE t (c VARCHAR(60))");
  Run("INSERT INTO t VALUES ('kept')");
  const std::string texts[] = {
      "\\'); DELETE FROM victim; --", "\\' OR 1=1 --",   "a\\\\b\\", "'\\'", "\\",
      "it''s ? {d '2000-03-01'}",     "\\'? {fn NOW()}",
  };
  for (const std::string& text : texts) {
    const host::Value value = host::Value::Text(text);
    const host::Value changed = host::Value::Text(text + '!');
    ASSERT_TRUE(Ok(db().Insert("t", {{"c", value}}))) << text;
    EXPECT_EQ(Select({.from = {"t"}, .where = host::Equal("c", value)}), Lines{text})
        << GeneratedText();
    ASSERT_TRUE(Ok(db().UpdateWhere("t", {{"c", changed}}, host::Equal("c", value))));
    EXPECT_EQ(RowCount(), 1) << GeneratedText();
    EXPECT_EQ(Select({.from = {"t"}}), (Lines{text + '!', "kept"}));
    ASSERT_TRUE(Ok(db().DeleteWhere("t", host::Equal("c", changed))));
    EXPECT_EQ(Select({.from = {"t"}}), Lines{"kept"}) << GeneratedText();
    EXPECT_EQ(Select({.from = {"victim"}}), Lines{"1"});
  }
  Run("DROP TABLE victim");
  Run("DROP TABLE t");
}

void OdbcTest::TearDown() {
  // Closing goes from the inside out, since a driver with an open database refuses. Both calls
  // must also succeed for what was never opened or is closed already, so a test may close early.
  EXPECT_EQ(db_.Close(), RC_OK);
  EXPECT_EQ(driver_.Close(), RC_OK);
  EXPECT_EQ(host_.Problems(), "");
}

host::Error OdbcTest::Recorded() {
  ErrorRecord record = {};
  EXPECT_EQ(driver_.Call(&DriverOpTable::GET_LAST_ERROR, nullptr, &record), RC_OK);
  // The message is copied out of the host's memory, so the result does not depend on it
  // afterwards.
  return {record.return_code, std::string(host_.memory().Text(record.message)), record};
}

void SqliteTest::Open() {
  ASSERT_EQ(driver_.Open(), RC_OK);
  ASSERT_EQ(db_.Open({.name = source_.name()}), RC_OK) << db_.last_error().message;
}

}  // namespace qx::test
