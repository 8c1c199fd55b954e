/*
 * Builds the controllers' tree of requests under one log-in and takes it down again, once for each
 * of the host's two memory modes. An allocation gets the parent request and leaves the new
 * session, database or cursor in the parent's head.child, so SetUp works downwards, TearDown frees
 * upwards, and the host must then report no problems. Dispatch runs on the same tree, while the
 * exchange of dates at log-in needs only a text and no host.
 */
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "controllers/framework/dispatch.h"
#include "controllers/framework/login.h"
#include "controllers/framework/objects.h"
#include "standins/host/host.h"

namespace qx::ctl {
namespace {

constexpr uint32_t kSize = sizeof(CtlRequest);

class Framework : public testing::TestWithParam<host::MemoryMode> {
 protected:
  void SetUp() override {
    login_.prefix.host = &host_.services();
    login_.request.head.core_value = this;
    ASSERT_EQ(CtlAllocSession(&login_.request, kSize), CTL_STATUS_OK);
    session_ = login_.request.head.child;
    ASSERT_EQ(CtlAllocDatabase(session_, kSize + 40), CTL_STATUS_OK);
    db_ = session_->head.child;
  }

  void TearDown() override {
    EXPECT_EQ(CtlFreeDatabase(db_), CTL_STATUS_OK);
    EXPECT_EQ(CtlFreeSession(session_), CTL_STATUS_OK);
    EXPECT_EQ(host_.Problems(), "");
  }

  CtlRequest* NewCursor() {
    // Cleared first, so that a failed allocation gives null and not the cursor before it.
    db_->head.child = nullptr;
    EXPECT_EQ(CtlAllocCursor(db_, kSize), CTL_STATUS_OK);
    return db_->head.child;
  }

  host::Host host_{GetParam()};
  struct {
    CtlPrefix prefix;
    CtlRequest request;
  } login_ = {};
  CtlRequest* session_ = nullptr;
  CtlRequest* db_ = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Modes, Framework,
                         testing::Values(host::MemoryMode::kFixed, host::MemoryMode::kHandle));

TEST_P(Framework, ADatabaseStaysWhileItHasCursors) {
  EXPECT_EQ(db_->head.core_value, this);
  CtlRequest* cursors[] = {NewCursor(), NewCursor(), NewCursor()};
  // This call skips NewCursor, so head.child still points to the third cursor. That makes it
  // IN_USE, not a limit of three.
  EXPECT_EQ(CtlAllocCursor(db_, kSize), CTL_STATUS_IN_USE);
  // The order 1, 2, 0 takes a cursor out of the middle of the three first, then from the ends.
  for (const int i : {1, 2, 0}) {
    EXPECT_EQ(CtlFreeDatabase(db_), CTL_STATUS_IN_USE);
    EXPECT_EQ(CtlFreeCursor(&cursors[i]->head), CTL_STATUS_OK);
  }
  EXPECT_EQ(db_->head.child, nullptr);
}

TEST_P(Framework, ChunksOfAnySizeGoAloneOrWithTheirCursor) {
  CtlRequest* cursor = NewCursor();
  for (const uint32_t size : {1U, 70U, 5000U}) ASSERT_EQ(CtlAllocCursor(cursor, size), 0);
  // The second of three chunks goes alone; the other two are left for the cursor's own release.
  EXPECT_EQ(CtlFreeCursor(cursor->head.chunk->chunk), CTL_STATUS_OK);
  EXPECT_EQ(CtlFreeCursor(&cursor->head), CTL_STATUS_OK);
}

TEST_P(Framework, RefusesBadObjectsAndReportsWantOfMemory) {
  EXPECT_EQ(CtlAllocSession(&login_.request, kSize - 1), CTL_STATUS_BAD_OBJECT);
  EXPECT_EQ(CtlAllocCursor(session_, kSize), CTL_STATUS_BAD_OBJECT);
  EXPECT_EQ(CtlFreeSession(db_), CTL_STATUS_BAD_OBJECT);
  EXPECT_EQ(CtlFreeCursor(&db_->head), CTL_STATUS_NOT_A_CURSOR);
  host_.FailAllocation(1);
  EXPECT_EQ(CtlAllocCursor(db_, kSize), CTL_STATUS_NO_MEMORY);
}

TEST_P(Framework, AnObjectHasOneBuffer) {
  EXPECT_EQ(CtlFreeBuffer(*db_), CTL_STATUS_BAD_OBJECT);
  ASSERT_EQ(CtlAllocBuffer(*db_, 100), CTL_STATUS_OK);
  static_cast<char*>(db_->buffer)[99] = 'x';
  EXPECT_EQ(CtlAllocBuffer(*db_, 100), CTL_STATUS_BAD_OBJECT);
  EXPECT_EQ(CtlFreeBuffer(*db_), CTL_STATUS_OK);
}

TEST_P(Framework, DispatchRecordsACursorsExceptionInItsDatabase) {
  CtlHandlers handlers = {};
  handlers[CTL_FETCH] = [](CtlRequest&) -> int16_t { throw std::bad_alloc(); };
  CtlRequest* cursor = NewCursor();
  // CTL_RUN is a known operation, but its handler is null here, and it is refused like the numbers
  // -1 and 21.
  for (const int16_t operation : {-1, 21, int{CTL_RUN}}) {
    EXPECT_EQ(CtlDispatch(handlers, operation, cursor), CTL_STATUS_BAD_OPERATION);
  }
  EXPECT_EQ(db_->connection.error.text, nullptr);
  EXPECT_EQ(CtlDispatch(handlers, CTL_FETCH, cursor), CTL_STATUS_NO_MEMORY);
  EXPECT_STREQ(db_->connection.error.text, "NO_MEMORY");
  CtlFreeCursor(&cursor->head);
}

TEST(LogIn, ExchangesDatesAndHidesTheUser) {
  // Eight digits count: 19910101 is late enough and becomes 19900729, while the ninth digit stays.
  // 19900728 is a day too early but still gets the date in reply; six digits are left as they are.
  const struct {
    std::string text;
    int16_t status;
    const char* reply;
  } cases[] = {
      {"|BV199101019|OU ann |OAx", CTL_STATUS_OK, "|BV199007299|OU  |OAx"},
      {"|OUann|BV19900729", CTL_STATUS_OK, "|OU|BV19900729"},
      {"|BV19900728", kStatusCoreVersion, "|BV19900729"},
      {"|BV199008", kStatusCoreVersion, "|BV199008"},
  };
  // A copy, because the request needs writable characters and the cases are const.
  for (auto c : cases) {
    CtlRequest login = {.text = c.text.data(), .text_length = static_cast<uint32_t>(c.text.size())};
    EXPECT_EQ(CtlExchangeDates(login), c.status) << c.reply;
    CtlReplyWithoutUser(login, c.text);
    EXPECT_EQ(std::string_view(login.reply, login.reply_length), c.reply);
  }
}

}  // namespace
}  // namespace qx::ctl
