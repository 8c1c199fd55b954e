// Describing and fetching.

#include <array>
#include <cstring>

#include "platform/bytes.h"
#include "tests/paradox/driver/fixture.h"
#include "tests/paradox/fixtures/foreign_files.h"

namespace qx::test {
namespace {

using host::Apply;

// The parameter goes to CreateCustomers as its keyed argument, so each TEST_P runs once on a table
// without a key and once on one with a key and an index, and has to give the same results on both.
class EitherKindOfTable : public ParadoxDriver, public testing::WithParamInterface<bool> {};
INSTANTIATE_TEST_SUITE_P(Keyed, EitherKindOfTable, testing::Bool());

TEST_P(EitherKindOfTable, MovesSkipOrReportTheRecordsThatFail) {
  CreateCustomers("CUST", GetParam());
  AddNumbered(10);
  host::Query query(db_);
  // Of the IDs 0 to 9, the condition lets 0, 1, 2, 3, 4, 6, 8 and 9 through. Offsets count stored
  // records from 0, not the matching ones.
  ASSERT_TRUE(Ok(query.Open({.from = {"CUST"},
                             .columns = {"ID"},
                             .where = host::And(Apply(OP_NEQ, "ID", Value::Short(5)),
                                                Apply(OP_NEQ, "ID", Value::Short(7)))})));
  // A relative move repeats its stride until a record passes: from 3 by 2 it reads 5 and 7, which
  // fail, and then 9. An absolute move tries its target alone, so 5 ends in code 14. The NEXT that
  // runs off the end leaves the position on 9, which is why the PRIOR after it gives 8; the one
  // after that skips 7 and gives 6.
  const struct {
    int16_t direction;
    int32_t offset;
    const char* outcome;
  } moves[] = {
      {DIRECTION_PRIOR, 0, "code 14"},
      {DIRECTION_NEXT, 0, "0"},
      {DIRECTION_ABSOLUTE, 3, "3"},
      {DIRECTION_RELATIVE, 2, "9"},
      {DIRECTION_NEXT, 0, "code 14"},
      {DIRECTION_PRIOR, 0, "8"},
      {DIRECTION_PRIOR, 0, "6"},
      {DIRECTION_RELATIVE, INT32_MAX, "code 60"},
      {DIRECTION_ABSOLUTE, 10, "code 60"},
      {DIRECTION_ABSOLUTE, -1, "code 60"},
      {DIRECTION_LAST, 0, "9"},
      {DIRECTION_FIRST, 0, "0"},
      {7, 0, "code 24"},
      {DIRECTION_ABSOLUTE, 5, "code 14"},
      {DIRECTION_RELATIVE, 0, "code 14"},
  };
  for (const auto& move : moves) {
    const int16_t code = query.Fetch(move.direction, move.offset);
    EXPECT_EQ(code == RC_OK ? Line(query.row()) : "code " + std::to_string(code), move.outcome)
        << "move " << &move - moves;
  }
  EXPECT_EQ(query.DeleteCurrent(), RC_NO_CURRENT_RECORD);
  EXPECT_EQ(query.UpdateCurrent({{"QTY", Value::Short(2)}}), RC_NO_CURRENT_RECORD);
  // Records that fail the condition count as read too: 0, 3, then 5, 7 and 9 for the relative
  // move, 8, then 7 and 6, then 9, 0, and 5 twice make 12. Moves refused for their offset or
  // direction add nothing.
  EXPECT_EQ(driver_.last_error().record.row_count, 10 + 12);  // Inserted, and read.

  // The position stayed on record 5 although its fetch failed, so the next record is 6. Opening
  // the cursor again puts it before the first one.
  ASSERT_TRUE(Ok(query.Fetch()));
  EXPECT_EQ(Line(query.row()), "6");
  ASSERT_TRUE(Ok(query.OpenCursor()));
  ASSERT_TRUE(Ok(query.Fetch()));
  EXPECT_EQ(Line(query.row()), "0");
}

TEST_P(EitherKindOfTable, ADeletedRowStaysGoneAndTheNextOneFollows) {
  CreateCustomers("CUST", GetParam());
  AddNumbered(4);
  host::Query query(db_);
  // Naming ID for update does not limit the changes to that column; QTY is updated below.
  ASSERT_TRUE(Ok(query.Open({.from = {"CUST"}, .columns = {"ID"}, .for_update = {"ID"}})));
  ASSERT_TRUE(Ok(query.Fetch(DIRECTION_ABSOLUTE, 1)));
  ASSERT_TRUE(Ok(query.UpdateCurrent({{"QTY", Value::Short(8)}})));
  // Deleting record 1 leaves no current record, so a second delete is refused, but the place is
  // kept: the next fetch gives 2 and not 3.
  ASSERT_TRUE(Ok(query.DeleteCurrent()));
  EXPECT_EQ(query.DeleteCurrent(), RC_NO_CURRENT_RECORD);
  ASSERT_TRUE(Ok(query.Fetch()));
  ASSERT_TRUE(Ok(query.UpdateCurrent({{"QTY", Value::Short(9)}})));
  ASSERT_TRUE(Ok(query.Fetch()));
  ASSERT_TRUE(Ok(query.DeleteCurrent()));
  EXPECT_EQ(query.Fetch(), RC_END_OF_DATA);
  // Rows needs the query closed first, because a table that a query has open is refused to a
  // second one as in use.
  ASSERT_TRUE(Ok(query.Close()));
  EXPECT_EQ(Rows({.from = {"CUST"}, .columns = {"ID", "QTY"}}), (Lines{"0|1", "2|9"}));
}

TEST_F(ParadoxDriver, DeliversTheTypesThatTheHostAsksFor) {
  CreateCustomers();
  Add(70000.5, Value::Text("a"), Value::Short(3), Value::Date(33298));
  host::Query query(db_);
  ASSERT_TRUE(Ok(query.Open({.from = {"CUST"}})));
  EXPECT_EQ(query.columns()[0].native_type, DOUBLE);
  EXPECT_EQ(query.columns()[1].value.buffer.size, 41);

  EXPECT_EQ(query.Describe({BPDAYS}), RC_GENERAL_FAILURE);
  // The list says what the host can take, and its order does not decide: USHORT_INTEGER stands
  // before LONG_INTEGER, yet both number columns arrive as longs, and 70000.5 loses its fraction.
  // BPDAYS alone was refused because it suits neither numbers nor text.
  ASSERT_TRUE(Ok(query.Describe({BPSECONDS, BPDAYS, FIXED_LMBCS, USHORT_INTEGER, LONG_INTEGER})));
  ASSERT_TRUE(Ok(query.Fetch()));
  EXPECT_EQ(query.row(), (host::Row{Value::Long(70000), Value::Text("a", FIXED_LMBCS),
                                    Value::Long(3), Value::Days(33298)}));

  // The call reports a bad value because NAME cannot become a DOUBLE, yet the other types take
  // effect: 70000.5 does not fit a short and gives status -3, the date has 0 as its time of day,
  // and NAME is still text.
  EXPECT_EQ(query.SetTypes({SHORT_INTEGER, DOUBLE, PACKED_DECIMAL, BPTIME}), RC_BAD_VALUE);
  ASSERT_TRUE(Ok(query.Fetch(DIRECTION_FIRST)));
  EXPECT_EQ(Line(query.row()), "status -3|a|3|0");
}

TEST_F(ParadoxDriver, AConditionSeesAColumnAsItIsDelivered) {
  CreateCustomers();
  Add(2.5, Value::Null(), Value::Short(0));
  host::Query query(db_);
  ASSERT_TRUE(Ok(query.Open(
      {.from = {"CUST"}, .columns = {"ID"}, .where = host::Equal("ID", Value::Short(2))})));
  EXPECT_EQ(query.Fetch(DIRECTION_FIRST), RC_END_OF_DATA);
  // 2.5 does not equal 2 while ID is delivered as a double. As a short it becomes 2, and the same
  // condition matches.
  ASSERT_TRUE(Ok(query.SetTypes({SHORT_INTEGER})));
  EXPECT_TRUE(Ok(query.Fetch(DIRECTION_FIRST)));
}

TEST_F(ParadoxDriver, FetchingTakesNoMemoryFromTheHost) {
  CreateCustomers();
  for (int id = 0; id < 20; ++id) Add(id, Value::Text("name"), Value::Short(1));
  host::Query query(db_);
  ASSERT_TRUE(Ok(query.Open(
      {.from = {"CUST"}, .where = host::Like(Apply(OP_UPPER, "NAME"), Value::Text("N"))})));
  // The count is taken after the first fetch, so that whatever is allocated once on the way to the
  // first row is left out. The pattern "N" matches any text that begins with it, so all 20 rows
  // pass and 19 remain.
  ASSERT_TRUE(Ok(query.Fetch()));
  const size_t allocations = host_.allocation_count();
  std::vector<host::Row> rows;
  ASSERT_TRUE(Ok(query.FetchAll(rows)));
  EXPECT_EQ(rows.size(), 19U);
  EXPECT_EQ(host_.allocation_count(), allocations);
}

TEST_F(ParadoxDriver, RefusesQueriesThatItCannotAnswer) {
  CreateCustomers();
  // Column numbers start at 1. CUST has four columns, so 0 and 5 lie just outside the range.
  const std::pair<host::Select, int> cases[] = {
      {{.from = {"CUST"}, .columns = {host::ColumnNumber(0)}}, 277},
      {{.from = {"CUST"}, .columns = {host::ColumnNumber(5)}}, 277},
      {{.from = {"CUST"}, .columns = {Apply(OP_NEG, "ID")}}, 282},
      {{.from = {"CUST", "CUST"}, .columns = {"ID", host::Column("ID", 1)}}, 282},
      {{.from = {"CUST", "CUST"}, .where = host::Equal("ID", host::Column("ID", 1))}, 282},
      {{.from = {"CUST", "CUST"}, .columns = {host::Column("ID", NO_TABLE)}}, 84},
      {{.from = {"CUST"}, .columns = {host::Column("ID", 1)}}, 282},
      {{.from = {"CUST"}, .columns = {"ID"}, .for_update = {"NONE"}}, 278},
  };
  for (const auto& [select, status] : cases) {
    EXPECT_NE(QueryCode(db_, select), RC_OK);
    EXPECT_EQ(Status(), status) << Message();
  }
}

// Statuses below 256 have negative message numbers, whose words do not spill into the next one.
TEST_F(ParadoxDriver, WritesTheMessageNumberAsOneWord) {
  CreateCustomers();
  // The message number is the status less 256, kept in 16 bits: 84 - 256 is -172, which is 0xFF54.
  // Status() in the fixture adds the 256 back.
  const std::pair<host::Select, uint16_t> cases[] = {
      {{.from = {"CUST", "CUST"}, .columns = {host::Column("ID", NO_TABLE)}}, 0xFF54},  // 84
      {{.from = {"CUST"}, .where = host::Equal("ID", host::Parameter(1))}, 0xFF01},     // 1
      {{.from = {"NONE"}}, 267 - 256},
  };
  for (const auto& [select, number] : cases) {
    EXPECT_NE(QueryCode(db_, select), RC_OK);
    ErrorRecord error;
    ASSERT_TRUE(Ok(driver_.Call(&DriverOpTable::GET_LAST_ERROR, nullptr, &error)));
    // The record is read as raw bytes to check the layout itself. If the number were written
    // sign-extended to 32 bits, the word at 14 would be 0xFFFF and not 0.
    std::array<std::byte, sizeof error> bytes;
    std::memcpy(bytes.data(), &error, sizeof error);
    EXPECT_EQ(ReadLe<uint16_t>(bytes, 12), number) << Message();
    EXPECT_EQ(ReadLe<uint16_t>(bytes, 14), 0) << Message();
  }
}

TEST_F(ParadoxDriver, RefusesCallsOutOfOrder) {
  CreateCustomers();
  AddNumbered(1);
  host::Query query(db_);
  EXPECT_EQ(query.Fetch(), RC_CURSOR_STATE);
  // Preparing is not enough: fetching and choosing types both need the columns that Describe
  // delivers.
  ASSERT_TRUE(Ok(query.Prepare({.from = {"CUST"}})));
  EXPECT_EQ(query.Fetch(), RC_BAD_VALUE);
  EXPECT_EQ(query.DeleteCurrent(), RC_NO_CURRENT_RECORD);
  EXPECT_EQ(query.SetTypes({DOUBLE}), RC_GENERAL_FAILURE);

  ASSERT_TRUE(Ok(query.Describe()));
  ASSERT_TRUE(Ok(query.Fetch()));
  const HostRef ref = query.ref();
  // RELEASE_COLUMNS gets its set through a pointer, so it is given a separate copy. This one keeps
  // the old references for the raw FETCH_ROW at the end, which has to be refused by its state.
  ColumnSet stale = query.result();
  EXPECT_EQ(QueryCode(db_), RC_GENERAL_FAILURE);
  EXPECT_THAT(Message(), HasSubstr("CUST is in use"));

  ColumnSet released = stale;
  ASSERT_TRUE(Ok(db_.Call(&DatabaseOpTable::RELEASE_COLUMNS, ref, &released)));
  EXPECT_EQ(query.Fetch(), RC_OUT_OF_RANGE);
  EXPECT_EQ(query.DeleteCurrent(), RC_NO_CURRENT_RECORD);
  // Although this Close is refused, TearDown still expects the host to have all its memory back.
  EXPECT_EQ(query.Close(), RC_TABLE_NOT_FOUND);
  EXPECT_EQ(db_.Call(&DatabaseOpTable::FETCH_ROW, ref, &stale, DIRECTION_NEXT, 0, 0),
            RC_CURSOR_STATE);
}

TEST_F(ParadoxDriver, ReadsMemosAsFarAsTheHostTakesThemAndNoBinary) {
  const std::string memo = "a long text " + std::string(1000, '.');
  CreateNotes(memo);
  // NOTE is named on its own because a select of all columns includes PHOTO, and a binary field is
  // refused with RC_BAD_FIELD_TYPE.
  const host::Select notes = {.from = {"NOTES"}, .columns = {"NOTE"}};
  const auto ids_where = [](host::Expr condition) {
    return host::Select{.from = {"NOTES"}, .columns = {"ID"}, .where = std::move(condition)};
  };
  EXPECT_EQ(Rows(notes), (Lines{memo, "null"}));
  EXPECT_EQ(Rows(ids_where(host::IsNull("NOTE"))), Lines{"2"});
  // A memo can be tested for null but not compared as text.
  EXPECT_EQ(QueryCode(db_, ids_where(host::Like("NOTE", Value::Text("a")))), RC_BAD_DATA);
  EXPECT_EQ(QueryCode(db_, {.from = {"NOTES"}}), RC_BAD_FIELD_TYPE);
  EXPECT_EQ(db_.Insert("NOTES", {{"NOTE", Value::Text("a")}}), RC_BAD_FIELD_TYPE);

  const std::pair<const char*, size_t> products[] = {{"CVX RELEASE 3.1", 511}, {"", 0}};
  for (const auto& [product, width] : products) {
    // The driver has to be closed and opened again to go by the new product name. The files stay
    // in directory_, so the same records are read: of the 1012 characters, 511 arrive for the
    // first product and none for the second, which is still an empty text and not null.
    TearDown();
    host_.services().product_name = product;
    SetUp();
    EXPECT_EQ(Rows(notes), (Lines{memo.substr(0, width), "null"}));
  }
}

TEST_F(ParadoxDriver, RefusesAStoredDateBeyondTheCalendar) {
  constexpr size_t kFirstRecord = 2048 + 6;
  ASSERT_TRUE(Ok(db_.CreateTable("CUST", {{"BORN", BPDATE}})));
  ASSERT_TRUE(Ok(db_.Insert("CUST", {{"BORN", Value::Date(1)}})));
  // BORN is the sole column, so the record's first byte is also the first byte of the stored date.
  Patch(directory_.native("CUST.DB"), kFirstRecord, 0xFF);
  EXPECT_EQ(QueryCode(db_), RC_BAD_DATA);
  EXPECT_EQ(Status(), 296);
}

}  // namespace
}  // namespace qx::test
