/*
 * Holds tests for real ODBC sources, written on the OdbcSource fixture and run for each Subject
 * that the suite is instantiated with. A test typically makes tables with Run() or the host's
 * calls, changes them through db(), and checks the generated SQL, the return code and the rows
 * read back. Where it matters what was committed, a second Connection reads the same source, since
 * the first would also see its own open transaction. Where sources differ, the expected result
 * depends on the Subject's name or on one of its fields.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "standins/host/catalog.h"
#include "tests/odbc/fixture.h"

namespace qx::test {
namespace {

using host::Apply;
using host::Value;
using testing::ElementsAre;
using testing::HasSubstr;

// Days are counted from 30 December 1899: 1 January 2000 is 36526, and January with the leap
// year's February adds 60.
constexpr double kFirstOfMarch2000 = 36586;

TEST_P(OdbcSource, RowsMakeTheRoundTrip) {
  ASSERT_TRUE(Ok(db().CreateTable("emp", {{"name", VARYING_LMBCS, 20}, {"pay", DOUBLE}})));
  const auto hire = [this](const char* name, const Value& pay) {
    EXPECT_TRUE(Ok(db().Insert("emp", {{"name", Value::Text(name)}, {"pay", pay}})));
  };
  // The host's byte 82 is an e with an acute accent, which the statement must carry as E9, its
  // place in the Windows code page.
  hire("caf\x82", Value::Double(1.5));
  EXPECT_EQ(GeneratedText(), "INSERT INTO emp (name, pay) VALUES ( 'caf\xE9', 1.5)");
  hire("it's me", Value::Double(200));
  hire("it's you", Value::Double(300));
  hire("idle", Value::Null(DOUBLE));

  EXPECT_EQ(Select({.from = {"emp"},
                    .columns = {"name", "pay"},
                    .where = host::And(Apply(OP_GT, "pay", Value::Double(100)),
                                       host::Like("name", Value::Text("it's%"))),
                    .order_by = {{"pay", false}}}),
            (Lines{"it's you|300", "it's me|200"}));
  EXPECT_EQ(GeneratedText(),
            "SELECT name, pay FROM emp WHERE (pay >100)  AND (name LIKE('it''s%')) "
            "ORDER BY pay DESC");

  // Only the pays of 200 and 300 qualify. The null pay of idle compares as unknown, so that row is
  // left alone and the count is 2.
  const host::Expr well_paid = Apply(OP_GT, "pay", Value::Double(100));
  ASSERT_TRUE(Ok(db().UpdateWhere("emp", {{"pay", Value::Double(400)}}, well_paid)));
  EXPECT_EQ(RowCount(), 2);
  // Finding no row is a success with a count of 0, not an error.
  ASSERT_TRUE(Ok(db().DeleteWhere("emp", host::Equal("name", Value::Text("nobody")))));
  EXPECT_EQ(RowCount(), 0);
  ASSERT_TRUE(Ok(db().DeleteWhere("emp", host::Equal("name", Value::Text("it's me")))));
  EXPECT_EQ(RowCount(), 1);
  EXPECT_EQ(Select({.from = {"emp"}}), (Lines{"caf\x82|1.5", "idle|null", "it's you|400"}));

  ASSERT_TRUE(Ok(db().DropTable("emp")));
  // The code for a missing table differs between sources and comes from the Subject, but the
  // message must name the table on each of them.
  EXPECT_EQ(db().DropTable("emp"), GetParam().unknown_table);
  EXPECT_THAT(db().last_error().message, HasSubstr("emp"));
  EXPECT_EQ(db().last_error().record.driver_code, -1);
}

TEST_P(OdbcSource, DatesAreFoundByTheirConstants) {
  ASSERT_TRUE(Ok(db().CreateTable("log", {{"d", BPDATE}, {"t", BPTIME}, {"s", BPDATETIME}})));
  // A time is a fraction of a day, so 0.5 is noon, and 34408.5 is noon on 15 March 1994.
  const host::Row row = {Value::Date(kFirstOfMarch2000), Value::Time(0.5),
                         Value::DateTime(34408.5)};
  ASSERT_TRUE(Ok(db().Insert("log", {{"d", row[0]}, {"t", row[1]}, {"s", row[2]}})));
  EXPECT_THAT(GeneratedText(),
              HasSubstr("{d '2000-03-01'}, {t '12:00:00'}, {ts '1994-03-15 12:00:00'}"));
  EXPECT_EQ(FirstRow("SELECT d, t, s FROM log"), row);

  // The date column must be found by a constant of either date type, Date or Days, so both are
  // tried against d.
  for (const host::Expr& condition :
       {host::Equal("d", row[0]), host::Equal("d", Value::Days(kFirstOfMarch2000)),
        host::Equal("t", row[1]), host::Equal("s", row[2])}) {
    EXPECT_EQ(Select({.from = {"log"}, .columns = {"d"}, .where = condition}), Lines{"36586"})
        << GeneratedText();
  }
}

TEST_P(OdbcSource, ColumnsComeInTheTypesThatTheHostAsksFor) {
  Run("CREATE TABLE t (n DOUBLE PRECISION, i INTEGER, c VARCHAR(10), d DATE, h TIME)");
  Run("INSERT INTO t VALUES (7.9, 40000, 'ab  ', '2000-03-01', '12:00:00')");
  host::Query query(db());
  ASSERT_TRUE(Ok(query.Prepare({.from = {"t"}})));
  // The three types are the wishes for numbers, dates and times, not for the first three columns:
  // n and i both arrive as long integers.
  ASSERT_TRUE(Ok(query.Describe({LONG_INTEGER, BPDAYS, BPSECONDS})));
  EXPECT_EQ(query.ColumnName(2), "c");
  // The size is twice the ten declared characters plus one, as a character can take two bytes in
  // LMBCS.
  EXPECT_EQ(query.columns()[2].value.buffer.size, 21);
  ASSERT_TRUE(Ok(query.OpenCursor()));
  ASSERT_TRUE(Ok(query.Fetch()));
  // 7.9 loses its fraction and is not rounded to 8, the text loses its trailing blanks, and noon
  // is 12 * 3600 = 43200 seconds.
  EXPECT_THAT(query.row(), ElementsAre(Value::Long(7), Value::Long(40000), Value::Text("ab"),
                                       Value::Days(kFirstOfMarch2000), Value::Seconds(43200)));

  EXPECT_EQ(query.SetTypes({LONG_INTEGER, PACKED_DECIMAL, DOUBLE, BPDAYS, BPTIME}), RC_BAD_VALUE);
  // Here only DOUBLE for the text column c can be the reason, because the other four types are
  // accepted for their columns elsewhere in this test.
  EXPECT_EQ(query.SetTypes({LONG_INTEGER, LONG_INTEGER, DOUBLE, BPDAYS, BPTIME}), RC_BAD_VALUE);
  ASSERT_TRUE(Ok(query.SetTypes({DOUBLE, SHORT_INTEGER, FIXED_LMBCS, BPDATE, BPTIME})));
  // Opening again rewinds, and the direction is not looked at.
  ASSERT_TRUE(Ok(query.OpenCursor()));
  ASSERT_TRUE(Ok(query.Fetch(DIRECTION_PRIOR)));
  // 40000 is above 32767, the most a short integer holds, so that column carries a status in place
  // of a value while the fetch succeeds and the other columns are filled.
  EXPECT_EQ(Line(query.row()), "7|status -3|ab|36586|0.5");
  // Asked for as FIXED_LMBCS, the text keeps the trailing blanks that the first fetch dropped.
  EXPECT_EQ(query[2].text(), "ab  ");
  EXPECT_EQ(query.Fetch(), RC_END_OF_DATA);
}

TEST_P(OdbcSource, EveryAnsiCharacterComesBack) {
  Run("CREATE TABLE t (c VARCHAR(20))");
  // The host hands over lmbcs, the statement must contain ansi, and the host gets fetched back.
  // The first and last differ where several spellings share one character: 0F 29 and a plain tab
  // are both written as a tab, which returns as 01 09. A character that the code page lacks
  // becomes a question mark, and a lead byte with nothing after it, as at the end of "cut", is
  // dropped.
  const struct {
    std::string lmbcs;
    std::string ansi;
    std::string fetched;
  } cases[] = {
      {"\x80\xE1", "\xC7\xDF", "\x80\xE1"},
      {"\x06\xE6\x01\x3D", "\x8A\x80", "\x06\xE6\x01\x3D"},
      {"\x01\x07", "\x95", "\x01\x07"},
      {"\x01\x09|\x0F\x29|\t|", "\t|\t|\t|", "\x01\x09|\x01\x09|\x01\x09|"},
      {"\x0F\x2A\x0F\x2D\r\n", "\n\r\r\n", "\x01\x0A\x01\x0D\x01\x0D\x01\x0A"},
      {"\x10\x88\x9F|\x0F\x20|\x0F\x21|\x0F\x2C|\x0Bx|", "?|?|?|?|?|", "?|?|?|?|?|"},
      {"cut\x06", "cut", "cut"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Ok(db().Insert("t", {{"c", Value::Text(c.lmbcs)}})));
    EXPECT_THAT(GeneratedText(), HasSubstr('\'' + c.ansi + '\''));
    EXPECT_EQ(Select({.from = {"t"}}), Lines{c.fetched});
    // The table is emptied so that the next case finds its own row alone.
    ASSERT_TRUE(Ok(db().DeleteWhere("t", std::nullopt)));
  }
}

// A bullet that the source holds reaches the host as LMBCS 01 07, and that text, given back, is the
// bullet again: it finds its row, and writing it leaves the source's character as it was.
TEST_P(OdbcSource, ASourcesBulletMakesTheRoundTripThroughTheHost) {
  // Each source builds the character from byte 95, the bullet of the Windows code page, in its own
  // SQL. The statement itself is plain ASCII, so storing the bullet does not depend on the text
  // conversion under test. A Subject whose name is not listed here makes at() throw.
  const std::map<std::string, std::string> bullets = {
      {"Sqlite", "'a' || CAST(X'95' AS TEXT)"},
      {"MariaDb", "CONCAT('a', _latin1 X'95')"},
      {"Postgres", "'a' || convert_from('\\x95'::bytea, 'WIN1252')"},
  };
  const std::string bullet = bullets.at(GetParam().name);
  Run("CREATE TABLE t (c VARCHAR(5))");
  Run("INSERT INTO t VALUES (" + bullet + ")");
  const Value fetched = FirstRow("SELECT c FROM t").at(0);
  ASSERT_EQ(fetched, Value::Text("a\x01\x07"));

  EXPECT_EQ(Select({.from = {"t"}, .where = host::Equal("c", fetched)}), Lines{"a\x01\x07"});
  ASSERT_TRUE(Ok(db().UpdateWhere("t", {{"c", fetched}}, std::nullopt)));
  // The comparison uses the source's own expression again, which would not match if the update had
  // stored another character that merely reads back alike.
  EXPECT_EQ(FirstRow("SELECT COUNT(*) FROM t WHERE c = " + bullet).at(0).bytes, "1");
}

// A truth value goes into, and is found in, a column of numbers or of text, as T and F do.
TEST_P(OdbcSource, TruthValuesFitNumberAndTextColumns) {
  Run("CREATE TABLE t (n INTEGER, s SMALLINT, c VARCHAR(5))");
  for (const bool truth : {false, true}) {
    const Value value = Value::Boolean(truth);
    ASSERT_TRUE(Ok(db().Insert("t", {{"n", value}, {"s", value}, {"c", value}})))
        << GeneratedText() << db().last_error().message;
  }
  for (const char* column : {"n", "s"}) {
    EXPECT_EQ(
        Select(
            {.from = {"t"}, .columns = {"n"}, .where = host::Equal(column, Value::Boolean(true))}),
        Lines{"1"})
        << GeneratedText() << db().last_error().message;
  }
  // True in order_by means ascending, so the row of the false value, with n = 0, comes first.
  EXPECT_EQ(Select({.from = {"t"}, .columns = {"c"}, .order_by = {{"n", true}}}),
            (Lines{"0", "1"}));
}

TEST_P(OdbcSource, NoTextChangesWhatAStatementDoes) { ExpectTextsToStayValues(); }

TEST_P(OdbcSource, FunctionsAreSpeltForTheSource) {
  CreateItems();
  const host::Expr one = Value::Double(1);
  EXPECT_EQ(Select({.from = {"items"},
                    .columns = {Apply(OP_UPPER, "title"), Apply(OP_LOWER, Value::Text("AB"))},
                    .where = host::Equal("id", one)}),
            Lines{"BOLT|ab"});
  // The logarithm passes 1 at about 2.718, so ids 3, 4 and 5 remain.
  EXPECT_EQ(Ids(Apply(OP_GT, Apply(OP_LN, "id"), one)), "345");
  // The order of the arguments shows here: the angle for (1, 1) is 0.79 and for (2, 1) already
  // 1.11, so only id 1 is left. Swapped, the angles would all be below 1 and all five ids would
  // come back.
  EXPECT_EQ(Ids(Apply(OP_LT, Apply(OP_ATAN2, "id", one), one)), "1");
}

// Whatever the source's ODBC driver announces, less what ODBCDRV's settings for it take back.
TEST_P(OdbcSource, AnnouncedFunctionsRun) {
  CreateItems();
  const host::Expr two = Value::Long(2);
  const host::Expr letter = Value::Text("o");
  // The arc sine and arc cosine are defined from -1 to 1 only, which the ids exceed.
  const host::Expr half = Value::Double(0.5);
  const std::pair<Capability, host::Expr> calls[] = {
      {MATH_ABS, Apply(OP_ABS, "id")},
      {MATH_ACOS, Apply(OP_ACOS, half)},
      {MATH_ASIN, Apply(OP_ASIN, half)},
      {MATH_ATAN, Apply(OP_ATAN, "id")},
      {MATH_COS, Apply(OP_COS, "id")},
      {MATH_EXP, Apply(OP_EXP, "id")},
      {MATH_LN, Apply(OP_LN, "id")},
      {MATH_MOD, Apply(OP_MOD, "qty", two)},
      {MATH_PI, Apply(OP_PI)},
      {MATH_SIN, Apply(OP_SIN, "id")},
      {MATH_SQRT, Apply(OP_SQRT, "id")},
      {MATH_TAN, Apply(OP_TAN, "id")},
      {STRING_FIND, Apply(OP_FIND, letter, "title")},
      {STRING_LEFT, Apply(OP_LEFT, "title", two)},
      {STRING_MID, Apply(OP_MID, "title", two, two)},
      {STRING_RIGHT, Apply(OP_RIGHT, "title", two)},
      {STRING_LENGTH, Apply(OP_LENGTH, "title")},
      {STRING_LOWER, Apply(OP_LOWER, "title")},
      {STRING_UPPER, Apply(OP_UPPER, "title")},
      {STRING_TRIM, Apply(OP_TRIM, "title")},
      {STRING_REPEAT, Apply(OP_REPEAT, "title", two)},
      {STRING_REPLACE, Apply(OP_REPLACE, "title", letter, letter)},
      {DATE_NOW, Apply(OP_NOW)},
      {DATE_TODAY, Apply(OP_TODAY)},
      {DATE_CLOCK, Apply(OP_CLOCK)},
      {DATE_YEAR, Apply(OP_YEAR, Apply(OP_NOW))},
      {DATE_MONTH, Apply(OP_MONTH, Apply(OP_NOW))},
      {DATE_HOUR, Apply(OP_HOUR, Apply(OP_NOW))},
      {DATE_MINUTE, Apply(OP_MINUTE, Apply(OP_NOW))},
      {DATE_SECOND, Apply(OP_SECOND, Apply(OP_NOW))},
  };
  for (const auto& [item, call] : calls) {
    // A function that is not announced need not work, so it is passed over.
    if (!Can(item)) continue;
    // The value itself is not checked, only that the source accepts the call and gives something
    // other than null for item 1.
    EXPECT_THAT(Ids(host::Not(host::IsNull(call))), HasSubstr("1")) << item << GeneratedText();
  }
}

TEST_P(OdbcSource, ATableHasOnlyItsOwnColumns) {
  // In a search pattern the underscore stands for any one character, so a_b would also match axb,
  // and c_d would match cxd. The names are chosen so that a lookup that treats them as patterns
  // finds too much.
  Run("CREATE TABLE axb (other INTEGER)");
  Run("CREATE TABLE a_b (cxd INTEGER, c_d VARCHAR(7) NOT NULL, z INTEGER)");
  std::vector<host::ColumnInfo> columns;
  ASSERT_TRUE(Ok(host::ListColumns(db(), "axb", columns)));
  EXPECT_EQ(columns.size(), 1u);

  host::Catalog catalog(db());
  const auto get = [&](int16_t attribute) {
    Value value;
    EXPECT_TRUE(Ok(catalog.Get(attribute, value)));
    return value;
  };
  ASSERT_TRUE(Ok(catalog.Open()));
  ASSERT_TRUE(Ok(catalog.FindTable("a_b")));
  EXPECT_EQ(get(ATTRIBUTE_OBJECT_KIND), Value::UShort(OBJECT_TABLE));
  std::string names;
  while (catalog.NextColumn() == RC_OK) {
    // The count belongs to the table and is the same whichever column is current.
    EXPECT_EQ(get(ATTRIBUTE_COLUMN_COUNT), Value::Short(3));
    names += get(ATTRIBUTE_COLUMN_NAME).bytes + ' ';
  }
  EXPECT_EQ(names, "cxd c_d z ");
  // The loop has already been told that there are no more columns, so one more step is a call out
  // of order.
  EXPECT_EQ(catalog.NextColumn(), RC_SEQUENCE);

  ASSERT_TRUE(Ok(catalog.Open()));
  ASSERT_TRUE(Ok(catalog.FindTable("a_b")));
  // The type and the NOT NULL below tell c_d from cxd, which is a nullable integer and comes first
  // in the table.
  ASSERT_TRUE(Ok(catalog.FindColumn("c_d")));
  EXPECT_EQ(get(ATTRIBUTE_COLUMN_TYPE), Value::UShort(VARYING_LMBCS));
  EXPECT_EQ(get(ATTRIBUTE_COLUMN_NULLABLE), Value::UShort(0));
}

TEST_P(OdbcSource, ALookupDeliversTheWholeNameOrNothing) {
  // 39 characters is the longest name that can be looked up here, as the search with 40 below
  // shows. The table of 63 stands for names that a source allows but a lookup cannot ask for.
  const std::string longest(39, 'n');
  const std::string whole(63, 'w');
  Run("CREATE TABLE " + longest + " (" + longest + " INTEGER, b INTEGER)");
  Run("CREATE TABLE " + whole + " (" + whole + " INTEGER)");
  host::Catalog catalog(db());
  Value value;
  const auto name_of = [&](int16_t attribute) {
    EXPECT_TRUE(Ok(catalog.Get(attribute, value)));
    return value.bytes;
  };
  ASSERT_TRUE(Ok(catalog.Open()));
  EXPECT_EQ(catalog.Get(ATTRIBUTE_TABLE_NAME, value), RC_SEQUENCE);
  // As a pattern the percent sign would match both tables, and 39 times w is the beginning of the
  // longer name, which must not pass for a table cut to that length.
  for (const std::string& name : {std::string("absent"), std::string("%"), std::string(39, 'w')}) {
    EXPECT_EQ(catalog.FindTable(name), RC_TABLE_NOT_FOUND) << name;
  }

  ASSERT_TRUE(Ok(catalog.FindTable(longest)));
  EXPECT_EQ(catalog.Get(ATTRIBUTE_COLUMN_NAME, value), RC_SEQUENCE);
  EXPECT_EQ(catalog.FindColumn("absent"), RC_COLUMN_ERROR);
  // Asked again, FindColumn does not deliver the same column twice: the first repeat ends the
  // search, and the next gives another code.
  EXPECT_THAT(Codes(3, [&] { return catalog.FindColumn(longest); }), ElementsAre(0, 14, 103));
  // A lookup by name limits the walk to that name, so the other table is not reached although it
  // exists.
  EXPECT_THAT(Codes(2, [&] { return catalog.NextTable(); }), ElementsAre(14, 103));

  // A name too long to look for is none: every table and column is listed.
  ASSERT_TRUE(Ok(catalog.Open()));
  std::vector<std::string> tables;
  // The first table comes from FindTable itself, so its code starts the loop and NextTable
  // delivers the rest. Their order is left open in the check.
  for (int16_t code = catalog.FindTable(whole); code == RC_OK; code = catalog.NextTable()) {
    tables.push_back(name_of(ATTRIBUTE_TABLE_NAME));
  }
  EXPECT_THAT(tables, testing::UnorderedElementsAre(longest, whole));
  ASSERT_TRUE(Ok(catalog.Open()));
  ASSERT_TRUE(Ok(catalog.FindTable(longest)));
  std::vector<std::string> columns;
  for (int16_t code = catalog.FindColumn(std::string(40, 'n')); code == RC_OK;
       code = catalog.NextColumn()) {
    columns.push_back(name_of(ATTRIBUTE_COLUMN_NAME));
  }
  EXPECT_THAT(columns, ElementsAre(longest, "b"));

  host::Query query(db());
  // A query has no such limit on names and reports the column with all 63 characters.
  ASSERT_TRUE(Ok(query.Open({.from = {whole}})));
  EXPECT_EQ(query.ColumnName(0), whole);
}

TEST_P(OdbcSource, AChangeTouchesOnlyItsRows) {
  Run("CREATE TABLE a (id INTEGER, k INTEGER)");
  Run("CREATE TABLE b (id INTEGER)");
  Run("INSERT INTO a VALUES (1, 10), (2, 20), (3, 30)");
  Run("INSERT INTO b VALUES (3)");

  // Subtracting -5 from 10 gives 15. The blank between the two minus signs matters, because two in
  // a row begin a comment in SQL.
  ASSERT_TRUE(Ok(db().UpdateWhere("a", {{"k", Apply(OP_MINUS, "k", Value::Long(-5))}},
                                  host::Equal("id", Value::Long(1)))));
  EXPECT_THAT(GeneratedText(), HasSubstr("k - -5"));
  // The numbers 0 and 1 tell the id of the nested select from that of the statement around it. If
  // both meant the same table, the condition would hold for any row of b and the delete would
  // empty a. As it is, only id 3 has a partner.
  const host::Select partner = {.from = {"b"},
                                .where = host::Equal(host::Column("id", 0), host::Column("id", 1))};
  ASSERT_TRUE(Ok(db().DeleteWhere("a", Apply(OP_EXISTS, host::Nested(partner)))));
  EXPECT_EQ(Select({.from = {"a"}}), (Lines{"1|15", "2|20"}));
}

TEST_P(OdbcSource, WhatCannotBeWrittenWholeIsNotRun) {
  Run("CREATE TABLE t (c VARCHAR(3000))");
  Run("CREATE TABLE x (c INTEGER)");
  Run("INSERT INTO t VALUES ('kept')");
  // The column would take 3000 characters, so its width is not what stops the 2000 of this value.
  const Value long_text = Value::Text(std::string(2000, 'w'));
  EXPECT_EQ(db().Insert("t", {{"c", long_text}}), RC_GENERAL_FAILURE);
  // The row kept differs from the long text even if that were cut short, so a shortened statement
  // would delete it.
  EXPECT_EQ(db().DeleteWhere("t", Apply(OP_NEQ, "c", long_text)), RC_GENERAL_FAILURE);
  EXPECT_EQ(db().DropTable("x; DROP TABLE t"), RC_GENERAL_FAILURE);

  host::Request request(db().memory());
  // The single node names itself, index 0, as both operands, so a walk that simply followed the
  // operands would not end. It is passed straight to the operation table as a raw array of nodes.
  const std::vector<ConditionNode> cycle = {
      {.value = {.op = {OP_AND, {0, 0, NO_OPERAND}}}, .kind = NODE_OPERATOR}};
  EXPECT_EQ(db().Call(&DatabaseOpTable::DELETE_WHERE, request.Ref("t"), request.Array(cycle),
                      request.null(), nullptr, nullptr, nullptr),
            RC_GENERAL_FAILURE);
  EXPECT_EQ(Select({.from = {"t"}}), Lines{"kept"});
  // Reading x without an error also shows that it was not dropped by the call whose name held a
  // second statement.
  EXPECT_EQ(Select({.from = {"x"}}), Lines{});
}

// What a second connection finds in the table, sorted.
Lines RowsFor(Connection& reader, const std::string& table) {
  std::vector<host::Row> rows;
  EXPECT_EQ(host::SelectAll(reader.db, {.from = {table}}, rows), RC_OK);
  Lines lines;
  for (const host::Row& row : rows) lines.push_back(Line(row));
  // No order is asked of the source, so sorting makes the comparison independent of it.
  std::ranges::sort(lines);
  return lines;
}

// Whatever the host gives as a name, the source reads it as a name or refuses it.
TEST_P(OdbcSource, ANameStaysANameOnEverySource) {
  const char* const keyword = "\"select\"";
  // The backtick is MariaDB's own quoting character, so a name put between backticks would end
  // early here unless the inner one is doubled.
  const char* const quote_inside = "\"a`b\"";
  ASSERT_TRUE(Ok(db().CreateTable(
      "\"order\"", {{keyword, VARYING_LMBCS, 5}, {quote_inside, VARYING_LMBCS, 5}})));
  for (const char* key : {"a", "b"}) {
    ASSERT_TRUE(Ok(
        db().Insert("\"order\"", {{keyword, Value::Text(key)}, {quote_inside, Value::Text("x")}})));
  }
  Connection reader(GetParam());
  ASSERT_TRUE(Ok(reader.Open(*source_)));
  const Lines all = {"a|x", "b|x"};
  ASSERT_EQ(RowsFor(reader, "\"order\""), all);

  const Value a = Value::Text("a");
  // Most of these conditions would hold for both rows if the name were misread: null IS NULL and 1
  // = 1 are true everywhere. A wrong reading therefore shows up as lost or changed rows, not just
  // as a wrong code.
  const std::pair<const char*, std::function<int16_t()>> refused[] = {
      {"quoted and unknown",
       [&] {
         // A source that takes an unknown quoted name for a string would compare 'v' with 'a',
         // find them different and update both rows.
         return db().UpdateWhere("\"order\"", {{keyword, a}}, Apply(OP_NEQ, "\"v\"", a));
       }},
      {"quoted and unknown",
       [&] {
         // Read as a string, the name would equal the value and both rows would be deleted.
         return db().DeleteWhere("\"order\"", host::Equal("\"nosuch\"", Value::Text("nosuch")));
       }},
      {"unknown",
       [&] { return db().DeleteWhere("\"order\"", host::Equal("nosuch", Value::Text("nosuch"))); }},
      {"set and unknown",
       [&] {
         return db().UpdateWhere("\"order\"", {{"\"v\"", a}}, std::nullopt);
       }},
      {"unknown table", [&] { return db().DeleteWhere("\"v\"", std::nullopt); }},
      {"a keyword", [&] { return db().DeleteWhere("\"order\"", host::Equal("order", a)); }},
      {"a value's word", [&] { return db().DeleteWhere("\"order\"", host::IsNull("null")); }},
      {"a number", [&] { return db().DeleteWhere("\"order\"", host::Equal("1", Value::Long(1))); }},
      {"a quote in quotes",
       [&] { return db().DeleteWhere("\"order\"", host::IsNull("\"a\"\"b\"")); }},
  };
  for (const auto& [what, change] : refused) {
    EXPECT_NE(change(), RC_OK) << what << ": " << GeneratedText();
    // The reader looks after each change, so one that failed on paper but reached the table is
    // caught with its name.
    EXPECT_EQ(RowsFor(reader, "\"order\""), all) << what;
  }

  // The same names must still work when they are real columns, or refusing everything would pass
  // the test.
  EXPECT_EQ(Select({.from = {"\"order\""},
                    .columns = {quote_inside},
                    .where = host::Equal(keyword, Value::Text("b"))}),
            Lines{"x"});
  ASSERT_TRUE(Ok(db().UpdateWhere("\"order\"", {{quote_inside, Value::Text("y")}},
                                  host::Equal(keyword, Value::Text("b")))));
  EXPECT_EQ(RowCount(), 1);
  EXPECT_EQ(RowsFor(reader, "\"order\""), (Lines{"a|x", "b|y"}));
  ASSERT_TRUE(Ok(db().DeleteWhere("\"order\"", host::Equal(quote_inside, Value::Text("y")))));
  EXPECT_EQ(RowsFor(reader, "\"order\""), Lines{"a|x"});
  EXPECT_TRUE(Ok(reader.Close()));
}

// USER is a value on PostgreSQL and a name on MariaDB and SQLite, and after a point a name on all
// three; TODAY is a name on all three.
TEST_P(OdbcSource, AWordIsTakenAsANameWhereTheSourceReadsItAsOne) {
  ASSERT_TRUE(
      Ok(db().CreateTable("t", {{"\"user\"", VARYING_LMBCS, 5}, {"today", VARYING_LMBCS, 5}})));
  for (const char* key : {"a", "b"}) {
    ASSERT_TRUE(
        Ok(db().Insert("t", {{"\"user\"", Value::Text(key)}, {"today", Value::Text("x")}})));
  }
  Connection reader(GetParam());
  ASSERT_TRUE(Ok(reader.Open(*source_)));
  const bool is_a_name = GetParam().name != "Postgres";
  // On PostgreSQL the delete has to fail and leave both rows, since the bare word is not the
  // column there. Elsewhere it removes row a.
  EXPECT_EQ(Ok(db().DeleteWhere("t", host::Equal("user", Value::Text("a")))), is_a_name);
  EXPECT_EQ(RowsFor(reader, "t"), (is_a_name ? Lines{"b|x"} : Lines{"a|x", "b|x"}));

  // After the point, user is the column on all sources, so exactly row b changes.
  ASSERT_TRUE(Ok(db().UpdateWhere("t", {{"today", Value::Text("y")}},
                                  host::Equal("t.user", Value::Text("b")))));
  EXPECT_EQ(RowCount(), 1);
  // Row a is still there on PostgreSQL only, so the check asks for the changed row and not for the
  // whole table.
  EXPECT_THAT(RowsFor(reader, "t"), testing::Contains("b|y"));
  EXPECT_TRUE(Ok(reader.Close()));
}

// PostgreSQL reads a#1 as an operation on the column a, and MariaDB reads the rest as a comment.
TEST_P(OdbcSource, ASignInANameCannotCutTheStatement) {
  Run("CREATE TABLE t (a INTEGER)");
  Run("INSERT INTO t VALUES (1)");
  Run("INSERT INTO t VALUES (2)");
  for (const char* name : {"a#1", "a@1", "a#"}) {
    // As an exclusive or, a#1 = 0 is true for the row with 1, as 1 # 1 is 0. Cut off at the sign,
    // the condition could shrink to a, which is true for 1 and 2 alike. Either reading would lose
    // rows.
    EXPECT_NE(db().DeleteWhere("t", host::Equal(name, Value::Long(0))), RC_OK) << name;
    EXPECT_EQ(Select({.from = {"t"}}).size(), 2u) << name;
  }
}

// Whether or not the driver lets a word through as a name, no column called so leaves every row.
TEST_P(OdbcSource, NoWordThatANameMayBeDeletesARow) {
  Run("CREATE TABLE t (a INTEGER)");
  Run("INSERT INTO t VALUES (1)");
  for (const char* word :
       {"CURRENT",      "CURRENT_CATALOG",   "CURRENT_DATE",   "CURRENT_ROLE", "CURRENT_SCHEMA",
        "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_USER",   "DBSERVERNAME", "DEFAULT",
        "FALSE",        "LOCALTIME",         "LOCALTIMESTAMP", "NULL",         "SESSION_USER",
        "SITENAME",     "SYSTEM_USER",       "TODAY",          "TRUE",         "USER",
        "UTC_DATE",     "UTC_TIME",          "UTC_TIMESTAMP"}) {
    // A word read as null meets the first condition, and one read as a value other than zero meets
    // the second, so either reading would delete the row.
    for (const host::Expr& where : {host::IsNull(word), Apply(OP_NEQ, word, Value::Long(0))}) {
      EXPECT_NE(db().DeleteWhere("t", where), RC_OK) << word << ": " << GeneratedText();
    }
    EXPECT_EQ(Select({.from = {"t"}}).size(), 1u) << word;
  }
}

TEST_P(OdbcSource, APreparedStatementRunsAgainAndGoesWithTheConnection) {
  Run("CREATE TABLE t (n INTEGER)");
  host::Statement insert(db());
  // The line break is part of the test: a statement over two lines must be accepted as it is.
  ASSERT_TRUE(Ok(insert.Prepare("INSERT INTO t\nVALUES (1)")));
  EXPECT_EQ(insert.column_count(), 0);
  // Each run inserts a row without preparing again, which the count of 2 confirms.
  EXPECT_THAT(Codes(2, [&] { return insert.Execute(); }), ElementsAre(0, 0));
  ASSERT_TRUE(Ok(insert.Free()));
  EXPECT_EQ(FirstRow("SELECT COUNT(*) FROM t").at(0).bytes, "2");

  host::Statement select(db());
  host::Query query(db());
  ASSERT_TRUE(Ok(select.Prepare("SELECT n FROM t")));
  ASSERT_TRUE(Ok(query.Open(select)));
  ASSERT_TRUE(Ok(query.Close()));
  // The select was run by opening a query on it, and running it directly is refused even after
  // that query is closed.
  EXPECT_EQ(select.Execute(), RC_SEQUENCE);
  ASSERT_TRUE(Ok(select.Free()));
  EXPECT_TRUE(Ok(db().Close()));
}

TEST_P(OdbcSource, ATransactionThatACommandBeganEndsAsTheHostSays) {
  CreateItems();
  Connection reader(GetParam());
  ASSERT_TRUE(Ok(reader.Open(*source_)));
  // The ids are joined into one string and its characters sorted, which works because each id is a
  // single digit.
  const auto ids_for_reader = [&reader] {
    std::vector<host::Row> rows;
    EXPECT_EQ(host::SelectAll(reader.db, {.from = {"items"}, .columns = {"id"}}, rows), RC_OK);
    std::string ids;
    for (const host::Row& row : rows) ids += Line(row);
    std::ranges::sort(ids);
    return ids;
  };

  // The transaction is begun by a plain command, not by a call of the host's interface, and
  // Rollback() must still undo the delete within it.
  Run("BEGIN");
  ASSERT_TRUE(Ok(db().DeleteWhere("items", std::nullopt)));
  ASSERT_TRUE(Ok(db().Rollback()));
  EXPECT_EQ(Ids(), "12345");

  Run("BEGIN");
  ASSERT_TRUE(Ok(db().DeleteWhere("items", host::Equal("id", Value::Double(1)))));
  // The other connection keeps seeing all five rows until the commit, which proves that the delete
  // really was held in a transaction.
  EXPECT_EQ(ids_for_reader(), "12345");
  ASSERT_TRUE(Ok(db().Commit()));
  EXPECT_EQ(ids_for_reader(), "2345");

  // What was acknowledged within it outlives the connection, whichever slot changed it.
  Run("BEGIN");
  ASSERT_TRUE(Ok(db().Insert("items", {{"id", Value::Double(6)}})));
  Run("INSERT INTO items (id) VALUES (7)");
  ASSERT_TRUE(Ok(db().CreateTable("more", {{"n", LONG_INTEGER}})));
  // Closing without Commit() must keep the work, so the reader finds rows 6 and 7 and the new
  // table afterwards.
  ASSERT_TRUE(Ok(db().Close()));
  EXPECT_EQ(ids_for_reader(), "234567");
  std::vector<host::Row> rows;
  EXPECT_EQ(host::SelectAll(reader.db, {.from = {"more"}}, rows), RC_OK);
  EXPECT_TRUE(Ok(reader.Close()));
  ASSERT_TRUE(Ok(db().Open(source_->database_login)));

  // Without a transaction of the host's, each statement is committed as it runs.
  ASSERT_TRUE(Ok(db().DeleteWhere("items", host::Equal("id", Value::Double(7)))));
  // The delete was already final, so there is nothing to roll back and row 7 stays away.
  ASSERT_TRUE(Ok(db().Rollback()));
  EXPECT_EQ(Ids(), "23456");
}

TEST_P(OdbcSource, ThereAreNoPositionedChanges) {
  CreateItems();
  host::Query query(db());
  ASSERT_TRUE(Ok(query.Open({.from = {"items"}})));
  ASSERT_TRUE(Ok(query.Fetch()));
  // The query stands on a row, so the refusal is not for want of a position, and the ids below
  // show that nothing was deleted.
  EXPECT_EQ(query.DeleteCurrent(), RC_NOT_SUPPORTED);
  EXPECT_EQ(Ids(), "12345");
}

}  // namespace
}  // namespace qx::test
