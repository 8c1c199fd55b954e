// MSSCTL's own operations, called as DBCORE calls them, on the stand-in server.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "quarrix/controller.h"
#include "quarrix/driver.h"
#include "standins/host/host.h"
#include "tests/controllers/mss/tds_server.h"
#include "tests/controllers/users.h"

namespace qx::test {
namespace {

constexpr uint16_t kQuery = CTL_FLAG_RETURNS_ROWS;
// With these flags a statement runs at once and leaves no cursor, which Change checks.
constexpr uint16_t kChange = CTL_FLAG_RUN | CTL_FLAG_RELEASE;
constexpr uint16_t kForUpdate = CTL_FLAG_RETURNS_ROWS | CTL_FLAG_TRANSACTION | CTL_FLAG_TIME_STAMP;

// The password holds a vertical bar, so these texts are separated by another character.
std::string LogInText(std::string_view date = "19900729", bool with_buffer_size = true) {
  return std::string("^BV") + std::string(date) + "^OU" + kUser + "^OA" + kPassword +
         "^OPstandin^AIcontroller test^tntimestamp^btBEGIN TRANSACTION^ctCOMMIT TRANSACTION"
         "^rtROLLBACK TRANSACTION" +
         (with_buffer_size ? "^fb00000" : "");
}

// Plays the part of DBCORE: it loads the module, calls its one entry with an operation and a
// request, and follows head.child from the log-in to the session and on to the database. Tests set
// db_ and session_ as they open them, and TearDown closes whatever is not null.
class MssController : public testing::Test {
 protected:
  void SetUp() override {
    ModuleRef module = 0;
    uintptr_t entry = 0;
    ASSERT_EQ(host_.services().LoadDriver("MSSCTL", &module, &entry), 0);
    module_ = module;
    callback_ = reinterpret_cast<ControllerCallback>(entry);
    login_.prefix.host = &host_.services();
    login_.request.head.callback = callback_;
    // The caller brings the space for error texts at log-in, when there is no session or database
    // yet to hold them.
    login_.request.connection.error.buffer = login_buffer_;
    login_.request.connection.error.buffer_size = sizeof(login_buffer_);
  }

  // The order is fixed: the database hangs on the session, and both are reached through code that
  // is gone once the module is unloaded. The host is asked for problems last, so that anything the
  // module failed to give back is seen.
  void TearDown() override {
    if (db_ != nullptr) {
      EXPECT_EQ(Do(CTL_CLOSE_DB, *db_), CTL_STATUS_OK) << Message(*db_);
    }
    if (session_ != nullptr) {
      EXPECT_EQ(Do(CTL_LOGOUT, *session_), CTL_STATUS_OK);
    }
    EXPECT_EQ(host_.services().UnloadDriver(module_), 0);
    EXPECT_EQ(host_.Problems(), "");
  }

  int16_t Do(int16_t operation, CtlRequest& request) { return callback_(operation, &request); }

  int16_t LogIn(const std::string& text) {
    // The request only points at the text, so the text is kept in a member that outlives this
    // call; tests read the reply afterwards.
    login_text_ = text;
    login_.request.text = login_text_.data();
    login_.request.text_length = static_cast<uint32_t>(login_text_.size());
    const int16_t status = Do(CTL_LOGIN, login_.request);
    // Taken whatever the status is, so that a test can check that a refused log-in leaves no
    // session.
    session_ = login_.request.head.child;
    return status;
  }

  void OpenStock() {
    ASSERT_EQ(LogIn(LogInText()), CTL_STATUS_OK) << Message(login_.request);
    Put(*session_, "^ODstock");
    ASSERT_EQ(Do(CTL_OPEN_DB, *session_), CTL_STATUS_OK) << Message(*session_);
    db_ = session_->head.child;
  }

