// EEDMCTL called as DBCORE calls it, for what DBCORE itself never asks or never shows.

#include <gmock/gmock.h>

#include <string>
#include <string_view>

#include "quarrix/controller.h"
#include "standins/host/host.h"
#include "tests/controllers/eedm/eedm_home.h"

namespace qx::test {
namespace {

constexpr char kSeparator = '\x7F';
constexpr int16_t kStatusCannotConvert = 50;
constexpr int16_t kStatusDoesNotFit = 55;
constexpr int16_t kStatusNoColumn = 85;

// Puts the separator before each field and none at the end, so results can be joined, as Open does
// with "ODSTOCK" and its options.
std::string Fields(std::initializer_list<std::string_view> fields) {
  std::string text;
  for (const std::string_view field : fields) text.append(1, kSeparator).append(field);
  return text;
}

std::string_view ReplyOf(const CtlRequest& request) {
  return {request.reply, static_cast<size_t>(request.reply_length)};
}

// Gives "" for an error whose text is not a key, so that a comparison with a key fails.
std::string_view KeyOf(const CtlErrorRecord& error) {
  return error.text_length == CTL_TEXT_IS_KEY ? error.text : "";
}

// Calls the controller's entry point directly, with no DBCORE between. SetUp logs in, and from
// there each object comes from its parent's head.child: the session from the login request, the
// database from the session, a cursor from the database. They must be given up in the reverse
// order. TearDown closes the database and logs out, but a cursor is the test's own to release.
class EedmController : public testing::Test {
 protected:
  void SetUp() override {
    home_.Catalog("STOCK", "", 850);
    ModuleRef module = 0;
    uintptr_t entry = 0;
    ASSERT_EQ(host_.services().LoadDriver("EEDMCTL", &module, &entry), 0);
    module_ = module;
    // The prefix lies just ahead of the request in one struct, and a call passes only the
    // request's address.
    login_.prefix.host = &host_.services();
    login_.request.head.callback = reinterpret_cast<ControllerCallback>(entry);
    login_.request.connection.error.buffer = login_error_;
    login_.request.connection.error.buffer_size = sizeof(login_error_);

    // Kept in a member, since the request goes on pointing into it after SetUp.
    login_text_ = Fields({"BV19900729", std::string("OU") + kUser, std::string("OA") + kPassword});
    login_.request.text = login_text_.data();
    login_.request.text_end = login_.request.text + login_text_.size();
    login_.request.text_length = static_cast<uint32_t>(login_text_.size());
    ASSERT_EQ(Call(CTL_LOGIN, login_.request), CTL_STATUS_OK);
    session_ = login_.request.head.child;
  }

  void TearDown() override {
    // Null unless Open succeeded. A test that closes the database itself must reset it, or it
    // would be closed twice.
    if (db_ != nullptr) {
      EXPECT_EQ(Call(CTL_CLOSE_DB, *db_), CTL_STATUS_OK);
    }
    if (session_ != nullptr) {
      EXPECT_EQ(Call(CTL_LOGOUT, *session_), CTL_STATUS_OK);
    }
    EXPECT_EQ(host_.services().UnloadDriver(module_), 0);
    EXPECT_EQ(host_.Problems(), "");
  }

  int16_t Call(int16_t operation, CtlRequest& request) {
    return login_.request.head.callback(operation, &request);
  }

  // Into the object's own text area, where DBCORE expands its texts.
  static void SetText(CtlRequest& request, std::string_view text) {
    // Strictly less, to leave room for the closing zero.
    ASSERT_LT(text.size(), static_cast<size_t>(request.text_end - request.text));
    text.copy(request.text, text.size());
    request.text[text.size()] = '\0';
    request.text_length = static_cast<uint32_t>(text.size());
  }

  int16_t Open(std::string_view options) {
    // The options must bring their own leading separator, as Fields gives it.
    SetText(*session_, Fields({"ODSTOCK"}) + std::string(options));
    const int16_t status = Call(CTL_OPEN_DB, *session_);
    if (status == CTL_STATUS_OK) db_ = session_->head.child;
    return status;
  }

  int16_t RunAtOnce(std::string_view sql) {
    SetText(*db_, sql);
    db_->connection.statement_flags = CTL_FLAG_RUN | CTL_FLAG_RELEASE;
    return Call(CTL_EXEC_QUERY, *db_);
  }

