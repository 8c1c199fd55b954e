/*
 * Runs queries with a condition over a small table and compares which rows pass, or which error
 * comes back. A condition is built as a tree of host expressions and handed to the query when it
 * opens. The fixture fills the table, and a shared check runs each case with three select lists,
 * turning the outcome into one string. The cases cover texts, numbers, dates, blanks, arithmetic,
 * text functions and conditions that are refused.
 */
#include <cstring>
#include <limits>

#include "tests/paradox/driver/fixture.h"

namespace qx::test {
namespace {

using host::Apply;
using host::Between;
using host::Equal;
using host::Expr;
using host::IsNull;
using host::Like;
using host::Not;

Expr Text(std::string text) { return Value::Text(std::move(text)); }
Expr Real(double number) { return Value::Double(number); }
Expr Short(int16_t number) { return Value::Short(number); }
Expr Long(int32_t number) { return Value::Long(number); }

// Wraps "ID = 1" in the given number of NOTs. An even number leaves its meaning as it was, so 998
// of them still find row 1.
Expr Negations(int count) {
  Expr tree = Equal("ID", Real(1));
  for (int i = 0; i < count; ++i) tree = Not(std::move(tree));
  return tree;
}

// Four rows whose values are chosen to tell cases apart: names in upper and lower case and with a
// character beyond ASCII, a QTY of zero, above and below it, and row 3, in which all but the ID is
// blank. OTHER stays empty and only serves the second query.
class Conditions : public ParadoxDriver {
 protected:
  struct Case {
    Expr condition;
    std::string outcome;  // The IDs of the rows that pass, or the status.
  };

  void SetUp() override {
    ParadoxDriver::SetUp();
    CreateCustomers();
    Add(1, Value::Text("SMITH"), Value::Short(0), Value::Date(33298));
    Add(2, Value::Text("lesson"), Value::Short(5), Value::Date(36585));
    Add(3, Value::Null(), Value::Null(SHORT_INTEGER));
    Add(4, Value::Text("caf\x82"), Value::Short(-7), Value::Date(1));
    CreateCustomers("OTHER");
  }

  // The select list is out of order, and another query is opened after ours.
  std::string OutcomeOf(const Expr& condition, const std::vector<Expr>& columns, size_t id_column) {
    host::Query query(db_);
    host::Query other(db_);
    int16_t code = query.Open({.from = {"CUST"}, .columns = columns, .where = condition});
    // Opened between our opening and our first fetch, with another condition. If the driver kept
    // only one condition for all queries, ours would now give the wrong rows.
    if (code == RC_OK) code = other.Open({.from = {"OTHER"}, .where = Equal("QTY", Short(99))});
    // The IDs are joined without a separator, so rows 1 and 2 give "12".
    std::string ids;
    while (code == RC_OK && (code = query.Fetch()) == RC_OK) ids += Line({query.row()[id_column]});
    // Only a normal end of the data counts as a list of rows. An error in a later row gives the
    // status, even if earlier rows have passed.
    if (code == RC_END_OF_DATA) return ids;
    return "status " + std::to_string(Status()) + ", code " + std::to_string(code);
  }

  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      // The distance from the first case is its index, which names the case in a failure.
      SCOPED_TRACE("case " + std::to_string(&c - cases.data()));
      // The condition uses columns that are selected in another order, not selected at all, or
      // selected by an empty list, which stands for all of them with ID first. The outcome must be
      // the same.
      EXPECT_EQ(OutcomeOf(c.condition, {"BORN", "QTY", "ID", "NAME"}, 2), c.outcome);
      EXPECT_EQ(OutcomeOf(c.condition, {"ID"}, 0), c.outcome);
      EXPECT_EQ(OutcomeOf(c.condition, {}, 0), c.outcome);
    }
  }

  const std::string all_ = "1234";
  const std::string bad_value_ = "status 322, code 69";
  const std::string bad_operands_ = "status 323, code 84";
  const std::string refused_ = "status 1, code 20";
};

TEST_F(Conditions, CompareTextsWithoutCaseAndMatchThemWithIt) {
  // SMITH comes after "_" only if compared in lower case, as the capitals lie before it in ASCII.
  // LIKE keeps case and is content with a match at the start: "SM" finds SMITH, and five
  // underscores find both SMITH and the six letters of lesson. A number never compares with a
  // name, so even "not equal" lets no row pass.
  Check({
      {Equal("NAME", Text("smith")), "1"},
      {Apply(OP_LT, "NAME", Text("LESSONS")), "234"},
      {Apply(OP_GT, "NAME", Text("_")), "124"},
      {Equal("NAME", Value::Bytes("Lesson")), "2"},
      {Equal(Value::Bytes("Lesson"), "NAME"), "2"},
      {Like("NAME", Text("smi%")), ""},
      {Like("NAME", Text("%son")), "2"},
      {Like("NAME", Text("SM")), "1"},
      {Like("NAME", Text("%s%o_")), "2"},
      {Like("NAME", Text("_____")), "12"},
      {Like("NAME", Text("%")), all_},
      {Equal("NAME", Text(std::string(512, 'x'))), bad_value_},
      {Equal("NAME", Text("\x9B")), bad_value_},  // U+00F8, which code page 437 lacks.
      {Equal("NAME", Short(0)), ""},
      {Apply(OP_NEQ, "NAME", Short(0)), ""},
      {Like("QTY", Text("%")), ""},
  });
}

