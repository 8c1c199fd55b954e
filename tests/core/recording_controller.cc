/*
 * Plays a database server for the tests: it records what the driver sends and answers with results
 * that the test has set. Callback is the entry for each operation; it notes the text, returns a
 * queued failure if there is one, and otherwise dispatches through kHandlers. Login, open and
 * prepare each allocate a child object of the one before, with a body behind it. Prepare puts a
 * copy of the test's result in the cursor's body, and the column and fetch handlers read from
 * there.
 */
#include "tests/core/recording_controller.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

#include "controllers/framework/dispatch.h"
#include "controllers/framework/errors.h"
#include "controllers/framework/login.h"
#include "controllers/framework/objects.h"
#include "quarrix/driver.h"

namespace qx::test {
namespace {

using namespace ctl;

// The callback is a plain function without a context argument, so the handlers reach the
// controller through this pointer. It holds one controller at a time, which must outlive the
// calls.
RecordingController* self;

struct SessionBody {
  std::array<char, 255> text;  // And the error text.
};

struct DatabaseBody {
  std::array<char, RecordingController::kStatementSize> text;
  std::array<char, 64> error;
};

struct CursorBody {
  Result result;
  // Fetches since the last run. The current row is at fetched - 1, so a fetch must come before its
  // data is read.
  size_t fetched = 0;
};

CursorBody& BodyOf(CtlRequest& cursor) { return *CtlBodyOf<CursorBody>(cursor); }

ResultColumn& ColumnOf(CtlRequest& cursor) {
  return BodyOf(cursor).result.columns.at(cursor.cursor.column - 1);
}

// Stores the pointer and copies nothing, so the data must outlive its use by the driver. The
// callers pass strings held by the cursor's body or by the controller.
void SetData(CtlRequest& cursor, std::string_view data) {
  cursor.cursor.data = data.data();
  cursor.cursor.data_length = static_cast<int16_t>(data.size());
}

void SetReply(CtlRequest& request, const std::string& reply) {
  request.reply = reply.data();
  request.reply_length = static_cast<int16_t>(reply.size());
}

void GiveBuffers(CtlRequest& object, std::span<char> text, std::span<char> error) {
  object.text = text.data();
  object.text_end = text.data() + text.size();
  object.connection.error.buffer = error.data();
  object.connection.error.buffer_size = static_cast<uint16_t>(error.size());
}

int16_t Fail(CtlRequest& object, int16_t status) {
  CtlErrorRecord& error = CtlErrorOf(object);
  CtlSetError(error, status, "");
  // The message goes behind the first CTL_STAMP_LENGTH bytes of the buffer. It is cut at 32 bytes
  // and gets no NUL, so error.text_length is what bounds it.
  char* text = error.buffer + CTL_STAMP_LENGTH;
  error.text = text;
  error.text_length =
      static_cast<int16_t>(std::string_view(RecordingController::kFailure).copy(text, 32));
  error.native_number = 207;
  return status;
}

int16_t Echo(CtlRequest& request) {
  CtlReplyWithText(request);
  if (self->reply) SetReply(request, *self->reply);
  return CTL_STATUS_OK;
}

int16_t LogIn(CtlRequest& login) {
  if (const int16_t status = CtlAllocSession(&login, kCtlSizeWith<SessionBody>)) {
    return CtlSetError(CtlErrorOf(login), status, "SESSBLK");
  }
  CtlRequest& session = *login.head.child;
  GiveBuffers(session, CtlBodyOf<SessionBody>(session)->text,
              CtlBodyOf<SessionBody>(session)->text);
  // Asks for room for the counter that NextListPart keeps in list_scratch.
  session.connection.list_state_size = sizeof(size_t);
  CtlReplyWithoutUser(login, {login.text, login.text_length});
  if (self->reply) SetReply(login, *self->reply);
  return CTL_STATUS_OK;
}

int16_t NextListPart(CtlRequest& session) {
  size_t& delivered = *static_cast<size_t*>(session.head.list_scratch);
  const int16_t part = session.connection.list_part;
  // A step moves on to the next entry and returns the end once the count passes the list's size.
  // Parts are then read from entry delivered - 1 and are numbered from 1, so a step has to come
  // first.
  if (part == CTL_LIST_STEP) return ++delivered > self->list.size() ? CTL_STATUS_END_OF_DATA : 0;
  SetReply(session, self->list[delivered - 1][part - 1]);
  return CTL_STATUS_OK;
}

int16_t OpenDatabase(CtlRequest& session) {
  if (const int16_t status = CtlAllocDatabase(&session, kCtlSizeWith<DatabaseBody>)) return status;
  CtlRequest& db = *session.head.child;
  GiveBuffers(db, CtlBodyOf<DatabaseBody>(db)->text, CtlBodyOf<DatabaseBody>(db)->error);
  db.text_length = CtlTextOf(session).copy(db.text, session.text_length);
  CtlReplyWithText(session);
  return CTL_STATUS_OK;
}

int16_t Prepare(CtlRequest& db) {
  self->flags = db.connection.statement_flags;
  self->parameter_numbers.assign(db.parameter_numbers, db.parameter_numbers + db.parameter_count);
  // The flags and parameter numbers are recorded before this, so they are there even if the
  // allocation fails.
  if (const int16_t status = CtlAllocCursor(&db, kCtlSizeWith<CursorBody>)) return status;
  CtlRequest& cursor = *db.head.child;
  // The body is raw memory, while Result has members that need construction. It is therefore built
  // in place here and destroyed by the handler of CTL_RELEASE_CURSOR.
  const Result& result = std::construct_at(&BodyOf(cursor), self->answer(db.text))->result;
  cursor.cursor.visible_columns = static_cast<int16_t>(result.columns.size());
  return CTL_STATUS_OK;
}

int16_t Describe(CtlRequest& cursor) {
  CtlCursorFields& fields = cursor.cursor;
  const ResultColumn& column = ColumnOf(cursor);
  self->type_mask = fields.type_mask;
  SetData(cursor, column.name);
  fields.default_type = fields.output_type = column.type;
  fields.column_length = CtlValueSize(column.type, 30);
  fields.scale = column.scale;
  fields.null_flag = 0;
  fields.remark = nullptr;
  return CTL_STATUS_OK;
}

int16_t Bind(CtlRequest& cursor) {
  CtlCursorFields& fields = cursor.cursor;
  Binding& binding = self->bindings.emplace_back(Binding{fields.output_type, fields.data_length});
  binding.is_null = fields.null_flag == CTL_NULL;
  // Lengths of times and seconds are negative, so -6 stands for six bytes. The binding keeps the
  // signed length for the tests to compare.
  binding.bytes.resize(std::abs(fields.data_length));
  if (fields.data != nullptr) {
    std::copy_n(static_cast<const char*>(fields.data), binding.bytes.size(), binding.bytes.begin());
  }
  fields.data = binding.bytes.data();
  return CTL_STATUS_OK;
}

int16_t Fetch(CtlRequest& cursor) {
  if (cursor.cursor.fetch_direction != DIRECTION_NEXT)
    return Fail(cursor, CTL_STATUS_BAD_OPERATION);
  CursorBody& body = BodyOf(cursor);
  return ++body.fetched > body.result.rows.size() ? CTL_STATUS_END_OF_DATA : CTL_STATUS_OK;
}

int16_t GetData(CtlRequest& cursor) {
  CtlCursorFields& fields = cursor.cursor;
  const CursorBody& body = BodyOf(cursor);
  const Cell& cell = body.result.rows.at(body.fetched - 1).at(fields.column - 1);
  if (cell.status != CTL_STATUS_OK) return Fail(cursor, cell.status);
  // The type is read from the column at each call, so a change by CTL_SET_COL_TYPE applies to the
  // next value fetched.
  fields.output_type = ColumnOf(cursor).type;
  fields.scale = ColumnOf(cursor).scale;
  fields.null_flag = cell.bytes ? 0 : CTL_NULL;
  SetData(cursor, cell.bytes ? *cell.bytes : std::string_view());
  // Gives these two types the same negative lengths that Bind receives: "0600" is returned with
  // -4.
  if (fields.output_type == CTL_TYPE_TIME || fields.output_type == CTL_TYPE_SECONDS) {
    fields.data_length *= -1;
  }
  return CTL_STATUS_OK;
}

constexpr CtlHandlers MakeHandlers() {
  constexpr CtlHandler kNothing = [](CtlRequest&) { return CTL_STATUS_OK; };
  CtlHandlers handlers = {};
  handlers[CTL_LOGIN] = LogIn;
  handlers[CTL_LOGOUT] = [](CtlRequest& session) { return CtlFreeSession(&session); };
  handlers[CTL_LIST_OPEN] = handlers[CTL_LIST_CLOSE] = handlers[CTL_CLOSE_RESULT] = kNothing;
  handlers[CTL_LIST_NEXT] = NextListPart;
  handlers[CTL_OPEN_DB] = OpenDatabase;
  handlers[CTL_CLOSE_DB] = [](CtlRequest& db) { return CtlFreeDatabase(&db); };
  handlers[CTL_EXEC_QUERY] = Prepare;
  handlers[CTL_EXEC] = Echo;
  handlers[CTL_DESCRIBE_COL] = handlers[CTL_PREPARE_COL] = Describe;
  handlers[CTL_SET_COL_TYPE] = [](CtlRequest& cursor) {
    ColumnOf(cursor).type = cursor.cursor.output_type;
    return CTL_STATUS_OK;
  };
  handlers[CTL_BIND_PARAM] = Bind;
  handlers[CTL_RUN] = [](CtlRequest& cursor) {
    ++self->runs;
    // Running again starts over at the first row, which is what lets a closed cursor be reopened.
    BodyOf(cursor).fetched = 0;
    return CTL_STATUS_OK;
  };
  handlers[CTL_FETCH] = Fetch;
  handlers[CTL_GET_DATA] = GetData;
  handlers[CTL_ROW_REF] = [](CtlRequest& cursor) {
    SetData(cursor, self->row_reference);
    return CTL_STATUS_OK;
  };
  handlers[CTL_RELEASE_CURSOR] = [](CtlRequest& cursor) {
    // The result must be destroyed while the cursor's memory still exists; freeing the block alone
    // would not run its destructor.
    std::destroy_at(&BodyOf(cursor));
    return CtlFreeCursor(&cursor.head);
  };
  return handlers;
}

constexpr CtlHandlers kHandlers = MakeHandlers();

bool TakesText(int16_t operation) {
  return operation == CTL_LOGIN || operation == CTL_LIST_OPEN || operation == CTL_OPEN_DB ||
         operation == CTL_EXEC_QUERY || operation == CTL_EXEC;
}

}  // namespace

RecordingController::RecordingController() : answer([](const std::string&) { return Result(); }) {
  self = this;
}

RecordingController::~RecordingController() { self = nullptr; }

int16_t RecordingController::Callback(int16_t operation, CtlRequest* request) {
  if (TakesText(operation)) {
    // Recorded before the failures are looked at, so a statement that is made to fail still shows
    // up in Sent(). The 0x7F byte becomes a visible bar that tests can write in their expected
    // texts.
    std::ranges::replace(self->texts.emplace_back(CtlTextOf(*request)), '\x7F', '|');
  }
  std::deque<int16_t>& statuses = self->failures[operation];
  // Each queued status serves one call of its operation, in order. That call skips the handler
  // altogether, so nothing is allocated, counted or changed by it.
  if (statuses.empty()) return CtlCallback<kHandlers>(operation, request);
  const int16_t status = statuses.front();
  statuses.pop_front();
  if (TakesText(operation) && self->reply) SetReply(*request, *self->reply);
  return Fail(*request, status);
}

}  // namespace qx::test
