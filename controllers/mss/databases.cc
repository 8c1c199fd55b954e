// Opening and closing a database, and the work on one that needs no cursor.

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

#include "controllers/framework/login.h"
#include "controllers/mss/operations.h"
#include "controllers/util/setup_text.h"

namespace qx::mss {
namespace {

// Opens a database beneath a session, runs statements on it without a cursor, ends its transaction
// and closes it. Connect is the common way to a connection: it leases one from the session's pool
// and selects the database, and the lease hands the connection back when it is destroyed.
// OpenDatabase holds such a lease only as a trial, while a transaction's lease stays in the
// database until EndTransaction moves it out. Failures are left in an error record, and their
// status is returned.
constexpr uint16_t kDefaultBuffer = 3072;
constexpr uint16_t kSmallestBuffer = 255;
constexpr uint16_t kLargestBuffer = 20000;
constexpr uint16_t kDatabaseListState = 50;

// The text of the open request goes before the session's settings, and a missing, unreadable or
// zero "SB" falls through to the next source. So "SB" of 100 gives 255, 30000 gives 20000, and
// none at all gives 3072.
uint16_t BufferSize(const Session& session, std::string_view open_text) {
  uint16_t size = MssParseNumber(open_text, "SB").value_or(0);
  if (size == 0) size = MssParseNumber(session.settings, "SB").value_or(0);
  return std::clamp(size != 0 ? size : kDefaultBuffer, kSmallestBuffer, kLargestBuffer);
}

// Runs the statement on a connection of its own, not on the one that an open transaction holds, so
// ending that transaction does not affect it.
int16_t ExecuteAlone(Database& database, std::string_view statement, CtlErrorRecord& error) {
  Lease link;
  if (const int16_t status = Connect(database.session, database.name.c_str(), error, link)) {
    return status;
  }
  if (!link->Execute(statement) || !link->MssFlushResults()) {
    return CapturedOr(error, kExecuteFailed);
  }
  // Read after the flush, because later statements of the batch can still change the count. It is
  // -1 if none of them gave one.
  error.detail = link->count();
  return CTL_STATUS_OK;
}

// The messages of a transaction's end follow those of the failure that may have led to it.
class KeptMessages {
 public:
  // MssCaptureMessage appends only to a record marked as holding server messages. A library error
  // that has text is therefore relabelled, or it would keep out what the server says next. A
  // record without text is cleared, so that the next message starts afresh.
  explicit KeptMessages(CtlErrorRecord& error)
      : error_(error), kind_(error.text_length > 0 ? error.capture_kind : CTL_CAPTURE_NONE) {
    const bool has_text =
        kind_ == CTL_CAPTURE_LIBRARY_ERROR || kind_ == CTL_CAPTURE_SERVER_MESSAGES;
    error.capture_kind = has_text ? CTL_CAPTURE_SERVER_MESSAGES : CTL_CAPTURE_NONE;
  }
  KeptMessages(const KeptMessages&) = delete;
  KeptMessages& operator=(const KeptMessages&) = delete;
  ~KeptMessages() {
    // Gives a library error its own kind back once the transaction has ended.
    if (kind_ == CTL_CAPTURE_LIBRARY_ERROR) error_.capture_kind = kind_;
  }

