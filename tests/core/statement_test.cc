// The texts that the statement slots send.

#include <cmath>

#include "standins/host/query.h"
#include "tests/core/fixture.h"

namespace qx::test {
namespace {

using namespace host;
using testing::ElementsAre;
using testing::IsEmpty;
using Op = DatabaseOpTable;

// Each test connects for itself, since the template overrides given to the connection differ.
// Sent() yields the texts that reached the controller and starts over, so a bare call to it
// discards what setting up has sent.
class Statements : public CoreTest {
 protected:
  // The last opening parenthesis is the one after VALUES, not the one of the column list. Starting
  // behind it and leaving off the final character strips both parentheses, so that VALUES (-5)
  // gives -5. This holds only while no literal has a parenthesis of its own. A text without any is
  // returned whole, which lets a failed expectation show it.
  std::string LiteralOf(const Value& value) {
    const std::string sql = Sent(db_.Insert("T", {{"A", value}}));
    const size_t start = sql.rfind('(');
    return start != std::string::npos ? sql.substr(start + 1, sql.size() - start - 2) : sql;
  }

  // The 6 is the length of "WHERE ". Anything that is not a DELETE comes back whole, so that a
  // mismatch shows what was there instead of a condition.
  std::string ConditionOf(const Expr& condition) {
    const std::string sql = Sent(db_.DeleteWhere("T", condition));
    return sql.starts_with("DELETE") ? sql.substr(sql.find("WHERE ") + 6) : sql;
  }