TEST_F(Conditions, BringNumbersAndDatesToOneType) {
  // The packed 70 0D holds the digits 7, 0, 0 and a minus sign, which with two decimals is -7, the
  // QTY of row 4. 43200 seconds are half a day: more than the blank date of row 3, which counts as
  // 0, but less than the 1 of row 4.
  Check({
      {Between("QTY", Real(1), Real(5)), "2"},
      {Between("ID", Short(2), Long(3)), "23"},
      {Between("QTY", Value::UShort(0), Real(9)), "123"},  // -7 is no USHORT_INTEGER.
      {Equal("QTY", Value::UShort(5)), bad_value_},
      {host::In("QTY", {Real(5)}), "2"},
      {Apply(OP_GT, "QTY", Real(4.5)), "2"},
      {Equal("QTY", Value::Float(5)), "2"},
      {Equal("ID", Value::Boolean(true)), "1"},
      {Equal("QTY", Value::Boolean(true)), bad_operands_},
      {Equal("QTY", Value::Packed("\x70\x0D", 2)), "4"},
      {Equal("QTY", Value::Packed("\xAC", 0)), bad_value_},
      {Equal("BORN", Real(33298)), "1"},
      {Equal("BORN", Value::Days(36585)), "2"},
      {Apply(OP_GT, Value::Seconds(43200), "BORN"), "3"},
      {Equal("BORN", Value::Bytes("x")), ""},
      {Equal("BORN", Text("x")), ""},
  });
}

TEST_F(Conditions, TellBlanksFromZerosAndLetNullConstantsPass) {
  // A text of nothing but white space counts as no value, and a comparison with it holds for each
  // row. NOT turns that round, and AND leaves the decision to its other side.
  const Expr no_value = Equal("NAME", Text(" \t"));
  // A blank QTY compares as 0, so "= 0" finds rows 1 and 3, and only IsNull tells them apart. A
  // calculation with a null is null itself, and so passes too.
  Check({
      {IsNull("QTY"), "3"},
      {IsNull("NAME"), "3"},
      {IsNull("BORN"), "3"},
      {Equal("QTY", Short(0)), "13"},
      {no_value, all_},
      {Equal("QTY", Value::Null(DOUBLE)), all_},
      {host::And(no_value, Equal("ID", Real(2))), "2"},
      {Not(no_value), ""},
      {Equal(Apply(OP_PLUS, "QTY", Value::Null(DOUBLE)), Real(99)), all_},
      {"QTY", all_},
  });
}

// A number and a constant of the field's own type compare by their stored bytes, which must agree
// with their values on both signs of zero, on blanks and on the ends of the range.
TEST_F(Conditions, CompareNumbersOfTheFieldsOwnTypeAsValues) {
  Add(-2.5, Value::Text("a"), Value::Short(-32767));
  Add(-0.0, Value::Text("b"), Value::Short(32767));
  Add(1e300, Value::Text("c"), Value::Short(-1));
  Add(std::numeric_limits<double>::infinity(), Value::Text("d"), Value::Short(1));
  // Taken from Line, so that the expected texts need not know how infinity is spelled.
  const std::string inf = Line({Value::Double(std::numeric_limits<double>::infinity())});
  // Rows come in key order and their IDs run together: "-2.541e+300" is -2.5, 4 and 1e+300, the
  // rows with a QTY of -32767, -7 and -1. With "<= 0" rows 1 and 3 join them, the blank again
  // counting as 0. The last case passes row 3 as well, although a blank is stored as -32768.
  Check({
      {Apply(OP_LT, "ID", Real(1)), "-2.5-0"},
      {Apply(OP_GTE, "ID", Real(-2.5)), "-2.5-01234" + std::string("1e+300") + inf},
      {Apply(OP_GT, Real(2), "ID"), "-2.5-01"},
      {Equal("ID", Real(0)), "-0"},
      {Apply(OP_LTE, "ID", Real(-0.0)), "-2.5-0"},
      {Apply(OP_NEQ, "ID", Real(1e300)), "-2.5-01234" + inf},
      {Apply(OP_GT, "ID", Real(1e300)), inf},
      {Apply(OP_LT, "QTY", Short(0)), "-2.541e+300"},
      {Apply(OP_LTE, "QTY", Short(0)), "-2.51341e+300"},
      {Apply(OP_GT, Short(-7), "QTY"), "-2.5"},
      {Equal("QTY", Short(32767)), "-0"},
      {Apply(OP_GT, "QTY", Short(-32768)), "-2.5-01234" + std::string("1e+300") + inf},
  });
}