 private:
  CtlErrorRecord& error_;
  int16_t kind_;
};

// The server rolls back the transaction of a connection that is lost. That will do for a rollback,
// unless it was to follow a statement.
int16_t EndTransaction(Database& database, bool commits, bool follows_statement,
                       CtlErrorRecord& error) {
  Session& session = database.session;
  // Moving the lease out leaves the database without a transaction at once, whatever happens
  // below, and the connection returns to the pool on every path.
  Lease link = std::move(database.transaction);
  // On a plain server no lease means that no transaction is open. A gateway begins transactions by
  // itself, so there the command must still be sent, over a connection from the pool.
  if (!link && !session.is_gateway) return CTL_STATUS_OK;
  if (!link) {
    if (const int16_t status = Connect(session, database.name.c_str(), error, link)) return status;
  }
  const KeptMessages kept(error);
  if (link->IsAlive() && link->Execute(session.Setting(commits ? "ct" : "rt")) &&
      link->MssFlushResults()) {
    return CTL_STATUS_OK;
  }
  // Worked out before Close, after which IsAlive is false for any link.
  const bool is_as_wanted = !link->IsAlive() && !commits && !follows_statement;
  const int16_t status = is_as_wanted ? CTL_STATUS_OK : CapturedOr(error, kExecuteFailed);
  // The next user of the connection must not find the transaction still open.
  link->Close();
  return status;
}

}  // namespace

// The pool clears the record's capture mark first, so CapturedOr can only find messages of this
// attempt. If the database cannot be used, `lease` still holds the connection, and the caller's
// lease gives it back.
int16_t Connect(Session& session, const char* database, CtlErrorRecord& error, Lease& lease) {
  lease = session.pool.MssGetConnection(error);
  if (!lease) return CapturedOr(error, kNoConnection);
  return session.is_gateway || lease->Use(database) ? CTL_STATUS_OK
                                                    : CapturedOr(error, kUnknownDatabase);
}

int16_t OpenDatabase(CtlRequest& session) {
  Session& body = SessionOf(session);
  CtlErrorRecord& error = session.connection.error;
  ctl::CtlReplyWithText(session);
  const std::string_view text = ctl::CtlTextOf(session);
  std::pmr::string name(ctl::CtlFindKey(text, "OD").value_or(""), &body.memory);
  if (name.empty()) return MssSetError(error, kUnknownDatabase);
  const uint16_t buffer_size = BufferSize(body, text);

  // Hands back the connection of an open list, so that the trial below can take it.
  body.list.Release();
  Lease trial;
  // Shows that the database can be used before anything is allocated. The connection goes back on
  // return, and later work leases its own.
  if (const int16_t status = Connect(body, name.c_str(), error, trial)) return status;
  // One block takes both the body and the statement buffer, which is why the text starts at
  // `database + 1`.
  if (const int16_t status =
          ctl::CtlAllocDatabase(&session, ctl::kCtlSizeWith<Database> + buffer_size)) {
    return MssSetError(error, {status, "DBBLK"});
  }
  CtlRequest& request = *session.head.child;
  auto* database = new (&DatabaseOf(request)) Database{body, std::move(name)};
  request.text = reinterpret_cast<char*>(database + 1);
  request.text_end = request.text + buffer_size;
  request.connection.error.buffer = database->error_buffer.data();
  request.connection.error.buffer_size = kErrorBufferSize;
  request.connection.list_state_size = kDatabaseListState;
  return CTL_STATUS_OK;
}

int16_t CloseDatabase(CtlRequest& database) {
  CtlErrorRecord& error = database.connection.error;
  if (database.head.signature != CTL_SIGNATURE_DATABASE) {
    return MssSetError(error, {CTL_STATUS_BAD_OBJECT, "DBBLK"});
  }
  if (database.head.next != nullptr) return MssSetError(error, kCursorAttached);
  Database& body = DatabaseOf(database);
  // The status of this rollback is dropped, since the database is closed either way.
  if (body.transaction) EndTransaction(body, /*commits=*/false, /*follows_statement=*/false, error);
  // The body was made by placement new, so its destructor must be run by hand, and before the
  // block that holds it is freed.
  std::destroy_at(&body);
  return ctl::CtlFreeDatabase(&database);
}

// One text can ask for up to three things, done in the order "CO", "ES", "TC". The first failure
// returns, so a failed statement leaves the transaction as it was.
int16_t Execute(CtlRequest& database) {
  Database& body = DatabaseOf(database);
  CtlErrorRecord& error = database.connection.error;
  ctl::CtlReplyWithText(database);
  const std::string_view text = ctl::CtlTextOf(database);
  if (ctl::CtlFindKey(text, "CO")) {
    const std::optional<uint16_t> keep_count = MssParseNumber(text, "CO");
    if (!keep_count) return MssSetError(error, kBadKeepCount);
    // Counts from the next hand-back on: with 2, slots 0 and 1 stay open and higher ones are
    // closed.
    body.session.pool.set_keep_count(*keep_count);
  }

  const std::optional<std::string_view> statement = ctl::CtlFindKey(text, "ES");
  const std::optional<std::string_view> control = ctl::CtlFindKey(text, "TC");
  if (statement || control) {
    database.connection.statement_flags &= ~(CTL_FLAG_RUN | CTL_FLAG_RELEASE);
  }
  if (statement) {
    if (const int16_t status = ExecuteAlone(body, *statement, error)) return status;
  }
  if (!control) return CTL_STATUS_OK;
  const bool commits = control->starts_with('C');
  if (!commits && !control->starts_with('R')) return MssSetError(error, kBadTransactionCommand);
  return EndTransaction(body, commits, statement.has_value(), error);
}

}  // namespace qx::mss
