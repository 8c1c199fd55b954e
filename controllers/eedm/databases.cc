// Starting and ending the use of a database, and the work on one that needs no cursor.

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "controllers/eedm/errors.h"
#include "controllers/eedm/operations.h"
#include "controllers/framework/login.h"
#include "controllers/util/setup_text.h"
#include "platform/ascii.h"

namespace qx::eedm {
namespace {

using ctl::CtlFindKey;

constexpr char kSharedUse = 'S';
constexpr uint16_t kSmallestBuffer = 256;
constexpr uint16_t kLargestBuffer = 32000;
constexpr uint16_t kDatabaseListState = 200;
constexpr uint16_t kRunAndRelease = CTL_FLAG_RUN | CTL_FLAG_RELEASE;

// A database that was not shut down properly is restarted, once.
void StartUsing(const Name& alias, char use_mode, Sqlca& sqlca, const auto& restart) {
  RqStartUsing(0, alias.size(), use_mode, &sqlca, "", alias.c_str());
  if (sqlca.code == SQLCODE_NEEDS_RESTART && restart() == 0 && sqlca.code == 0) {
    RqStartUsing(0, alias.size(), use_mode, &sqlca, "", alias.c_str());
  }
}

bool LogOnToNode(const Session& session, std::string_view text, const DirectoryEntry& entry) {
  const std::optional<std::string_view> user = CtlFindKey(text, "OU");
  const std::string_view password =
      CtlFindKey(text, "OA").value_or(user ? "" : session.password.view());
  return LogOn(LogOnKind::kNode, user.value_or(session.user.view()), password,
               TrimEnd({entry.node, sizeof(entry.node)}));
}

// Tells DBCORE the database's code page, if the directory knows it.
std::string WithCodePage(std::string text, uint16_t code_page) {
  if (code_page == 0) return text;
  const std::string number = std::to_string(code_page);
  const std::optional<std::string_view> old = CtlFindKey(text, "CP");
  if (!old) return text + text.front() + "CP" + number;
  return text.replace(old->data() - text.data(), old->size(), number);
}

// `reply` is also the open text, which it begins with.
int16_t MakeDatabase(CtlRequest& session, const Name& alias, char use_mode,
                     const std::string& reply) {
  uint16_t wanted = BufferSizeIn(reply);
  if (wanted == 0) wanted = SessionOf(session).default_buffer_size;
  if (wanted == 0) wanted = kLargestBuffer;
  const size_t buffer_size =
      std::max<size_t>(std::clamp(wanted, kSmallestBuffer, kLargestBuffer), reply.size() + 1);
  if (const int16_t status =
          ctl::CtlAllocDatabase(&session, ctl::kCtlSizeWith<Database> + buffer_size)) {
    return status;
  }

  CtlRequest& request = *session.head.child;
  auto* database = new (&DatabaseOf(request)) Database{
      .memory = HostResource(ctl::CtlHostOf(session)),
      .alias = alias,
      .use_mode = use_mode,
      .date = CtlFindKey(reply, "dt").value_or(""),
      .time = CtlFindKey(reply, "tt").value_or(""),
      .timestamp = CtlFindKey(reply, "st").value_or(""),
  };
  request.text = reinterpret_cast<char*>(database + 1);
  request.text_end = request.text + buffer_size;
  request.connection.error.buffer = database->error_buffer.data();
  request.connection.error.buffer_size = kErrorBufferSize;
  request.connection.list_state_size = kDatabaseListState;
  ctl::CtlReplyWithoutUser(session, {request.text, reply.copy(request.text, reply.size())});
  return CTL_STATUS_OK;
}

int16_t EndTransaction(CtlRequest& request, void (*end)(Sqlca&)) {
  Sqlca& sqlca = DatabaseOf(request).sqlca;
  end(sqlca);
  request.connection.statement_flags &= ~kRunAndRelease;
  return sqlca.code == SQLCODE_NOT_PREPARED ? CTL_STATUS_OK : EedmSetSqlError(request, sqlca);
}

int16_t Commit(CtlRequest& request) {
  const int16_t status = EndTransaction(request, EedmSqlCommit);
  if (status == CTL_STATUS_OK &&
      (request.connection.statement_flags & CTL_FLAG_SECOND_GROUP) != 0) {
    for (int section = 1; section <= kSectionsPerGroup; ++section) {
      DatabaseOf(request).taken_sections.reset(section);
    }
  }
  return status;
}

int16_t UseAgain(CtlRequest& request) {
  Database& database = DatabaseOf(request);
  const Name& alias = database.alias;
  RqAbandonUse();
  StartUsing(alias, database.use_mode, database.sqlca,
             [&] { return RqRestartCounted(0, alias.size(), &database.sqlca, "", alias.c_str()); });
  return EedmSetSqlError(request, database.sqlca);
}

}  // namespace

int16_t OpenDatabase(CtlRequest& session) {
  // An error's text would take the place of the request's.
  const std::string text(ctl::CtlTextOf(session));
  const Name alias = CtlFindKey(text, "OD").value_or("");
  if (alias.size() == 0) return EedmSetError(session, kStatusUnknownDatabase, "DB_NAME");

  DirectoryEntry entry;
  if (const int16_t status = FindInDirectory(session, alias, entry)) return status;
  if (!LogOnToNode(SessionOf(session), text, entry)) {
    return EedmSetError(session, kStatusNodeLogIn, "LOGIN");
  }
  const std::string reply = WithCodePage(text, entry.code_page);

  const std::string_view mode = CtlFindKey(text, "MI").value_or("");
  const char use_mode = mode.empty() ? kSharedUse : mode.front();
  Sqlca& sqlca = SessionOf(session).sqlca;
  StartUsing(alias, use_mode, sqlca, [&] { return RqRestart(alias.c_str(), &sqlca); });
  if (const int16_t status = EedmSetSqlError(session, sqlca)) return status;

  const int16_t status = MakeDatabase(session, alias, use_mode, reply);
  if (status != CTL_STATUS_OK) RqStopUsing(&sqlca);
  return EedmSetError(session, status, "DBBLK");
}

int16_t CloseDatabase(CtlRequest& database) {
  if (database.head.signature != CTL_SIGNATURE_DATABASE) {
    return EedmSetError(database, CTL_STATUS_BAD_OBJECT, "DBBLK");
  }
  if (database.head.next != nullptr) {
    return EedmSetError(database, CTL_STATUS_IN_USE, "CURSOR_ATTACHED");
  }
  Sqlca& sqlca = DatabaseOf(database).sqlca;
  if (RqStopUsing(&sqlca) == -1) return EedmSetError(database, kStatusFailed, "DB_DOWN");
  if (const int16_t status = EedmSetSqlError(database, sqlca)) return status;
  std::destroy_at(&DatabaseOf(database));
  const int16_t status = ctl::CtlFreeDatabase(&database);
  return status != CTL_STATUS_OK ? EedmSetError(database, status, "DBBLK") : status;
}

int16_t Execute(CtlRequest& database) {
  ctl::CtlReplyWithText(database);
  const std::string_view text = ctl::CtlTextOf(database);
  if (const std::optional<std::string_view> statement = CtlFindKey(text, "ES")) {
    Sqlca& sqlca = DatabaseOf(database).sqlca;
    EedmSqlExecImmediate(*statement, sqlca);
    database.connection.statement_flags &= ~kRunAndRelease;
    if (sqlca.code < 0) return EedmSetSqlError(database, sqlca, sqlca.row_count);
  }

  const std::optional<std::string_view> control = CtlFindKey(text, "TC");
  if (!control) return CTL_STATUS_OK;
  if (control->starts_with('C')) return Commit(database);
  if (control->starts_with('R')) return EndTransaction(database, EedmSqlRollback);
  if (control->starts_with('A')) return UseAgain(database);
  return EedmSetError(database, CTL_STATUS_BAD_OPERATION, "TRANSACT");
}

}  // namespace qx::eedm
