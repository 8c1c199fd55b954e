// Transactions, locks, prepared statements and commands.

#include <string>
#include <utility>

#include "core/parameters.h"
#include "core/runner.h"
#include "core/setup.h"
#include "core/slots.h"
#include "core/text/pattern_numbers.h"
#include "platform/ascii.h"

namespace qx::core {
namespace {

constexpr int16_t kHighestIsolation = 16;

template <int kPattern>
int16_t Transact(CoreConnection& db) {
  return CoreRunPatternRow(db, kPattern);
}

// A template has only the one pattern for locking and unlocking.
int16_t LockTable(CoreConnection& db, const TableRef& table) {
  Statement statement = {pattern::kLockTable};
  statement.call[kTableSlot] = term::Table{&table};
  return CoreRunPattern(db, std::move(statement)).code;
}

int16_t SetIsolation(CoreConnection& db, int16_t level, const char* options) {
  if (level < 1 || level > kHighestIsolation) return db.Fail(RC_BAD_VALUE, name::kBadData);
  Statement statement = {pattern::kSetIsolation};
  statement.call[kTestSlot] = OnlyTest(level - 1);
  statement.call[kExtraSlot] = NonEmptyNameSlot(options);
  return CoreRunPattern(db, std::move(statement)).code;
}

int16_t PrepareSql(CoreConnection& db, HostRef sql, HostRef* prepared, const char* request,
                   void* count_or_reply, int16_t switch_a, int16_t switch_b) {
  Statement statement = {pattern::kNativeSql, CTL_FLAG_RETURNS_ROWS};
  statement.flags |= SwitchFlags(switch_a, switch_b);
  if (const char* text = db.refs.Text(sql)) {
    statement.call[kConditionSlot] = term::HostText{text, /*has_markers=*/true};
  }
  if (request != nullptr) {
    statement.RequestText(request, static_cast<const char**>(count_or_reply));
    return CoreRunPattern(db, std::move(statement)).code;
  }

  statement.flags |= prepared != nullptr ? CTL_FLAG_TRANSACTION : kRunAtOnce;
  statement.cursor = prepared;
  const int16_t code = CoreRunPattern(db, std::move(statement)).code;
  if (code == RC_OK && prepared != nullptr && count_or_reply != nullptr) {
    *static_cast<int32_t*>(count_or_reply) = CursorAt(db, *prepared)->cursor.visible_columns;
  }
  return code;
}

int16_t DeclareCursor(CoreConnection& db, HostRef statement, HostRef& query) {
  CtlRequest* cursor = CursorAt(db, statement);
  if (cursor == nullptr || (cursor->cursor.statement_flags & kFlagDeclared) != 0) {
    return kRcCannotDeclare;
  }
  cursor->cursor.statement_flags |= kFlagDeclared;
  query = statement;
  return RC_OK;
}

// About a statement that the database keeps under a name and a number.
Statement StoredStatement(int pattern, const char* name, int32_t number) {
  Statement statement = {pattern};
  statement.call[kValuesSlot] = Number(number);
  statement.call[kConditionSlot] = NameSlot(name, NameClass::kNewName);
  return statement;
}

int16_t DefineStatement(CoreConnection& db, HostRef* prepared, const char* name, int32_t number,
                        int16_t switch_a, int16_t switch_b) {
  Statement statement = StoredStatement(pattern::kDefineStatement, name, number);
  statement.flags = (prepared != nullptr ? 0 : kRunAtOnce) | SwitchFlags(switch_a, switch_b);
  statement.cursor = prepared;
  return CoreRunPattern(db, std::move(statement)).code;
}

int16_t ExecuteStatement(CoreConnection& db, HostRef statement, int16_t parameter_count,
                         const ValueRecord* parameters) {
  CtlRequest* cursor = CursorAt(db, statement);
  if (cursor == nullptr) return RefuseCursor(db);
  const int16_t code = CoreBindParams(db, *cursor, parameters, parameter_count);
  return code != RC_OK ? code : CoreMapStatus(Call(*cursor, CTL_RUN));
}

int16_t CommitAndRelease(CoreConnection& db, HostRef statement) {
  CtlRequest* cursor = CursorAt(db, statement);
  if (cursor == nullptr) return RefuseCursor(db);
  const int16_t code = CoreRunPatternRow(db, pattern::kCommit);
  return code != RC_OK ? code : CoreMapStatus(Call(*cursor, CTL_RELEASE_CURSOR));
}

int16_t FreeStatement(CoreConnection& db, HostRef statement, const char* name, int32_t number) {
  const int16_t code = !db.refs.IsNull(statement) ? CommitAndRelease(db, statement) : RC_OK;
  if (code != RC_OK || name == nullptr) return code;
  return CoreRunPattern(db, StoredStatement(pattern::kFreeStatement, name, number)).code;
}

// The text by which the controller knows a statement.
int16_t GetStatementText(CoreConnection& db, HostRef statement, const char*& text) {
  text = nullptr;
  CtlRequest* cursor = CursorAt(db, statement);
  if (cursor == nullptr) return RefuseCursor(db);
  if (const int16_t status = Call(*cursor, CTL_ROW_REF)) return MapStrictly(status);
  if (DataOf(*cursor).empty()) return RC_CURSOR_STATE;
  db.SetLastNativeText(DataOf(*cursor));
  text = db.last_text.c_str();
  return text != nullptr ? RC_OK : RC_NO_MEMORY;
}

// Leaves the last statement for GET_LAST_ERROR.
int16_t ReportLastStatement(CoreConnection& db) {
  const std::string_view text = LastStatement(db).substr(0, INT16_MAX);
  CtlErrorRecord& error = db.error();
  error.text = text.data();
  error.text_length = static_cast<int16_t>(text.size());
  error.status = CTL_STATUS_END_OF_DATA;
  db.request->connection.statement_flags = 0;
  return static_cast<int16_t>(db.settings.report_code);
}

int16_t ExecuteCommand(CoreConnection& db, HostRef text) {
  const std::string_view command = TextOrEmpty(db.refs.Text(text));
  if (command.empty()) return ReportLastStatement(db);
  Statement statement = {pattern::kCommand};
  statement.call[kTestSlot] = Always(IsAsciiLetter(command.front()));
  statement.call[kConditionSlot] = term::HostText{command.data()};
  if (const int16_t code = CoreRunPattern(db, std::move(statement)).code) return code;

  const uint16_t cached_columns = db.settings.cached_columns;
  const int16_t code = CoreParseSetup(db, ReplyText(db));
  if (db.settings.cached_columns != cached_columns) db.cache.Reset(db.settings.cached_columns);
  return code;
}

int16_t GetCommandText(CoreConnection& db, HostRef& text) {
  text = db.SetLastNativeText(LastStatement(db));
  return RC_OK;
}

}  // namespace

void AddStatementSlots(DatabaseOpTable& slots) {
  slots.BEGIN_TRANSACTION = kOnConnection<Transact<pattern::kBegin>>;
  slots.COMMIT = kOnConnection<Transact<pattern::kCommit>>;
  slots.ROLLBACK = kOnConnection<Transact<pattern::kRollBack>>;
  slots.LOCK_TABLE = kOnConnection<LockTable>;
  slots.UNLOCK_TABLE = kOnConnection<LockTable>;
  slots.SET_ISOLATION = kOnConnection<SetIsolation>;
  slots.PREPARE_SQL = kOnConnection<PrepareSql>;
  slots.DECLARE_CURSOR = kOnConnection<DeclareCursor>;
  slots.DEFINE_STATEMENT = kOnConnection<DefineStatement>;
  slots.EXECUTE_STATEMENT = kOnConnection<ExecuteStatement>;
  slots.FREE_STATEMENT = kOnConnection<FreeStatement>;
  slots.GET_STATEMENT_TEXT = kOnConnection<GetStatementText>;
  slots.EXECUTE_COMMAND = kOnConnection<ExecuteCommand>;
  slots.GET_COMMAND_TEXT = kOnConnection<GetCommandText>;
}

}  // namespace qx::core