TEST_F(Conditions, CalculateInTheCommonType) {
  // The expression uses no column, so its value is the same for each row and either all rows pass
  // or none.
  const auto holds = [this](Expr value, double expected) {
    return Case{Equal(std::move(value), Real(expected)), all_};
  };
  // Results wrap within their type: 32767 + 2 is 32769, less 65536 is -32767, and 65537 times
  // 65536 keeps only its low 32 bits, 65536. The smallest long divided by -1 does not wrap. OR
  // evaluates both sides, so a division by zero on the right fails even where the left holds.
  Check({
      holds(Apply(OP_DIV, Short(7), Short(2)), 3),
      holds(Apply(OP_DIV, Short(-7), Real(2)), -3.5),
      holds(Apply(OP_DIV, Long(INT32_MIN), Long(-1)), 2147483648.0),
      holds(Apply(OP_DIV, Value::Float(1), Short(3)), 1.0F / 3),
      holds(Apply(OP_PLUS, Short(32767), Short(2)), -32767),
      holds(Apply(OP_MINUS, Value::UShort(0), Short(1)), 65535),
      holds(Apply(OP_TIMES, Long(65537), Long(65536)), 65536),
      holds(Apply(OP_NEG, Apply(OP_POS, Value::UShort(1))), 65535),
      {Equal(Apply(OP_DIV, "ID", "QTY"), Real(1)), bad_value_},
      {host::Or(Equal("ID", "ID"), Apply(OP_DIV, "ID", Short(0))), bad_value_},
      {Apply(OP_PLUS, "BORN", Short(1)), bad_operands_},
      {Apply(OP_PLUS, "NAME", "NAME"), bad_operands_},
      {Apply(OP_NEG, "NAME"), bad_operands_},
  });
}

TEST_F(Conditions, TextFunctionsGiveTemporaries) {
  // Positions count from 1: three characters from the second of "lesson" are "ess".
  const auto middle = [](Expr start, Expr count) {
    return Equal(Apply(OP_MID, Text("lesson"), std::move(start), std::move(count)), Text("ess"));
  };
  // A found position is a condition by itself, with 0 for not found, so only row 4 passes for its
  // special character. For MID, a start of 0, a negative count and a count of 6 where only 5
  // characters are left are errors, not shortened results.
  Check({
      {Like(Apply(OP_LOWER, "NAME"), Text("smi")), "1"},
      {Equal(Apply(OP_LENGTH, "NAME"), Short(4)), "4"},
      {Equal(Apply(OP_LENGTH, "NAME"), Short(0)), "3"},
      {Apply(OP_FIND, Text("\x82"), "NAME"), "4"},
      {Equal(Apply(OP_FIND, Text("s"), "NAME"), Short(3)), "2"},
      {Equal(Apply(OP_LENGTH, Apply(OP_MID, Text("abc"), Short(2), Short(1))), Short(1)), all_},
      {middle(Real(2), Short(3)), all_},
      {middle(Short(0), Short(3)), bad_operands_},
      {middle(Short(2), Short(-1)), bad_operands_},
      {middle(Short(2), Short(6)), bad_operands_},
      {middle(Text("2"), Short(3)), bad_operands_},
  });
  // The row shows the name as it is stored, so the capitals made for the comparison have not got
  // into the record.
  EXPECT_EQ(Rows({.from = {"CUST"},
                  .columns = {"NAME"},
                  .where = Like(Apply(OP_UPPER, "NAME"), Text("LESS"))}),
            Lines{"lesson"});
}

TEST_F(Conditions, AreRefusedWhenTheyCannotBeEvaluated) {
  // The refusals come when the query opens or first fetches, and give a status instead of rows.
  // The limit on nesting lies between 998 and 999 NOTs around one comparison.
  Check({
      {host::In("ID", {Real(1), Real(2)}), refused_},
      {Not(Equal("ID", Apply(OP_ABS, "ID"))), refused_},
      {Equal("ID", host::Parameter(1)), refused_},
      {Negations(998), "1"},
      {Negations(999), refused_},
      {Equal("NONE", Real(1)), "status 278, code 41"},
      {Equal(host::ColumnNumber(3), Short(5)), "2"},
      {Equal(host::ColumnNumber(0), Real(1)), "status 277, code 41"},
  });
  // Run once more outside the check, because the message and error record read below are those of
  // the last error.
  EXPECT_EQ(QueryCode(db_, {.from = {"CUST"}, .where = host::In("ID", {Real(1), Real(2)})}), 20);
  EXPECT_THAT(Message(), HasSubstr("IN takes only one"));

  // The message number is status 1 less 256, a 16-bit word followed by a zero one.
  const ErrorRecord& error = driver_.last_error().record;
  EXPECT_EQ(error.message_number, -255);
  EXPECT_EQ(error.message_high, 0);
  uint8_t bytes[4];
  // Copies across both words: -255 is 0xFF01, stored low byte first as 01 FF, and the zero word
  // follows.
  std::memcpy(bytes, &error.message_number, sizeof(bytes));
  EXPECT_THAT(bytes, testing::ElementsAre(0x01, 0xFF, 0, 0));
}

}  // namespace
}  // namespace qx::test