  static void Put(CtlRequest& request, std::string_view text) {
    // The text goes into the buffer that the request already has. It must fit there with its
    // closing zero, which is not counted in text_length; nothing here checks the room.
    std::ranges::copy(text, request.text);
    request.text[text.size()] = '\0';
    request.text_length = static_cast<uint32_t>(text.size());
  }

  static std::string Message(const CtlRequest& request) {
    const CtlErrorRecord& error = request.connection.error;
    if (error.text == nullptr) return {};
    // With CTL_TEXT_IS_KEY in place of a length, the text is a key that ends in a zero, such as
    // ONE_ROW. Otherwise the length counts the characters, and no closing zero is relied on.
    if (error.text_length == CTL_TEXT_IS_KEY) return error.text;
    return {error.text, static_cast<size_t>(error.text_length)};
  }

  // Leaves the cursor, if any, in `cursor`.
  int16_t Query(std::string_view sql, uint16_t flags, CtlRequest*& cursor) {
    Put(*db_, sql);
    db_->connection.statement_flags = flags;
    // A cursor left here by an earlier query would be taken for the result of this one, and would
    // make the framework refuse the new cursor as IN_USE.
    db_->head.child = nullptr;
    const int16_t status = Do(CTL_EXEC_QUERY, *db_);
    cursor = db_->head.child;
    // Copied after the call, so the cursor gets the flags as the controller left them in the
    // database, not as they were passed in.
    if (cursor != nullptr) cursor->cursor.statement_flags = db_->connection.statement_flags;
    return status;
  }

  // Runs a change at once, as DBCORE does.
  int16_t Change(std::string_view sql, uint16_t flags = kChange) {
    CtlRequest* cursor = nullptr;
    const int16_t status = Query(sql, flags, cursor);
    // This holds for failures too: tests also send faulty queries through here with kQuery, and a
    // failed query must not leave a cursor behind.
    EXPECT_EQ(cursor, nullptr);
    return status;
  }

  int16_t Fetch(CtlRequest& cursor, int16_t direction = DIRECTION_NEXT) {
    cursor.cursor.fetch_direction = direction;
    return Do(CTL_FETCH, cursor);
  }

  // Chooses the column's output type from those allowed, and delivers it from the current row.
  std::string Value(CtlRequest& cursor, int16_t column, uint8_t type) {
    cursor.cursor.column = column;
    // The mask has one bit for each type, so a single bit leaves the controller one choice.
    // Failures and nulls come back as words such as "status 55" or "null", which lets one
    // comparison cover both the outcome and the bytes.
    cursor.cursor.type_mask = 1u << type;
    if (const int16_t status = Do(CTL_PREPARE_COL, cursor))
      return "status " + std::to_string(status);
    // Checked between the two operations, because delivery may still change the type: with
    // CTL_FLAG_SPLIT_DATES a date-time is prepared, and a time comes out.
    if (cursor.cursor.output_type != type)
      return "type " + std::to_string(cursor.cursor.output_type);
    if (const int16_t status = Do(CTL_GET_DATA, cursor)) return "status " + std::to_string(status);
    if (cursor.cursor.null_flag == CTL_NULL) return "null";
    // A time of day has a negative length, -9 for nine digits, so the sign is dropped to get the
    // count of bytes.
    return {static_cast<const char*>(cursor.cursor.data),
            static_cast<size_t>(std::abs(cursor.cursor.data_length))};
  }

  void Release(CtlRequest& cursor) {
    EXPECT_EQ(Do(CTL_CLOSE_RESULT, cursor), CTL_STATUS_OK);
    EXPECT_EQ(Do(CTL_RELEASE_CURSOR, cursor), CTL_STATUS_OK);
  }

