/*
 * Reads the five items back in many ways: chosen columns, conditions, cursor moves, two queries at
 * once, refused queries and native SQL. Most expectations are written as a string of ids, so "45"
 * means that rows 4 and 5 passed. What a driver does not announce is skipped, and the tables of
 * cases name the capability that each one needs.
 */
#include "tests/drivers/suite.h"

namespace qx::test {
namespace {

using host::Apply;
using host::Expr;
using host::Value;

Expr Number(double number) { return Value::Double(number); }
// A bare string in these expressions stands for a column, as "title" does, so a text to compare
// with has to be wrapped.
Expr Text(const char* text) { return Value::Text(text); }

TEST_P(DriverSuite, DeliversTheColumnsAskedForInTheirOrder) {
  CreateItems();
  EXPECT_EQ(Select({.from = {"items"}}),
            (Lines{"1|bolt|10", "2|it's|-3", "3|bracket|null", "4|caf\x82|7", "5|null|7"}));
  EXPECT_EQ(
      Select(
          {.from = {"items"}, .columns = {"qty", "title"}, .where = host::Equal("id", Number(2))}),
      Lines{"-3|it's"});
  // With an order given, `Select` leaves the rows as they arrive; `false` asks for descending ids.
  if (Can(QUERY_ORDER)) {
    EXPECT_EQ(Select({.from = {"items"}, .columns = {"id"}, .order_by = {{"id", false}}}),
              (Lines{"5", "4", "3", "2", "1"}));
  }
}

// No case depends on how a driver compares a null, or on the case of a letter.
TEST_P(DriverSuite, AnnouncedOperatorsPickTheRightRows) {
  const Expr above_one = Apply(OP_GT, "id", Number(1));
  const Expr seven = host::Equal("qty", Value::Short(7));
  // Several cases show whether grouping and types survive. (id + id) * id = 18 holds for 3, but
  // without the brackets 3 gives 12 and 4 gives 20, so no row would match. id / 2 = 2 holds for 4
  // alone, while a division that drops the fraction would let 5 in too. id - -5 = 7 puts two minus
  // signs side by side, which SQL reads as the start of a comment if nothing parts them.
  const struct {
    Capability needs;
    Expr condition;
    std::string ids;
  } cases[] = {
      {LOGIC_EQ, seven, "45"},
      {LOGIC_EQ, host::Equal("title", Text("it's")), "2"},
      {LOGIC_EQ, host::Equal("title", Text("caf\x82")), "4"},
      {LOGIC_EQ, host::Equal("title", Text("x' OR 'a'='a")), ""},
      {LOGIC_NEQ, Apply(OP_NEQ, "id", Number(3)), "1245"},
      {LOGIC_LT, Apply(OP_LT, "qty", Value::Short(-1)), "2"},
      {LOGIC_GT, above_one, "2345"},
      {LOGIC_LTE, Apply(OP_LTE, "id", Number(2)), "12"},
      {LOGIC_GTE, Apply(OP_GTE, "id", Number(4)), "45"},
      {LOGIC_AND, host::And(seven, Apply(OP_LT, "id", Number(5))), "4"},
      {LOGIC_OR, host::And(host::Or(seven, host::Equal("id", Number(1))), above_one), "45"},
      {LOGIC_NOT, host::Not(host::Or(host::Equal("id", Number(1)), host::Equal("id", Number(2)))),
       "345"},
      {LOGIC_BETWEEN, host::Between("id", Number(2), Number(4)), "234"},
      {LOGIC_IN_LIST, host::In("id", {Number(1), Number(3), Number(9)}), "13"},
      {LOGIC_LIKE, host::Like("title", Text("b%t%")), "13"},
      {LOGIC_IS_NULL, host::IsNull("qty"), "3"},
      {LOGIC_IS_NULL, host::Not(host::IsNull("title")), "1234"},
      {ARITH_PLUS, host::Equal(Apply(OP_PLUS, "id", "qty"), Number(11)), "14"},
      {ARITH_MINUS, host::Equal(Apply(OP_MINUS, "id", Number(-5)), Number(7)), "2"},
      {ARITH_TIMES, host::Equal(Apply(OP_TIMES, Apply(OP_PLUS, "id", "id"), "id"), Number(18)),
       "3"},
      {ARITH_DIV, host::Equal(Apply(OP_DIV, "id", Number(2)), Number(2)), "4"},
      {ARITH_NEG, host::Equal(Apply(OP_NEG, "id"), Number(-5)), "5"},
      {STRING_UPPER, host::Equal(Apply(OP_UPPER, "title"), Text("BOLT")), "1"},
  };
  CreateItems();
  for (const auto& c : cases) {
    if (!Can(c.needs)) continue;
    // The case number in the message counts from 0 in the table above.
    EXPECT_EQ(Ids(c.condition), c.ids) << "case " << &c - cases;
  }
}

TEST_P(DriverSuite, ACursorEndsAndGoesWhereItSaysItCan) {
  // Each move starts from the second row, id 2. A relative 2 leads to 4, and an absolute 3 also
  // leads to 4, since absolute places count from 0. The queries have no order, so these ids rely
  // on rows arriving as they were inserted.
  const struct {
    Capability needs;
    int16_t direction;
    int32_t offset;
    std::string id;
  } moves[] = {
      {FETCH_PREV, DIRECTION_PRIOR, 0, "1"},        {FETCH_FIRST, DIRECTION_FIRST, 0, "1"},
      {FETCH_LAST, DIRECTION_LAST, 0, "5"},         {FETCH_RELATIVE, DIRECTION_RELATIVE, 2, "4"},
      {FETCH_ABSOLUTE, DIRECTION_ABSOLUTE, 3, "4"},
  };
  CreateItems();
  const host::Select ids = {.from = {"items"}, .columns = {"id"}};
  host::Query query(db());
  for (const auto& move : moves) {
    if (!Can(move.needs)) continue;
    // The query is opened again without a close in between, wherever the last move left it.
    ASSERT_TRUE(Ok(query.Open(ids)));
    ASSERT_TRUE(Ok(query.Fetch()));
    ASSERT_TRUE(Ok(query.Fetch()));
    ASSERT_TRUE(Ok(query.Fetch(move.direction, move.offset)));
    EXPECT_EQ(Line(query.row()), move.id) << "direction " << move.direction;
  }

  // Starts afresh at the first row, so exactly five fetches succeed before the end.
  ASSERT_TRUE(Ok(query.Open(ids)));
  for (int row = 0; row < 5; ++row) ASSERT_TRUE(Ok(query.Fetch()));
  EXPECT_EQ(query.Fetch(), RC_END_OF_DATA);
  EXPECT_TRUE(Ok(query.Close()));
}

TEST_P(DriverSuite, TwoQueriesKeepTheirOwnRowsAndConditions) {
  CreateItems();
  ASSERT_TRUE(Ok(db().CreateTable("other", {{"n", DOUBLE}})));
  ASSERT_TRUE(Ok(db().Insert("other", {{"n", Value::Double(42)}})));
  ASSERT_TRUE(Ok(connection_->Settle()));

  // `first` stays open on its first row while `Select` runs a query of its own on the same
  // database. The limits 3 and 9 differ on purpose: if `first` took over the other's, it would go
  // on past its second row.
  host::Query first(db());
  ASSERT_TRUE(Ok(first.Open(
      {.from = {"items"}, .columns = {"title"}, .where = Apply(OP_LT, "id", Number(3))})));
  ASSERT_TRUE(Ok(first.Fetch()));
  EXPECT_EQ(Select({.from = {"other"}, .columns = {"n"}, .where = Apply(OP_GT, "n", Number(9))}),
            Lines{"42"});
  ASSERT_TRUE(Ok(first.Fetch()));
  EXPECT_EQ(Line(first.row()), "it's");
  EXPECT_EQ(first.Fetch(), RC_END_OF_DATA);
}

TEST_P(DriverSuite, ARefusedQueryGivesItsCodeAndHarmsNothing) {
  CreateItems();
  std::vector<host::Row> rows;
  EXPECT_EQ(host::SelectAll(db(), {.from = {"absent"}}, rows), GetParam().unknown_table);
  // Looked at before the next query, which could replace the message.
  EXPECT_NE(db().last_error().message, "");
  EXPECT_EQ(host::SelectAll(db(), {.from = {"items"}, .columns = {"absent"}}, rows),
            GetParam().unknown_column);
  // Which code this gives is left to the driver; the ids below show that the table is still there.
  EXPECT_NE(host::SelectAll(db(), {.from = {"items; DROP TABLE items"}}, rows), RC_OK);
  EXPECT_EQ(Ids(), "12345");
}

TEST_P(DriverSuite, NativeSqlRunsWhereItIsAnnounced) {
  CreateItems();
  host::Statement statement(db());
  const int16_t code = statement.Prepare("SELECT title, qty FROM items WHERE id = 2");
  // A driver that doesn't announce native SQL may refuse it, but if it accepts the statement, the
  // results are checked all the same. This asks the database directly, so `broken_promises`
  // excuses nothing here.
  if (!db().Can(STMT_NATIVE) && code == RC_NOT_SUPPORTED) return;
  ASSERT_TRUE(Ok(code));
  EXPECT_EQ(statement.column_count(), 2);
  // Declared after the statement it runs, so it is destroyed first.
  host::Query query(db());
  ASSERT_TRUE(Ok(query.Open(statement)));
  ASSERT_TRUE(Ok(query.Fetch()));
  EXPECT_EQ(Line(query.row()), "it's|-3");
  EXPECT_EQ(query.Fetch(), RC_END_OF_DATA);
}

}  // namespace
}  // namespace qx::test
