/*
 * Turns C++ arguments into calls through the driver's operation table and hands back its result
 * codes, with the results in output parameters. Open and Close call the driver directly, because
 * they are what changes object_ and is_open_; the other operations go through Call. Where tables,
 * columns or conditions must be converted, a local Request holds them, so they last until the
 * driver has returned.
 */
#include "standins/host/database.h"

#include "standins/host/request.h"

namespace qx::host {

// For operations whose last parameter receives a reference to text; `args` are those before it. On
// failure `text` is emptied, so no earlier content is taken for a result.
template <typename Slot, typename... Args>
int16_t Database::CallForText(std::string& text, Slot slot, Args... args) {
  HostRef ref = memory().null();
  const int16_t code = Call(slot, args..., &ref);
  text = code == RC_OK ? memory().Text(ref) : "";
  return code;
}

int16_t Database::Open(const Login& login) {
  if (!driver_.is_open()) return driver_.Refuse(RC_NOT_CONNECTED, "the driver is not open");
  // Refused before object_ is touched, so a second Open leaves the open database as it was.
  if (is_open_) return driver_.Refuse(RC_SEQUENCE, "the database is open already");
  // The driver gets a pointer to this object, so it is filled in before the call. The block starts
  // as null because Close takes a block that is not null as a sign that the driver still holds the
  // database.
  object_ = {.driver = &driver_.object(), .block = memory().null()};
  const int16_t code = driver_.object().ops->OPEN_DATABASE(
      &object_, NullIfEmpty(login.selector), NullIfEmpty(login.name), NullIfEmpty(login.user),
      NullIfEmpty(login.password), login.mode, NullIfEmpty(login.options));
  is_open_ = code == RC_OK;
  return driver_.Note(code);
}

int16_t Database::Close() {
  // Closing a database that is not open calls no driver and gives RC_OK.
  const int16_t code = is_open() ? driver_.object().ops->CLOSE_DATABASE(&object_) : RC_OK;
  // A driver that fails but lets go of its block has closed the database all the same.
  is_open_ = code != RC_OK && !memory().IsNull(object_.block);
  // The object goes along only if the database is still open after a failed close; otherwise it no
  // longer stands for one.
  return driver_.Note(code, is_open_ ? &object_ : nullptr);
}

int16_t Database::GetCapabilities(CapabilityBitmap& capabilities) {
  return Call(&DatabaseOpTable::GET_CAPABILITIES, &capabilities);
}

bool Database::Can(Capability item) {
  CapabilityBitmap capabilities = {};
  // A failed query counts as "cannot", so false may also mean that the driver gave no answer.
  return GetCapabilities(capabilities) == RC_OK && HasCapability(&capabilities, item);
}

int16_t Database::GetTypes(std::vector<uint8_t>& types) {
  std::string list;
  const int16_t code = CallForText(list, &DatabaseOpTable::GET_TYPE_LIST);
  // Each byte of the text is one type code, so a text of three bytes gives three types. After a
  // failure the text is empty, and so is the list.
  types.assign(list.begin(), list.end());
  return code;
}

int16_t Database::GetTypeName(uint8_t type, std::string& name) {
  return CallForText(name, &DatabaseOpTable::GET_TYPE_NAME, type);
}

int16_t Database::MapType(uint8_t type, uint8_t& mapped) {
  return Call(&DatabaseOpTable::MAP_TYPE, type, &mapped);
}

int16_t Database::CreateTable(const Table& table, const std::vector<NewColumn>& columns,
                              std::string_view options) {
  Request request(memory());
  return Call(&DatabaseOpTable::CREATE_TABLE, request.Ref(table), CountWord(columns.size()),
              request.Definitions(columns), request.OptionalText(options));
}

int16_t Database::CreateView(const Table& view, const std::vector<NewColumn>& columns,
                             const Select& select) {
  // Has to be a named local: the definitions and the query description are passed on as the
  // request made them, and must last through the call.
  Request request(memory());
  return Call(&DatabaseOpTable::CREATE_VIEW, request.Ref(view), CountWord(columns.size()),
              request.Definitions(columns), request.Query(select).description,
              /*check_option=*/0, /*options=*/nullptr);
}

int16_t Database::Insert(const Table& table, const std::vector<Assignment>& values) {
  Request request(memory());
  const ChangeArguments change = request.Change(values);
  return Call(&DatabaseOpTable::INSERT_ROW, request.Ref(table), change.items, change.columns,
              change.values, nullptr, nullptr, nullptr);
}

int16_t Database::UpdateWhere(const Table& table, const std::vector<Assignment>& values,
                              const std::optional<Expr>& where) {
  Request request(memory());
  // Made once and used twice, so the condition is built against the very TableRef that the driver
  // gets as its target.
  const TableRef* target = request.Ref(table);
  const ChangeArguments change = request.Change(values, where, target);
  return Call(&DatabaseOpTable::UPDATE_WHERE, target, change.condition, change.items,
              change.columns, change.values, nullptr, nullptr, nullptr);
}

int16_t Database::DeleteWhere(const Table& table, const std::optional<Expr>& where) {
  Request request(memory());
  const TableRef* target = request.Ref(table);
  // A delete assigns nothing, so the list of values is empty, and of the result only the condition
  // and its items are passed on.
  const ChangeArguments change = request.Change({}, where, target);
  return Call(&DatabaseOpTable::DELETE_WHERE, target, change.condition, change.items, nullptr,
              nullptr, nullptr);
}

int16_t Database::ExecuteCommand(std::string_view command) {
  Request request(memory());
  return Call(&DatabaseOpTable::EXECUTE_COMMAND, request.Text(command));
}

int16_t Database::GetCommandText(std::string& text) {
  return CallForText(text, &DatabaseOpTable::GET_COMMAND_TEXT);
}

// Shared by operations that take nothing but a table; `slot` picks which one is called.
int16_t Database::OnTable(TableSlot slot, const Table& table) {
  Request request(memory());
  return Call(slot, request.Ref(table));
}

// Gives the same code as Open does when the driver is not open, so only the message tells the two
// apart.
int16_t Database::RefuseClosed() {
  return driver_.Refuse(RC_NOT_CONNECTED, "the database is not open");
}

}  // namespace qx::host
