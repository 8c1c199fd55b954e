// The last steps of nearly every slot: expanding a pattern into the controller's request, and
// having the controller act on it. Failures are recorded on the connection.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/connection.h"
#include "core/text/arguments.h"

namespace qx::core {

// The statement flags that are DBCORE's own; quarrix/controller.h has the others.
inline constexpr uint16_t kFlagDeclared = 0x0001;  // The host has the cursor as a query.
inline constexpr uint16_t kFlagSwitchA = 0x0008;
inline constexpr uint16_t kFlagSwitchB = CTL_FLAG_SECOND_GROUP;
inline constexpr uint16_t kFlagHasScope = 0x0800;

// On a cursor, this flag of the statement goes on to say that the cursor is not open.
inline constexpr uint16_t kFlagNotOpen = CTL_FLAG_RETURNS_ROWS;

inline constexpr uint16_t kRunAtOnce = CTL_FLAG_RUN | CTL_FLAG_RELEASE;

// The flags for the two switch words of a slot.
constexpr uint16_t SwitchFlags(int16_t switch_a, int16_t switch_b) {
  return (switch_a >= 1 ? kFlagSwitchA : 0) | (switch_b >= 1 ? kFlagSwitchB : 0);
}

struct Statement {
  // Lets column references name these items, in a statement on one table.
  void SetItems(const SelectItem* items) {
    flags |= kFlagHasScope;
    scope = Scope{.items = items};
  }

  // Asks for the controller's reply in place of a cursor.
  void RequestText(const char* request, const char** reply_out) {
    flags |= CTL_FLAG_REPLY;
    call[kExtraSlot] = term::TextRequest{request};
    reply = reply_out;
  }

  int pattern;
  uint16_t flags = kRunAtOnce;
  PatternCall call;
  std::optional<Scope> scope;

  // Where the results go, if anywhere. A failure leaves null there.
  HostRef* cursor = nullptr;
  const char** reply = nullptr;
};

struct RunResult {
  int16_t code;
  bool is_too_long = false;  // The statement did not fit the controller's text area.
};

// Runs or prepares a statement, as its flags say. A cursor that is not handed out is released.
RunResult CoreRunPattern(CoreConnection& db, Statement statement);

// Begins, commits or rolls back. After success the statement before it is the last one again.
int16_t CoreRunPatternRow(CoreConnection& db, int pattern);

// The arguments of the log-in, open and list patterns. Any text may be null.
struct SetupArguments {
  const char* selector;
  const char* name;
  const char* user;
  const char* password;
  term::Test test;
  const char* setup_text = nullptr;
};

// Only expands such a pattern into the session's request. Answers RC_OK; RC_BAD_VALUE if a value
// would add a field; or else RC_NOT_SUPPORTED, although the record then has a general failure.
int16_t CoreCallPattern(CoreConnection& session, int pattern, const SetupArguments& arguments);

// The text that was last expanded on a database.
inline std::string_view LastStatement(const CoreConnection& db) {
  return {db.request->text, db.request->text_length};
}

// Records that the controller succeeded, or only warned, but made nothing to hand out. A warning's
// text is kept. Returns the code for that.
int16_t FailWithoutObject(CoreConnection& connection, int16_t status);

// The controller's cursor that a host's query or statement is, or null if it is none.
CtlRequest* CursorAt(const CoreConnection& db, HostRef ref);

// Records that a slot was given no cursor, and returns the code for that.
int16_t RefuseCursor(CoreConnection& db);

}  // namespace qx::core