  // After these settings plain names go out bare, as in DROP TABLE T, which keeps the expected
  // texts short. They need the connection, so they follow Connect, and the closing Sent() drops
  // the texts of both steps.
  void ConnectUnquoted(std::string_view overrides = "") {
    Connect(overrides);
    Set("|DC0|DT0|DU0|DD0");
    Sent();
  }
};

QX_CORE_TEST_SUITE(Statements);

// Quotation marks inside a name and apostrophes inside a text are doubled, or they would end it
// early: T"1 becomes "T""1". Day 36526 is 2000-01-01 and the half day is noon.
TEST_P(Statements, InsertRunsAtOnce) {
  Connect();
  EXPECT_EQ(Sent(db_.Insert({"T\"1", "ann"}, {{"A", Value::Text("it's")},
                                              {"B", Value::Double(0.0001)},
                                              {"C", Value::DateTime(36526.5)},
                                              {"D", Value::Null(VARYING_BYTES)}})),
            R"(INSERT INTO "ann"."T""1" ("A","B","C","D") )"
            "VALUES ('it''s',1E-4,'2000-01-01 12:00:00.000',NULL)");
  EXPECT_EQ(controller_.flags, 0x0B10);
  EXPECT_EQ(controller_.runs, 1);
}

// A type's own null, such as NaN for a double or INT32_MIN for a long, is written as NULL. An
// infinity and a day number of 1e9 have no literal, so a replacement text is expected for them.
TEST_P(Statements, WriteEveryTypeAsALiteral) {
  Connect();
  const char* unwritable = "!!cannot write this value in SQL!!";
  // A packed number holds two digits a byte, with the sign in the last half byte. 12 34 0D with
  // scale 2 is 12340 with the sign D, thus -123.40, and the closing zero is dropped. The long one
  // has 25 bytes of two digits and a final 1 before the sign C, 51 digits in all, and keeps its
  // point although its scale is 0.
  const std::pair<Value, const char*> cases[] = {
      {Value::Boolean(true), "1"},
      {Value::Double(1000000), "1E6"},
      {Value::Double(-3e9), "-3.00000000000000E+009"},
      {Value::Double(NAN), "NULL"},
      {Value::Double(INFINITY), unwritable},
      {Value::Float(1.0F / 3), "0.3333333"},
      {Value::Long(INT32_MIN), "NULL"},
      {Value::Short(-5), "-5"},
      {Value::UShort(65535), "65535"},
      {Value::Packed("\x12\x34\x0D", 2), "-123.4"},
      {Value::Packed(std::string(25, '\x11') + '\x1C', 0),
       "111111111111111111111111111111111111111111111111111."},
      {Value::Text(""), "''"},
      {Value::Text("\x01\xAB", FIXED_BYTES), "X'01ab'"},
      {Value::DateTime(36526), "'2000-01-01'"},
      {Value::DateTime(1e9), unwritable},
      {Value::Time(0.75), "'18:00:00'"},
      {Value::Days(36526), "36526"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(LiteralOf(value), text);
  // Day 0 is 1899-12-30, so day 2 is 1900-01-01, the date in the TD setting. A moment on that day
  // is written as its time alone: 2.25 gives 06:00:00. With SD3, 1.23456 keeps three digits.
  Set("|TE1|TD19000101|SD3");
  EXPECT_EQ(LiteralOf(Value::DateTime(2.25)), "'06:00:00'");
  EXPECT_EQ(LiteralOf(Value::Double(1.23456)), "1.23");
}

// Entry -3 supplies the characters that literals are built from, here _ for a minus, a comma for
// the decimal point and e for the exponent. The backslash is itself doubled and also stands before
// the apostrophe, so a text that holds both cannot close its literal. With entry -37 empty a date
// and time is bare digits, and day 36558, 32 days after 2000-01-01, follows the sample in entry
// -40.
TEST_P(Statements, FollowTheTemplatesCharacters) {
  Connect("-3 = ~\"\"\"\"\"''~\\\\~~()_+,e[]{}%\n-37 =\n-40 = '6 Jan 87'");
  EXPECT_EQ(LiteralOf(Value::Text("a\\' --")), R"('a\\\' --')");
  EXPECT_EQ(LiteralOf(Value::Double(-1.5e-9)), "_1,5e_9");
  EXPECT_EQ(LiteralOf(Value::DateTime(36526.5)), "20000101120000");
  EXPECT_EQ(LiteralOf(Value::Date(36558)), "'2 Feb 00'");
}

// The slots' codes group the failures: 69 for data that cannot be written, 1 for a missing
// capability, and 20 both for a text that is too long and for a template that is wrong.
TEST_P(Statements, WhatCannotBeWrittenNeverReachesTheController) {
  ConnectUnquoted("-50 =\n-74 = LOCK %q");
  const Value bytes = Value::Bytes("x");
  EXPECT_TRUE(Failed(db_.Insert("T", {{"A", bytes}}), 69, "BAD_DATA"));
  // The last error's code is the slot's, never DBCORE's own number for the failure.
  EXPECT_EQ(db_.last_error().record.return_code, 69);
  EXPECT_TRUE(Failed(db_.DeleteWhere("T", Equal("A", bytes)), 69, "BAD_DATA"));
  EXPECT_TRUE(Failed(db_.Insert("T", {{"A", Value::Text("cut\x10\x83")}}), 69, "BAD_DATA"));
  // An unquoted name goes into the statement bare, so one with a semicolon or a blank could add
  // SQL of its own. The function name in the next condition is bare as well and is refused for the
  // same reason.
  EXPECT_TRUE(Failed(db_.DropTable("T; DROP TABLE U"), 69, "BAD_DATA"));
  EXPECT_TRUE(Failed(db_.DeleteWhere("T", Apply(OP_FUNCTION, Value::Text("1=1 OR F"), "A")), 69,
                     "BAD_DATA"));
  EXPECT_TRUE(Failed(db_.DropView("V"), 1, "CAPABLE"));
  EXPECT_EQ(db_.last_error().record.return_code, 1);
  // The 600 letters alone take up all of kStatementSize, which leaves no room for the INSERT
  // around them.
  EXPECT_TRUE(Failed(db_.Insert("T", {{"A", Value::Text(std::string(600, 'x'))}}), 20, "FMT_EOB"));
  EXPECT_EQ(db_.last_error().record.return_code, 20);
  EXPECT_TRUE(Failed(db_.DeleteWhere("T", Apply(OP_SIN, "A")), 20, "TPL_ERR"));
  EXPECT_EQ(db_.last_error().record.return_code, 20);
  EXPECT_TRUE(Failed(db_.LockTable("T"), 20, "TPL_ERR"));
  // The position is counted in the pattern from 1 and lies just past the wrong character. In LOCK
  // %q the q is the seventh, hence 8.
  EXPECT_EQ(db_.last_error().record.position, 8);
  // The comment statement also writes the owner by itself, as in COMMENT ann ann.T, and the owner
  // "a b" is refused even with DT1 and DU1 set. Sent() comes first, so that the texts of the
  // settings don't count in the last expectation.
  Set("|DT1|DU1");
  Sent();
  EXPECT_TRUE(
      Failed(db_.Call(&Op::COMMENT_ON_TABLE, request_.Ref({"T", "a b"}), ""), 69, "BAD_DATA"));
  EXPECT_THAT(Sent(), IsEmpty());
}

// Parentheses appear only where leaving them out would change the meaning. An OR inside an OR
// needs none, but inside an AND it does, and so does a difference that is subtracted. The blank in
// "- -2" matters too, as two adjoining hyphens would start an SQL comment. A comparison with null
// becomes IS NULL or IS NOT NULL, whichever side the null is on.
TEST_P(Statements, ConditionsHaveTheParenthesesThatTheyNeed) {
  ConnectUnquoted();
  const Value one = Value::Short(1);
  const Value null = Value::Null();
  const Expr nested = Nested({.from = {"U"}, .columns = {"B"}});
  const std::pair<Expr, const char*> cases[] = {
      {And(Or("A", Or("B", "C")), And(Not(And("D", "E")), "F")),
       "(A OR B OR C) AND NOT (D AND E) AND F"},
      {Apply(OP_MINUS, "A", Apply(OP_MINUS, Apply(OP_TIMES, "B", "C"), Value::Short(-1))),
       "A - (B * C - -1)"},
      {Between("A", one, Apply(OP_NEG, Value::Short(-2))), "A BETWEEN 1 AND - -2"},
      {In("A", {one, "B", Parameter(1)}), "A IN (1, B, ?)"},
      {Or(Equal("A", null), Apply(OP_NEQ, null, "B")), "A IS NULL OR B IS NOT NULL"},
      {Apply(OP_FUNCTION, Value::Text("SOUNDEX"), "A"), "SOUNDEX(A)"},
      {Equal(Apply(OP_WILDCARD, "A"), "B"), "A* = B"},
      {And(Apply(OP_ALL, "A", Apply(OP_LT), nested), "C"), "A < ALL (SELECT U.B FROM U) AND C"},
  };
  for (const auto& [condition, text] : cases) EXPECT_EQ(ConditionOf(condition), text);
}

// The expected statements follow the test template, not ordinary SQL, so ALTER ann.T DROP A
// without the word TABLE is right here. Nearly all of these go straight to the driver's entry
// points, with arguments that request_ lays out in host memory.
TEST_P(Statements, DefineObjects) {
  ConnectUnquoted();
  const TableRef* table = request_.Ref({"T", "ann"});
  const ChangeArguments key = request_.Change({{"A", "A"}, {"B", "B"}});
  // Points at the first item of the change, column A, which serves below as the single column to
  // drop and to label.
  const SelectItem* column = host_.memory().Lock<SelectItem>(key.items);
  ColumnDefinition added = request_.Definition({.name = "N", .type = DOUBLE});

  EXPECT_EQ(
      Sent(db_.CreateTable("T",
                           {{"A", VARYING_LMBCS, 20, 0, true},
                            {"B", PACKED_DECIMAL, 7, 2, false, "UNIQUE"},
                            {"C", 0xCF}},
                           "IN X")),
      "CREATE TABLE T (A VARCHAR(20) NOT NULL NULLS,B DECIMAL(7,2) NULLS UNIQUE,C TEXT) IN X");
  // This is refused with a code of its own, as a table needs at least one column.
  EXPECT_EQ(db_.CreateTable("T", {}), RC_NO_COLUMNS);
  EXPECT_EQ(Sent(db_.CreateView("V", {{"X"}}, {.from = {"T"}})),
            "CREATE VIEW V (X) AS SELECT T.* FROM T");
  // The array of orders runs parallel to the columns: the first value gives A its DESC, and an
  // ascending one writes nothing after B. The 1 before the items asks for UNIQUE.
  EXPECT_EQ(Sent(db_.Call(&Op::CREATE_INDEX, request_.Text("I"), table, 1, key.items, key.columns,
                          nullptr, request_.Array<int16_t>({ORDER_DESCENDING, ORDER_ASCENDING}))),
            "CREATE UNIQUE INDEX I ON ann.T (A DESC,B)");
  EXPECT_EQ(Sent(db_.Call(&Op::ALTER_TABLE, table, nullptr, ALTER_ADD, &added)),
            "ALTER TABLE ann.T ADD N FLOAT");
  EXPECT_EQ(Sent(db_.Call(&Op::ALTER_TABLE, table, column, ALTER_DROP, nullptr)),
            "ALTER ann.T DROP A");
  // An action that is neither ALTER_ADD nor ALTER_DROP is reported as unsupported.
  EXPECT_EQ(db_.Call(&Op::ALTER_TABLE, table, column, 5, nullptr), RC_NOT_SUPPORTED);
  EXPECT_EQ(Sent(db_.Call(&Op::RENAME_TABLE, table, "U", nullptr)), "RENAME ann.T U");
  EXPECT_EQ(Sent(db_.Call(&Op::COMMENT_ON_TABLE, table, "it's")), "COMMENT ann ann.T 'it''s'");
  EXPECT_EQ(Sent(db_.Call(&Op::LABEL_ON_COLUMN, table, column, "")), "LABEL ann.T A ''");
  EXPECT_EQ(Sent(db_.Call(&Op::CREATE_SYNONYM, request_.Text("S"), table, 1)),
            "CREATE PUBLIC SYNONYM S FOR ann.T");
  EXPECT_EQ(Sent(db_.Call(&Op::DROP_SYNONYM, request_.Text("S"), 0)), "DROP SYNONYM S");
  EXPECT_EQ(Sent(db_.Call(&Op::DROP_INDEX, table)), "DROP INDEX ann.T");
}

// The mask 0xA000 has two bits, 0x8000 and 0x2000, and two privileges come out; a mask of 0 writes
// none. Each list of names is passed as a count and a pointer, so names + 2 with a count of 1 is
// just c.
TEST_P(Statements, GrantLockAndIsolate) {
  ConnectUnquoted();
  const TableRef* table = request_.Ref("T");
  const char* names[] = {"a", "b", "c"};
  EXPECT_EQ(
      Sent(db_.Call(&Op::GRANT_TABLE, 0xA000, 1, table, 2, names, 1, names + 2, 1, 0, nullptr)),
      "GRANT SELECT,UPDATE(a,b) ON T TO c ONWARD");
  EXPECT_EQ(Sent(db_.Call(&Op::REVOKE_TABLE, 0, 1, table, 0, nullptr, 2, names, 0, 1, names + 2)),
            "REVOKE ON T FROM a,b BY c");
  // The two arrays are read in step. Overlapping them by one pairs a with b and b with c. With a
  // count of 0, as in the next call, everything after GRANT disappears.
  EXPECT_EQ(Sent(db_.Call(&Op::GRANT_DATABASE, 0, 2, names, names + 1)), "GRANT TO a=b,b=c");
  EXPECT_EQ(Sent(db_.Call(&Op::GRANT_DATABASE, 0, 0, names, names)), "GRANT");
  EXPECT_EQ(Sent(db_.Call(&Op::REVOKE_DATABASE, 0, 1, names)), "REVOKE a");
  EXPECT_EQ(Sent(db_.UnlockTable("T")), "LOCK T");
  EXPECT_EQ(Sent(db_.Call(&Op::SET_ISOLATION, 2, nullptr)), "ISOLATE TWO");
}

TEST_P(Statements, ChangeRowsOrOnlyGiveTheText) {
  ConnectUnquoted();
  EXPECT_EQ(Sent(db_.UpdateWhere("T", {{"A", Apply(OP_PLUS, "A", "B")}}, IsNull("B"))),
            "UPDATE T SET A=A + B WHERE B IS NULL");
  const ChangeArguments change = request_.Change({{"A", "A"}});
  EXPECT_EQ(Sent(db_.Call(&Op::INSERT_QUERY, request_.Ref("T"), 1,
                          host_.memory().Lock<SelectItem>(change.items),
                          request_.Query({.from = {"U"}, .columns = {"B"}}).description, nullptr,
                          nullptr, nullptr)),
            "INSERT INTO T (A) SELECT U.B FROM U");

  // The statements above have been run, so the count starts again to show that the next call runs
  // nothing.
  controller_.runs = 0;
  const char* reply = nullptr;
  // The last argument asks for the text instead of the deletion. The controller has no reply set
  // and so echoes what it was sent, which is why the reply still carries the 0x7F and TX in front
  // of the statement.
  EXPECT_EQ(db_.Call(&Op::DELETE_WHERE, request_.Ref("T"), request_.null(), request_.null(),
                     nullptr, "", &reply),
            RC_OK);
  EXPECT_STREQ(reply, "\x7FTXDELETE FROM T");
  EXPECT_EQ(controller_.runs, 0);
}

// The texts of a transaction don't replace the last statement: after the bar alone and TCC, the
// DROP TABLE can still be read. An empty command yields 32 and shows that text without running it,
// so the two runs at the end are DROP TABLE and VACUUM.
TEST_P(Statements, TheLastOneStaysVisibleAfterACommit) {
  ConnectUnquoted();
  const std::string table(100, 'T');
  ASSERT_EQ(db_.DropTable(table), RC_OK);
  Sent();
  EXPECT_EQ(Sent(db_.BeginTransaction()), "|");
  EXPECT_EQ(Sent(db_.Commit()), "|TCC");
  std::string text;
  db_.GetCommandText(text);
  EXPECT_EQ(text, "DROP TABLE " + table);
  EXPECT_EQ(Sent(db_.ExecuteCommand("")), "32: " + text);

  EXPECT_EQ(Sent(db_.ExecuteCommand("VACUUM")), "VACUUM");
  EXPECT_EQ(controller_.runs, 2);
}

// Question marks inside apostrophes or quotation marks are not parameters. Of the five here only
// the last two count, numbered 1 and 2. Preparing already tells the number of columns, yet runs
// nothing.
TEST_P(Statements, ArePreparedRunAndFreedWithACommit) {
  ConnectUnquoted();
  AnswerWith({{{"A"}}, {{{"x"}}}});
  Statement statement(db_);
  ASSERT_EQ(statement.Prepare("SELECT '?''?', \"?\", ? WHERE ?"), RC_OK);
  EXPECT_THAT(controller_.parameter_numbers, ElementsAre(1, 2));
  EXPECT_EQ(statement.column_count(), 1);
  EXPECT_EQ(controller_.runs, 0);

  const char* text = nullptr;
  // The text asked for here is the controller's reference to the current row, and it's a cursor
  // error as long as there is none.
  EXPECT_EQ(db_.Call(&Op::GET_STATEMENT_TEXT, statement.ref(), &text), RC_CURSOR_STATE);
  controller_.row_reference = "C1";
  EXPECT_EQ(db_.Call(&Op::GET_STATEMENT_TEXT, statement.ref(), &text), RC_OK);
  EXPECT_STREQ(text, "C1");
  {
    // A statement can have one open query at a time, and a second one gets 55. The block closes
    // the first before Execute, and these two account for the two runs.
    Query query(db_);
    ASSERT_EQ(query.Open(statement), RC_OK);
    EXPECT_EQ(Query(db_).Open(statement), 55);
  }
  EXPECT_EQ(statement.Execute(), RC_OK);
  EXPECT_EQ(controller_.runs, 2);
  Sent();
  EXPECT_EQ(Sent(statement.Free()), "|TCC");

  // The count 70000 does not fit in 16 bits, so a narrowed argument would show as 4464.
  EXPECT_EQ(Sent(db_.Call(&Op::DEFINE_STATEMENT, nullptr, "S", 70000, 1, 0)), "DEFINE S 70000");
  EXPECT_EQ(controller_.flags, 0x0308);
  EXPECT_EQ(Sent(db_.Call(&Op::FREE_STATEMENT, request_.null(), "S", 7)), "FORGET S 7");
}

// The two statuses are used up in turn. DROP TABLE takes the first and succeeds all the same, but
// a preparation must end with a cursor, so there the same warning becomes 20. The reference starts
// as 1 to show that the failing call sets it to null.
TEST_P(Statements, AWarningIsSuccessUnlessACursorIsMissing) {
  Connect();
  controller_.failures[CTL_EXEC_QUERY] = {4, 4};
  EXPECT_EQ(db_.DropTable("T"), RC_OK);
  HostRef statement = 1;
  EXPECT_EQ(db_.Call(&Op::PREPARE_SQL, request_.Text("X"), &statement, nullptr, nullptr, 0, 0), 20);
  EXPECT_EQ(statement, request_.null());
  EXPECT_EQ(db_.last_error().record.return_code, 20);
}

}  // namespace
}  // namespace qx::test