  // Declared before the host and so destroyed after it: the server is there for as long as the
  // host is.
  TdsServer server_;
  host::Host host_;
  ModuleRef module_ = 0;
  ControllerCallback callback_ = nullptr;
  // The controller is handed only the request, yet needs the host's services, which are in the
  // prefix right before it. The two must stay together in this order.
  struct {
    CtlPrefix prefix;
    CtlRequest request;
  } login_ = {};
  char login_buffer_[256] = {};
  std::string login_text_;
  CtlRequest* session_ = nullptr;
  CtlRequest* db_ = nullptr;
};

TEST_F(MssController, LogsInOnlyWithACoreDateAndTheTemplatesTexts) {
  // The first date is one day too early and the second has only six digits; both give 22. The
  // third text lacks the fb item and gives 19. No refusal leaves a session, so the same request
  // can be used for the next attempt.
  const struct {
    std::string text;
    int16_t status;
  } refusals[] = {
      {LogInText("19900728"), 22},
      {LogInText("199007"), 22},
      {LogInText("19900729", /*with_buffer_size=*/false), 19},
  };
  for (const auto& [text, status] : refusals) {
    EXPECT_EQ(LogIn(text), status) << text;
    EXPECT_EQ(session_, nullptr);
  }

  // The first eight digits, 19900730, are late enough. The reply has 19900729 in their place and
  // keeps the ninth digit, which makes 199007290. The user is blanked out, but the password stays
  // in the reply.
  ASSERT_EQ(LogIn(LogInText("199007300")), CTL_STATUS_OK) << Message(login_.request);
  const std::string_view reply(login_.request.reply, login_.request.reply_length);
  EXPECT_TRUE(reply.starts_with("^BV199007290^OU^OA")) << reply;
  EXPECT_NE(reply.find(kPassword), std::string_view::npos);
}

TEST_F(MssController, AWrongPasswordGivesTheServersText) {
  std::string text = LogInText();
  text.replace(text.find(kPassword), std::strlen(kPassword), "wrong");
  EXPECT_NE(LogIn(text), CTL_STATUS_OK);
  EXPECT_EQ(session_, nullptr);
  EXPECT_EQ(Message(login_.request), "The user or the password is wrong.");
}

TEST_F(MssController, PutsTheHeadingBeforeTheServersText) {
  // OpenStock would log in without the eh item, so the steps are written out here. The item's
  // text, [S], comes before the server's message.
  ASSERT_EQ(LogIn(LogInText() + "^eh[S]"), CTL_STATUS_OK) << Message(login_.request);
  Put(*session_, "^ODstock");
  ASSERT_EQ(Do(CTL_OPEN_DB, *session_), CTL_STATUS_OK);
  db_ = session_->head.child;
  ASSERT_EQ(Change("CREATE TABLE t (x int)"), CTL_STATUS_OK);
  EXPECT_EQ(Change("SELECT nope FROM t", kQuery), 85);
  EXPECT_EQ(Message(*db_), "[S]There is no column 'nope'.");
  // The server's own number is kept beside the controller's status, 85 for an unknown column.
  EXPECT_EQ(db_->connection.error.native_number, 207);
  EXPECT_EQ(db_->connection.error.stamp_length, CTL_STAMP_LENGTH);
}

TEST_F(MssController, ChecksTheRowsOfAChangeThatMustTouchOne) {
  OpenStock();
  ASSERT_EQ(Change("CREATE TABLE t (x int)"), CTL_STATUS_OK) << Message(*db_);
  ASSERT_EQ(Change("INSERT INTO t VALUES (1), (1), (2)"), CTL_STATUS_OK);
  // A reference to the record in the database, so each check below sees what the latest operation
  // left there.
  const CtlErrorRecord& error = db_->connection.error;

  // Two rows hold 1, so the status is 84 and the detail is the count, 2. No row holds 5, which
  // gives 75 instead. Just one holds 2, and that change succeeds.
  EXPECT_EQ(Change("UPDATE t SET x = 3 WHERE x = 1", kChange | CTL_FLAG_ONE_ROW), 84);
  EXPECT_EQ(error.detail, 2);
  EXPECT_EQ(Message(*db_), "ONE_ROW");
  EXPECT_EQ(Change("UPDATE t SET x = 3 WHERE x = 5", kChange | CTL_FLAG_ONE_ROW), 75);
  EXPECT_EQ(Change("UPDATE t SET x = 4 WHERE x = 2", kChange | CTL_FLAG_ONE_ROW), CTL_STATUS_OK);
  EXPECT_EQ(error.detail, 1);

  // Prepared, it has run already, and its run only checks the count.
  CtlRequest* cursor = nullptr;
  // The row that held 2 now holds 4, so the condition picks the two others, whether or not the
  // refused change above altered them. Preparing succeeds although two rows were touched; the
  // count is first held against the change by CTL_RUN.
  ASSERT_EQ(Query("UPDATE t SET x = x + 10 WHERE x < 4", kQuery | CTL_FLAG_ONE_ROW, cursor),
            CTL_STATUS_OK);
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(Do(CTL_RUN, *cursor), 84);
  EXPECT_EQ(error.detail, 2);
  Release(*cursor);
}

TEST_F(MssController, RefusesWhatItCannotDo) {
  OpenStock();
  ASSERT_EQ(Change("CREATE TABLE t (x int)"), CTL_STATUS_OK);

  // A change that is only to be prepared is not sent.
  EXPECT_EQ(Change("INSERT INTO t VALUES (1)", CTL_FLAG_TRANSACTION | CTL_FLAG_REPLY), 64);
  EXPECT_EQ(Message(*db_), "CAPABLE");
  EXPECT_EQ(Change("SELECT nope FROM t", kQuery), 85);
  EXPECT_EQ(Change("SELECT * FROM nowhere", kQuery), 80);

  CtlRequest* cursor = nullptr;
  ASSERT_EQ(Query("SELECT x FROM t", kQuery, cursor), CTL_STATUS_OK);
  // The end comes at once because the refused insert never reached the table.
  EXPECT_EQ(Fetch(*cursor), CTL_STATUS_END_OF_DATA);
  // The query has one column, so 0 and 2 are the numbers just outside its range.
  for (const int16_t column : {0, 2}) {
    cursor->cursor.column = column;
    EXPECT_EQ(Do(CTL_DESCRIBE_COL, *cursor), 85) << column;
    EXPECT_EQ(Do(CTL_GET_DATA, *cursor), 85) << column;
    EXPECT_EQ(Message(*db_), "COL_COUNT");
  }
  cursor->cursor.column = 1;
  // The column is an int, which cannot be set to come out as text.
  cursor->cursor.output_type = CTL_TYPE_VARYING_TEXT;
  EXPECT_EQ(Do(CTL_SET_COL_TYPE, *cursor), 50);
  EXPECT_EQ(Do(CTL_BIND_PARAM, *cursor), 64);
  Release(*cursor);

  // Six connections, and so six cursors.
  std::vector<CtlRequest*> cursors;
  for (int i = 0; i < 6; ++i) {
    ASSERT_EQ(Query("SELECT x FROM t", kQuery, cursor), CTL_STATUS_OK) << i;
    cursors.push_back(cursor);
  }
  // All six connections are held by open cursors, so the seventh query finds none. The single
  // cursor used above had to be released before the loop for six to be free.
  EXPECT_EQ(Query("SELECT x FROM t", kQuery, cursor), 36);
  EXPECT_EQ(Message(*db_), "NO_CURSORS");
  for (CtlRequest* open : cursors) Release(*open);
}

TEST_F(MssController, FetchesOnlyForward) {
  OpenStock();
  ASSERT_EQ(Change("CREATE TABLE t (x int); INSERT INTO t VALUES (1), (2)"), CTL_STATUS_OK);
  CtlRequest* cursor = nullptr;
  ASSERT_EQ(Query("SELECT x FROM t ORDER BY x", kQuery, cursor), CTL_STATUS_OK);
  // A refused direction must not move the cursor: the fetch after this loop still gets row 1.
  for (const int16_t direction :
       {DIRECTION_PRIOR, DIRECTION_LAST, DIRECTION_RELATIVE, DIRECTION_ABSOLUTE}) {
    EXPECT_EQ(Fetch(*cursor, direction), 64) << direction;
  }
  // DIRECTION_FIRST is accepted only while nothing has been fetched. Once row 1 is read it gives
  // 64, and the next plain fetch goes on to row 2.
  ASSERT_EQ(Fetch(*cursor, DIRECTION_FIRST), CTL_STATUS_OK);
  // The length is given because the value holds a zero byte, at which a plain literal would end.
  EXPECT_EQ(Value(*cursor, 1, CTL_TYPE_SHORT), std::string("\1\0", 2));
  EXPECT_EQ(Fetch(*cursor, DIRECTION_FIRST), 64);
  ASSERT_EQ(Fetch(*cursor), CTL_STATUS_OK);
  EXPECT_EQ(Value(*cursor, 1, CTL_TYPE_SHORT), std::string("\2\0", 2));
  EXPECT_EQ(Fetch(*cursor), CTL_STATUS_END_OF_DATA);
  Release(*cursor);
}

TEST_F(MssController, NamesEachRowOfACursorForUpdate) {
  OpenStock();
  ASSERT_EQ(Change("CREATE TABLE t (x int, timestamp); INSERT INTO t (x) VALUES (1), (1), (2)"),
            CTL_STATUS_OK);
  CtlRequest* cursor = nullptr;
  ASSERT_EQ(Query("SELECT x, timestamp FROM t ORDER BY x", kForUpdate, cursor), CTL_STATUS_OK)
      << Message(*db_);
  // Two columns are selected, but the time stamp serves only to name the row and is not counted as
  // visible.
  EXPECT_EQ(cursor->cursor.visible_columns, 1);
  std::vector<std::string> rows;
  std::vector<std::string> references;
  while (Fetch(*cursor) == CTL_STATUS_OK) {
    rows.push_back(Value(*cursor, 1, CTL_TYPE_LONG));
    // Value has copied its bytes by now, which matters because the reference is delivered through
    // the same data field.
    ASSERT_EQ(Do(CTL_ROW_REF, *cursor), CTL_STATUS_OK);
    references.emplace_back(static_cast<const char*>(cursor->cursor.data),
                            cursor->cursor.data_length);
  }
  Release(*cursor);

  EXPECT_EQ(rows, (std::vector<std::string>{std::string("\1\0\0\0", 4), std::string("\1\0\0\0", 4),
                                            std::string("\2\0\0\0", 4)}));
  for (const std::string& reference : references) {
    // Sixteen hexadecimal digits stand for the eight bytes of a time stamp.
    EXPECT_EQ(reference.size(), 16u);
    EXPECT_EQ(reference.find_first_not_of("0123456789ABCDEF"), std::string::npos) << reference;
  }
  // Two rows are equal in x, so only their references can tell them apart. Sorting brings equal
  // references together, which unique needs to find them.
  std::ranges::sort(references);
  EXPECT_EQ(std::ranges::unique(references).begin(), references.end());

  // Each names its own row for the change.
  ASSERT_EQ(Change("UPDATE t SET x = 5 WHERE timestamp = 0x" + references[0],
                   kChange | CTL_FLAG_TRANSACTION | CTL_FLAG_ONE_ROW),
            CTL_STATUS_OK)
      << Message(*db_);
  Put(*db_, "^TCC");
  EXPECT_EQ(Do(CTL_EXEC, *db_), CTL_STATUS_OK);
}

TEST_F(MssController, DeliversDateTimesAsDigitsAndTextAsItIs) {
  OpenStock();
  ASSERT_EQ(
      Change("CREATE TABLE t (d datetime, s smalldatetime, v varchar(4)); "
             "INSERT INTO t VALUES ('1900-01-01 00:00:00.003', '1900-01-01 12:00', \"\x82\")"),
      CTL_STATUS_OK);
  CtlRequest* cursor = nullptr;
  ASSERT_EQ(Query("SELECT d, s, v FROM t", kQuery, cursor), CTL_STATUS_OK);
  ASSERT_EQ(Fetch(*cursor), CTL_STATUS_OK);
  // The server counts time in 1/300 of a second, so .003 is one tick, or 3.33 ms, which is
  // delivered rounded up as 004. The 17 digits are eight for the date, six for the time and three
  // for the milliseconds.
  EXPECT_EQ(Value(*cursor, 1, CTL_TYPE_DATETIME), "19000101000000004");
  EXPECT_EQ(cursor->cursor.data_length, 17);
  EXPECT_EQ(Value(*cursor, 1, CTL_TYPE_TIME), "000000004");
  EXPECT_EQ(cursor->cursor.data_length, -9);
  EXPECT_EQ(Value(*cursor, 2, CTL_TYPE_DATE), "19000101");
  // The digits of the last date-time are handed on again only for its bytes in the same type.
  EXPECT_EQ(Value(*cursor, 1, CTL_TYPE_DATETIME), "19000101000000004");
  EXPECT_EQ(Value(*cursor, 1, CTL_TYPE_DATETIME), "19000101000000004");
  // The type is the same as in the delivery before, but the bytes differ, so the digits must be
  // made anew.
  EXPECT_EQ(Value(*cursor, 2, CTL_TYPE_DATETIME), "19000101120000000");
  EXPECT_EQ(Value(*cursor, 1, CTL_TYPE_VARYING_TEXT), "status 50");
  // The byte comes through unchanged, with no translation between character sets.
  EXPECT_EQ(Value(*cursor, 3, CTL_TYPE_VARYING_TEXT), "\x82");
  Release(*cursor);

  // A day 0 is a time of day, and a time 0 a date.
  ASSERT_EQ(Query("SELECT d, s FROM t", kQuery | CTL_FLAG_SPLIT_DATES, cursor), CTL_STATUS_OK);
  ASSERT_EQ(Fetch(*cursor), CTL_STATUS_OK);
  // The second round repeats the same bytes in the same type, so digits that are handed on again
  // must also bring the changed type with them.
  for (int time = 0; time < 2; ++time) {
    EXPECT_EQ(Value(*cursor, 1, CTL_TYPE_DATETIME), "000000004");
    EXPECT_EQ(cursor->cursor.output_type, CTL_TYPE_TIME);
  }
  Release(*cursor);
}

template <typename Number>
std::string BytesOf(Number number) {
  std::string bytes(sizeof(number), '\0');
  std::memcpy(bytes.data(), &number, sizeof(number));
  return bytes;
}

// A number in its own type is DB-Library's bytes; in another it is converted. The type of a
// column may change from one delivery to the next.
TEST_F(MssController, DeliversANumberInEachTypeThatIsAskedFor) {
  OpenStock();
  ASSERT_EQ(
      Change("CREATE TABLE t (s smallint, i int, f float); INSERT INTO t VALUES (-2, 70000, 2.5)"),
      CTL_STATUS_OK);
  CtlRequest* cursor = nullptr;
  ASSERT_EQ(Query("SELECT s, i, f FROM t", kQuery, cursor), CTL_STATUS_OK);
  ASSERT_EQ(Fetch(*cursor), CTL_STATUS_OK);
  // The order matters: each column leaves its own type and comes back to it, so a conversion left
  // over from the delivery before would show. -2 has no unsigned form and 70000 is above 32767, so
  // both give 55, and the next delivery must still work.
  const struct {
    int16_t column;
    uint8_t type;
    std::string expected;
  } cases[] = {
      {1, CTL_TYPE_SHORT, BytesOf<int16_t>(-2)},
      {1, CTL_TYPE_LONG, BytesOf<int32_t>(-2)},
      {1, CTL_TYPE_DOUBLE, BytesOf(-2.0)},
      {1, CTL_TYPE_SHORT, BytesOf<int16_t>(-2)},
      {1, CTL_TYPE_USHORT, "status 55"},
      {2, CTL_TYPE_LONG, BytesOf<int32_t>(70000)},
      {2, CTL_TYPE_SHORT, "status 55"},
      {2, CTL_TYPE_DOUBLE, BytesOf(70000.0)},
      {2, CTL_TYPE_LONG, BytesOf<int32_t>(70000)},
      {3, CTL_TYPE_DOUBLE, BytesOf(2.5)},
      {3, CTL_TYPE_FLOAT, BytesOf(2.5F)},
      {3, CTL_TYPE_DOUBLE, BytesOf(2.5)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Value(*cursor, c.column, c.type), c.expected)
        << "column " << c.column << " as " << int{c.type};
  }
  Release(*cursor);
}

TEST_F(MssController, AGatewaysCommitLeavesTheCursorsConnectionAlone) {
  ASSERT_EQ(LogIn(LogInText() + "^DGgw"), CTL_STATUS_OK) << Message(login_.request);
  Put(*session_, "^ODstock");
  ASSERT_EQ(Do(CTL_OPEN_DB, *session_), CTL_STATUS_OK);
  db_ = session_->head.child;
  ASSERT_EQ(Change("USE stock; CREATE TABLE t (x int); INSERT INTO t VALUES (1), (2)",
                   kChange | CTL_FLAG_TRANSACTION),
            CTL_STATUS_OK)
      << Message(*db_);
  CtlRequest* cursor = nullptr;
  // With the DG item in the log-in a query is let through while a change is uncommitted. Without
  // it the same step gives 38, as the next test shows.
  ASSERT_EQ(Query("SELECT x FROM t ORDER BY x", kQuery, cursor), CTL_STATUS_OK) << Message(*db_);
  ASSERT_EQ(Fetch(*cursor), CTL_STATUS_OK);

  Put(*db_, "^TCC");
  EXPECT_EQ(Do(CTL_EXEC, *db_), CTL_STATUS_OK) << Message(*db_);
  // The cursor was on row 1 before the commit and must go on to row 2 after it.
  ASSERT_EQ(Fetch(*cursor), CTL_STATUS_OK);
  EXPECT_EQ(Value(*cursor, 1, CTL_TYPE_LONG), std::string("\2\0\0\0", 4));
  Release(*cursor);
}

TEST_F(MssController, ClosingADatabaseRollsItsTransactionBack) {
  OpenStock();
  ASSERT_EQ(Change("CREATE TABLE t (x int)"), CTL_STATUS_OK);
  ASSERT_EQ(Change("INSERT INTO t VALUES (1)", kChange | CTL_FLAG_TRANSACTION), CTL_STATUS_OK);
  CtlRequest* cursor = nullptr;
  // The insert is uncommitted, so a query is refused until the transaction ends.
  EXPECT_EQ(Query("SELECT x FROM t", kQuery, cursor), 38);
  EXPECT_EQ(Message(*db_), "NO_COMMIT");
  ASSERT_EQ(Do(CTL_CLOSE_DB, *db_), CTL_STATUS_OK);

  Put(*session_, "^ODstock");
  ASSERT_EQ(Do(CTL_OPEN_DB, *session_), CTL_STATUS_OK);
  // The old database is gone, and TearDown closes whatever db_ points to, so it must be set to the
  // new one. The table is still there, as it was created outside the transaction, but its row is
  // not.
  db_ = session_->head.child;
  ASSERT_EQ(Query("SELECT x FROM t", kQuery, cursor), CTL_STATUS_OK);
  EXPECT_EQ(Fetch(*cursor), CTL_STATUS_END_OF_DATA);
  Release(*cursor);
}

}  // namespace
}  // namespace qx::test