  // A cursor whose columns take the first of their types that `type_mask` allows.
  CtlRequest* Query(std::string_view sql, uint32_t type_mask) {
    SetText(*db_, sql);
    // Cleared first, so that a pointer from an earlier query cannot pass for a new cursor.
    db_->head.child = nullptr;
    db_->connection.statement_flags = CTL_FLAG_RETURNS_ROWS;
    EXPECT_EQ(Call(CTL_EXEC_QUERY, *db_), CTL_STATUS_OK) << KeyOf(db_->connection.error);
    CtlRequest* cursor = db_->head.child;
    if (cursor == nullptr) return nullptr;
    // Columns count from 1, and each is prepared before the single CTL_RUN.
    for (int16_t column = 1; column <= cursor->cursor.visible_columns; ++column) {
      cursor->cursor.column = column;
      cursor->cursor.type_mask = type_mask;
      EXPECT_EQ(Call(CTL_PREPARE_COL, *cursor), CTL_STATUS_OK);
    }
    EXPECT_EQ(Call(CTL_RUN, *cursor), CTL_STATUS_OK);
    return cursor;
  }

  int16_t Fetch(CtlRequest& cursor, int16_t direction = DIRECTION_NEXT) {
    cursor.cursor.fetch_direction = direction;
    return Call(CTL_FETCH, cursor);
  }

  int16_t GetData(CtlRequest& cursor, int16_t column) {
    cursor.cursor.column = column;
    return Call(CTL_GET_DATA, cursor);
  }

  const CtlErrorRecord& error() const { return db_->connection.error; }

  EedmHome home_;
  host::Host host_;
  ModuleRef module_ = 0;
  struct {
    CtlPrefix prefix;
    CtlRequest request;
  } login_ = {};
  std::string login_text_;
  char login_error_[256] = {};
  CtlRequest* session_ = nullptr;
  CtlRequest* db_ = nullptr;
};

// The requested code pages are absent, shorter than 850, as long, and longer. The reply must end
// in CP850 each time, and the equal find and rfind show that no second CP field is left beside it.
TEST_F(EedmController, WritesTheDirectorysCodePageIntoTheReplyWhole) {
  for (const std::string& options :
       {std::string(), Fields({"CP1"}), Fields({"CP437"}), Fields({"CP12345"})}) {
    SCOPED_TRACE(options);
    ASSERT_EQ(Open(options), CTL_STATUS_OK);
    const std::string_view reply = ReplyOf(*session_);
    EXPECT_THAT(reply, testing::EndsWith(Fields({"CP850"})));
    EXPECT_EQ(reply.find("CP"), reply.rfind("CP"));
    ASSERT_EQ(Call(CTL_CLOSE_DB, *db_), CTL_STATUS_OK);
    db_ = nullptr;
  }
}

TEST_F(EedmController, RefusesWhatItCannotDeliver) {
  ASSERT_EQ(Open(Fields({"dt04.03.12"})), CTL_STATUS_OK);
  ASSERT_EQ(RunAtOnce("CREATE TABLE T (D DATE, N INTEGER)"), CTL_STATUS_OK);
  ASSERT_EQ(RunAtOnce("INSERT INTO T VALUES ('2000-01-31', 70000)"), CTL_STATUS_OK);
  constexpr uint32_t kDates = 1u << CTL_TYPE_DATE;
  // One mask serves both columns: it lets D come as a date and N as an unsigned 16-bit number.
  CtlRequest* cursor = Query("SELECT D, N FROM T", kDates | 1u << CTL_TYPE_USHORT);
  ASSERT_NE(cursor, nullptr);

  EXPECT_EQ(Fetch(*cursor, DIRECTION_LAST), CTL_STATUS_BAD_OPERATION);
  EXPECT_EQ(KeyOf(error()), "CAPABLE");
  // The refused fetch has not used up the cursor, and this one reads the only row.
  ASSERT_EQ(Fetch(*cursor, DIRECTION_FIRST), CTL_STATUS_OK);

  const struct {
    int16_t column;
    int16_t status;
    const char* key;
  } cases[] = {
      {1, kStatusDoesNotFit, "DATA_EOB"},  // The text does not fit the date picture.
      {2, kStatusDoesNotFit, "DATA_EOB"},  // 70000 is no unsigned 16-bit number.
      {0, kStatusNoColumn, "COL_COUNT"},
      {3, kStatusNoColumn, "COL_COUNT"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetData(*cursor, c.column), c.status) << c.column;
    EXPECT_EQ(KeyOf(error()), c.key) << c.column;
  }
  cursor->cursor.column = 2;
  cursor->cursor.output_type = CTL_TYPE_DATE;
  EXPECT_EQ(Call(CTL_SET_COL_TYPE, *cursor), kStatusCannotConvert);

  // The open cursor keeps the database from closing. The fetch after it finds the end of the
  // one-row table rather than an error, so the refused close has left the cursor usable.
  EXPECT_EQ(Call(CTL_CLOSE_DB, *db_), CTL_STATUS_IN_USE);
  EXPECT_EQ(Fetch(*cursor), CTL_STATUS_END_OF_DATA) << "the database is still in use";
  // Needed for TearDown, whose close would otherwise be refused too.
  EXPECT_EQ(Call(CTL_RELEASE_CURSOR, *cursor), CTL_STATUS_OK);
}

}  // namespace
}  // namespace qx::test
