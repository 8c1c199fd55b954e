// Queries, their parameters and columns, and positioned changes.

#include "standins/host/query.h"

#include "tests/core/fixture.h"

namespace qx::test {
namespace {

using namespace host;
using namespace std::string_literals;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr uint8_t kLongText = 16;
const Select kAll = {.from = {"T"}};
const Select kAllForUpdate = {.from = {"T"}, .for_update = {"A"}};

// Starts each test with the same three settings in force and nothing left in the recorded texts.
class Queries : public CoreTest {
 protected:
  void SetUp() override {
    Connect();
    Set("|DC0|DT0|DU0");
    Sent();
  }

  void TearDown() override {
    // The query has to close before the base class closes the database, which answers
    // RC_STATEMENTS_OPEN while a statement is open.
    EXPECT_EQ(query_.Close(), RC_OK);
    CoreTest::TearDown();
  }

  Query query_{db_};
};

QX_CORE_TEST_SUITE(Queries);

TEST_P(Queries, WriteAllTheirClauses) {
  // A column is qualified by its table's alias if there is one, as in "x".A, and otherwise by
  // owner and name, as in bob.U.B. NO_TABLE leaves C bare, the false in order_by gives DESC, and
  // ColumnNumber(2) is written as a plain 2.
  const Select select = {
      .from = {{"T", "ann", "x"}, {"U", "bob"}},
      .columns = {"A", Column("B", 1), Column("C", NO_TABLE), Apply(OP_COUNT_STAR),
                  Value::Short(7)},
      .distinct = true,
      .where = Like("A", Value::Text("%")),
      .group_by = {"A"},
      .having = Apply(OP_MAX, "A"),
      .order_by = {{"A", false}, {ColumnNumber(2)}},
  };
  EXPECT_EQ(
      Sent(query_.Prepare(select)),
      R"(SELECT DISTINCT "x".A,bob.U.B,C,COUNT(*),7 FROM ann.T "x",bob.U WHERE "x".A LIKE '%' )"
      R"(GROUP BY "x".A HAVING MAX("x".A) ORDER BY "x".A DESC,2)");
  EXPECT_EQ(controller_.flags, 0x0203);

  // Table 0 is still the outer T inside the nested query, while the plain "B" belongs to the
  // nested U. That is how the condition correlates the two as U.B = T.A.
  const Expr nested = Nested({.from = {"U"}, .where = Equal("B", Column("A", 0))});
  EXPECT_EQ(
      Sent(query_.Prepare({.from = {"T"}, .where = Apply(OP_EXISTS, nested), .order_by = {{"A"}}})),
      "SELECT T.* FROM T WHERE EXISTS (SELECT U.* FROM U WHERE U.B = T.A) ORDER BY T.A");
}

TEST_P(Queries, DropTheTimeStampIfItDoesNotFit) {
  Set("|TS1");
  Sent();
  EXPECT_EQ(Sent(query_.Prepare({.from = {"T"}, .for_update = {"A"}})), "SELECT T.*,STAMP FROM T");
  EXPECT_EQ(controller_.flags, 0x0233);
  // The words around the name take 16 bytes, and the absent ORDER BY needs 16 before it goes.
  const std::string wide(RecordingController::kStatementSize - 32, 'A');
  // "SELECT T." is 9 bytes and " FROM T" is 7, so this name leaves 16 of the buffer, and the
  // column ",STAMP" is given up to keep the statement. The flags show it too: 0x0233 becomes
  // 0x0213, without the 0x0020 bit.
  EXPECT_EQ(Sent(query_.Prepare({.from = {"T"}, .columns = {wide}, .for_update = {"A"}})),
            "SELECT T." + wide + " FROM T");
  EXPECT_EQ(controller_.flags, 0x0213);
}

TEST_P(Queries, KeepTheirCursorsState) {
  // The controller answers with one column where the first statement asks for two, which Describe
  // reports. kAll names no columns, so the same answer suits it.
  AnswerWith({{{"A"}}, {{{"x"}}}});
  ASSERT_EQ(query_.Prepare({.from = {"T"}, .columns = {"A", "B"}}), RC_OK);
  EXPECT_TRUE(Failed(query_.Describe(), 46, "COL_COUNT"));

  ASSERT_EQ(query_.Prepare(kAll), RC_OK);
  ASSERT_EQ(query_.Describe({VARYING_LMBCS, FIXED_BYTES, 0xCF}), RC_OK);
  EXPECT_EQ(controller_.type_mask, 0x1FDFEU);
  EXPECT_TRUE(Failed(query_.Fetch(), 54, "CURSOR_STATE"));
  ASSERT_EQ(query_.OpenCursor(), RC_OK);
  EXPECT_TRUE(Failed(query_.OpenCursor(), 57, "CURSOR_STATE"));
  EXPECT_EQ(db_.Close(), RC_STATEMENTS_OPEN);
  // The close reports 67 but still takes effect, since the cursor can be opened again below.
  controller_.failures[CTL_CLOSE_RESULT] = {67};
  EXPECT_EQ(query_.CloseCursor(), 67);

  ASSERT_EQ(query_.OpenCursor(), RC_OK);
  // A queued failure is returned before the controller's own Fetch runs, so its row counter stays
  // at 0. The second fetch therefore still gets the single row, and the third finds the end.
  controller_.failures[CTL_FETCH] = {4};
  EXPECT_EQ(query_.Fetch(), RC_GENERAL_FAILURE);
  EXPECT_EQ(query_.Fetch(), RC_OK);
  EXPECT_EQ(query_.Fetch(), RC_END_OF_DATA);
}

TEST_P(Queries, BindParametersByTheirClass) {
  // Parameter 2 stands in two places, so the numbers are recorded once for each place, in the
  // order of the text.
  const Expr where = And(Equal("A", Parameter(1)), Between("B", Parameter(2), Parameter(2)));
  ASSERT_EQ(query_.Prepare({.from = {"T"}, .where = where}), RC_OK);
  EXPECT_THAT(controller_.parameter_numbers, ElementsAre(1, 2, 2));
  // The bytes are refused before anything reaches the controller: nothing runs, and the list of
  // bindings below has no entry for them.
  EXPECT_TRUE(Failed(query_.OpenCursor({Value::Bytes("x")}), 69, "BAD_DATA"));
  EXPECT_EQ(controller_.runs, 0);

  db_.SelectCharset(1);
  // Day 36526 is 2000-01-01 and day 2 is 1900-01-01; 0.25 of a day is 06:00:00, and 3661 seconds
  // are 01:01:01. The short 0x4142 arrives low byte first as "BA". Times and seconds come with a
  // negative length, here -6 for six characters. Text is converted to the selected character set,
  // but the value marked 0x8E passes unchanged as type 17.
  ASSERT_EQ(query_.OpenCursor({Value::Date(36526), Value::DateTime(36526.5), Value::Time(0.25),
                               Value::Days(2), Value::Seconds(3661), Value::Short(0x4142),
                               Value::Packed("\x12\x3C", 2), Value::Text("5\xBD"),
                               Value::Text("raw", 0x8E), Value::Null(DOUBLE)}),
            RC_OK);
  EXPECT_THAT(
      controller_.bindings,
      ElementsAre(Binding{12, 8, "20000101"}, Binding{11, 17, "20000101120000000"},
                  Binding{13, -6, "060000"}, Binding{14, 8, "19000101"}, Binding{15, -6, "010101"},
                  Binding{5, 2, "BA"}, Binding{7, 4, "\x02\x00\x12\x3C"s}, Binding{8, 2, "5\x9B"},
                  Binding{17, 3, "raw"}, Binding{2, 0, "", true}));
}

TEST_P(Queries, FetchEveryType) {
  Set("|TE1|TD19000101|CP437");
  // Columns without a name get one from their place among the unnamed, (exp1) and (exp2). The time
  // "0600" is 0.25 of a day, and |TD19000101 adds day 2 to make 2.25. "2000" is too short for a
  // date and is expected as null, like the empty cell after it.
  AnswerWith({{{"A\x9B", CTL_TYPE_DOUBLE},
               {"", CTL_TYPE_SHORT},
               {"", CTL_TYPE_PACKED, 2},
               {"T"},
               {"B", CTL_TYPE_BYTES},
               {"D", CTL_TYPE_DATETIME},
               {"H", CTL_TYPE_TIME},
               {"N", CTL_TYPE_DAYS},
               {"S", CTL_TYPE_SECONDS},
               {"X", CTL_TYPE_DATE},
               {"Z"}},
              {{Cell::Of(1.5),
                Cell::Of<int16_t>(-2),
                {"\x12\x3C"},
                {"5\x9B"},
                {"\0b"s},
                {"20000101120000"},
                {"0600"},
                {"20000101"},
                {"010101"},
                {"2000"},
                {}}}});
  ASSERT_EQ(query_.Open(kAll), RC_OK);
  EXPECT_EQ(query_.ColumnName(0) + query_.ColumnName(1) + query_.ColumnName(2),
            "A\xBD(exp1)(exp2)");
  ASSERT_EQ(query_.Fetch(), RC_OK);
  EXPECT_THAT(query_.row(),
              ElementsAre(Value::Double(1.5), Value::Short(-2), Value::Packed("\x12\x3C", 2),
                          Value::Text("5\xBD"), Value::Text("\0b"s, FIXED_BYTES),
                          Value::DateTime(36526.5), Value::Time(2.25), Value::Days(36526),
                          Value::Seconds(3661), Value::Null(), Value::Null()));
}

TEST_P(Queries, ReuseABufferThatIsLargeEnough) {
  AnswerWith({{{"A"}}, {{{"four"}}, {{""}}, {{}}, {{"vier"}}, {{"fives"}}}});
  ASSERT_EQ(query_.Open(kAll), RC_OK);
  ASSERT_EQ(query_.Fetch(), RC_OK);
  // Counted after "four" has its buffer. The empty text, the null and "vier" fit in those four
  // bytes; only "fives" needs a new allocation, hence the one more below.
  const size_t allocations = host_.allocation_count();
  std::vector<Row> rows;
  ASSERT_EQ(query_.FetchAll(rows), RC_OK);
  EXPECT_THAT(rows, ElementsAre(Row{Value::Text("")}, Row{Value::Null()}, Row{Value::Text("vier")},
                                Row{Value::Text("fives")}));
  EXPECT_EQ(host_.allocation_count(), allocations + 1);
}

TEST_P(Queries, AFailedColumnKeepsItsErrorUntilTheNextRow) {
  const Cell failed = {.status = 55};
  // Rows 2 and 4 are alike, so that the same failure can be seen first under |CE0 and then under
  // |CE1. In both cases the fetch itself succeeds and the error stays with the column.
  AnswerWith({{{"A"}, {"B", kLongText}},
              {{{"a"}, {"long"}}, {failed, {}}, {{"b"}, {"longer"}}, {failed, {}}}});
  Set("|CE0");
  ASSERT_EQ(query_.Open(kAllForUpdate), RC_OK);
  query_.Fetch();
  ASSERT_EQ(query_.Fetch(), RC_OK);
  EXPECT_EQ(query_[1].status(), -1);
  ErrorRecord record = {.columns = &query_.result()};
  driver_.Call(&DriverOpTable::GET_LAST_ERROR, nullptr, &record);
  EXPECT_EQ(record.return_code, 101);
  // This is the native number that the controller's Fail sets, so the record carries the
  // controller's error and not one made by the driver.
  EXPECT_EQ(record.driver_code, 207);
  EXPECT_EQ(host_.memory().Text(record.message), RecordingController::kFailure);
  // A row with a failed column cannot be used to find the row to change.
  EXPECT_TRUE(Failed(query_.DeleteCurrent(), 69, "UPDATE_ERR"));

  ASSERT_EQ(query_.Fetch(), RC_OK);
  EXPECT_EQ(query_[0].text(), "b");
  Set("|CE1");
  ASSERT_EQ(query_.Fetch(), RC_OK);
  EXPECT_EQ(query_[0].status(), COLUMN_BAD_VALUE);
  EXPECT_EQ(query_[1].status(), COLUMN_NULL);
}

TEST_P(Queries, RetypingReleasesTheOldValue) {
  AnswerWith({{{"A"}, {"B"}}, {{{"a"}, {"b"}}, {{"c"}, Cell::Of(int32_t{7})}}});
  ASSERT_EQ(query_.Open(kAllForUpdate), RC_OK);
  query_.Fetch();
  // Only the first change of type fails. A therefore stays text, while B takes its new type and
  // the next row reads it as the long 7. The row fetched before is no longer good for a positioned
  // change.
  controller_.failures[CTL_SET_COL_TYPE] = {50};
  EXPECT_EQ(query_.SetTypes({DOUBLE, LONG_INTEGER}), 99);
  EXPECT_TRUE(Failed(query_.DeleteCurrent(), 69, "UPDATE_ERR"));
  query_.Fetch();
  EXPECT_THAT(query_.row(), ElementsAre(Value::Text("c"), Value::Long(7)));
}

TEST_P(Queries, ChangeTheCurrentRowByItsValuesAndThenByItsReference) {
  AnswerWith({{{"A"}, {"L", kLongText}, {"B"}, {"C", CTL_TYPE_SHORT}},
              {{{"it's"}, {"long"}, {}, Cell::Of<int16_t>(3)}}});
  ASSERT_EQ(query_.Open({.from = {"T"}, .columns = {"A", "L", "B", "C"}, .for_update = {"B"}}),
            RC_OK);
  Sent();
  EXPECT_TRUE(Failed(query_.DeleteCurrent(), 69, "UPDATE_ERR"));
  EXPECT_THAT(Sent(), IsEmpty());

  query_.Fetch();
  // The condition takes the columns from last to first and leaves out the long L. A null becomes
  // IS NULL, and the quote in the text is doubled.
  const std::string match = " WHERE C = 3 AND B IS NULL AND A = 'it''s'";
  // One failure is for the delete and one for the update. The delete has no row reference to fall
  // back on and returns 60. The update first tries values and reference together, then the
  // reference alone, which succeeds.
  controller_.failures[CTL_RUN] = {75, 75};
  EXPECT_EQ(query_.DeleteCurrent(), 60);
  EXPECT_THAT(Sent(), ElementsAre("DELETE FROM T" + match));
  controller_.row_reference = "C1";
  EXPECT_EQ(Sent(query_.UpdateCurrent({{"B", "A"}})),
            "UPDATE T SET B=A" + match + " AT C1\nUPDATE T SET B=A AT C1");
  EXPECT_EQ(controller_.flags, 0x0B50);

  EXPECT_EQ(query_.Fetch(), RC_END_OF_DATA);
  EXPECT_TRUE(Failed(query_.DeleteCurrent(), 69, "UPDATE_ERR"));
}

}  // namespace
}  // namespace qx::test
