#include "core/runner.h"

#include <span>
#include <string>
#include <vector>

#include "core/column_values.h"

namespace qx::core {
namespace {

std::span<char> AreaOf(CtlRequest& request) { return {request.text, request.text_end}; }

void ClearReply(CtlRequest& request) {
  request.reply = nullptr;
  request.reply_length = 0;
}

void PrepareRequest(CoreConnection& db, uint16_t flags) {
  CtlRequest& request = *db.request;
  request.head.child = nullptr;
  ClearReply(request);
  request.connection.list_part = 0;
  request.connection.core_word = 0;
  request.connection.statement_flags =
      flags | (db.settings.hold_message ? CTL_FLAG_HOLD_MESSAGE : 0);
}

void Expand(Expansion& expansion, int pattern, PatternCall& call, CtlRequest& request) {
  request.text_length = 0;
  CoreExpandPattern(expansion, pattern, call);
  expansion.out.Finish();
  request.text_length = static_cast<uint32_t>(expansion.out.size());
}

// RC_OK if the controller may have the text.
int16_t Judge(CoreConnection& db, const Output& out) {
  switch (out.outcome()) {
    case Outcome::kDone:
      if (!out.is_non_query() || !out.ValueHoldsSeparator()) return RC_OK;
      return db.Fail(RC_BAD_VALUE, name::kSetupData);
    case Outcome::kFull:
      return db.Fail(RC_GENERAL_FAILURE, name::kAreaFull);
    case Outcome::kBadData:
      return db.Fail(RC_BAD_DATA, name::kBadData);
    case Outcome::kAbsent:
      return db.Fail(RC_NOT_SUPPORTED, name::kIncapable);
    case Outcome::kTemplateError:
      break;
  }
  db.Fail(RC_GENERAL_FAILURE, name::kTemplateError);
  db.error().position = out.error_position();
  return RC_GENERAL_FAILURE;
}

int16_t Send(CtlRequest& request, const Output& out) {
  if (out.is_non_query()) return Call(request, CTL_EXEC);
  const std::vector<int16_t>& numbers = out.parameter_numbers();
  if (!numbers.empty()) {
    request.parameter_numbers = numbers.data();
    request.parameter_count = static_cast<int16_t>(numbers.size());
  }
  const int16_t status = Call(request, CTL_EXEC_QUERY);
  if (request.parameter_numbers == numbers.data()) ClearReply(request);
  return status;
}

int16_t FollowUp(const CoreConnection& db, CtlRequest& cursor, uint16_t flags,
                 const Statement& statement) {
  cursor.cursor.statement_flags = flags;
  cursor.cursor.row = NoRow(db.refs);
  if (statement.cursor != nullptr) {
    *statement.cursor = RefOf(&cursor);
    return RC_OK;
  }
  const int16_t run = (flags & CTL_FLAG_RUN) != 0 ? Call(cursor, CTL_RUN) : CTL_STATUS_OK;
  const int16_t release = Call(cursor, CTL_RELEASE_CURSOR);
  return CoreMapStatus(run != CTL_STATUS_OK ? run : release, statement.pattern);
}

// A controller may keep its error text in its text area. Left standing, the record would show what
// is written there next, password and all.
void ForgetErrorInArea(CtlRequest& request) {
  CtlErrorRecord& error = request.connection.error;
  if (error.buffer != request.text) return;
  error.stamp_length = 0;
  if (error.text_length > 0) error.text_length = 0;
}

}  // namespace

RunResult CoreRunPattern(CoreConnection& db, Statement statement) {
  if (statement.cursor != nullptr) *statement.cursor = db.refs.null();
  if (statement.reply != nullptr) *statement.reply = nullptr;
  ArgumentSlot& options = statement.call[kOptionSlot];
  if (!options.present() && statement.flags != 0) options = term::Nothing{};

  CtlRequest& request = *db.request;
  PrepareRequest(db, statement.flags);
  Expansion expansion = db.StartExpansion(AreaOf(request));
  expansion.statement_flags = statement.flags;
  expansion.scope = statement.scope;
  Expand(expansion, statement.pattern, statement.call, request);
  if (const int16_t code = Judge(db, expansion.out); code != RC_OK) {
    return {code, expansion.out.outcome() == Outcome::kFull};
  }

  const int16_t status = Send(request, expansion.out);
  if (const int16_t code = CoreMapStatus(status, statement.pattern); code != RC_OK) return {code};
  if (statement.reply != nullptr) *statement.reply = request.reply;
  if (CtlRequest* cursor = request.head.child) {
    return {FollowUp(db, *cursor, request.connection.statement_flags, statement)};
  }
  return {statement.cursor != nullptr ? FailWithoutObject(db, status) : RC_OK};
}

int16_t CoreRunPatternRow(CoreConnection& db, int pattern) {
  CtlRequest& request = *db.request;
  const std::string before(LastStatement(db));
  PrepareRequest(db, kRunAtOnce);
  Expansion expansion = db.StartExpansion(AreaOf(request));
  PatternCall no_arguments;
  Expand(expansion, pattern, no_arguments, request);
  if (!expansion.out.ok() || !expansion.out.is_non_query()) return RC_GENERAL_FAILURE;

  const int16_t status = Call(request, CTL_EXEC);
  if (status == CTL_STATUS_OK) {
    Output restored(AreaOf(request));
    restored.Put(before);
    restored.Finish();
    request.text_length = static_cast<uint32_t>(restored.size());
  }
  return CoreMapStatus(status, pattern);
}

int16_t CoreCallPattern(CoreConnection& session, int pattern, const SetupArguments& arguments) {
  const std::string_view text = session.dialect->text(pattern);
  PatternCall call;
  call[kOptionSlot] = term::CoreIdentity{};
  call[kTableSlot] = NameSlot(arguments.name);
  call[kColumnsSlot] = NameSlot(arguments.selector);
  call[kValuesSlot] = NonEmptyNameSlot(arguments.user);
  call[kTestSlot] = arguments.test;
  call[kConditionSlot] = NonEmptyNameSlot(arguments.password);
  if (arguments.setup_text != nullptr && !text.empty()) {
    call[kExtraSlot] = term::SetupText{arguments.setup_text, text.front()};
  }

  CtlRequest& request = *session.request;
  ForgetErrorInArea(request);
  ClearReply(request);
  Expansion expansion = session.StartExpansion(AreaOf(request));
  Expand(expansion, pattern, call, request);
  const Output& out = expansion.out;
  if (!out.ok() || out.is_non_query()) {
    session.Fail(RC_GENERAL_FAILURE,
                 out.outcome() == Outcome::kFull ? name::kAreaFull : name::kTemplateError);
    return RC_NOT_SUPPORTED;
  }
  return out.ValueHoldsSeparator() ? session.Fail(RC_BAD_VALUE, name::kSetupData) : RC_OK;
}

int16_t FailWithoutObject(CoreConnection& connection, int16_t status) {
  if (status == CTL_STATUS_OK) return connection.Fail(RC_GENERAL_FAILURE, name::kDefaultError);
  connection.error().status = -RC_GENERAL_FAILURE;
  return RC_GENERAL_FAILURE;
}

CtlRequest* CursorAt(const CoreConnection& db, HostRef ref) {
  auto* cursor = db.refs.IsNull(ref) ? nullptr : At<CtlRequest>(ref);
  return cursor != nullptr && cursor->head.signature == CTL_SIGNATURE_CURSOR ? cursor : nullptr;
}

int16_t RefuseCursor(CoreConnection& db) { return db.Fail(RC_CURSOR_STATE, name::kCursorState); }

}  // namespace qx::core
