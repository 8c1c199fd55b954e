/*
 * Builds the connection and serves the calls that need little more than it: finding a statement,
 * refusing a slot, keeping the last SQL text, and listing the source's types. Refuse throws
 * Failure, so the lines after it can count on a pointer that is not null. The type list and the
 * type names go out through the one result_text block, so each such answer replaces the one
 * before.
 */
#include "odbc/connection.h"

#include "odbc/ansi.h"
#include "odbc/capabilities.h"
#include "odbc/failure.h"
#include "odbc/memory.h"

namespace qx::odbc {

OdbConnection::OdbConnection(DriverObject& driver)
    : host(*driver.host),
      resource(host),
      link(driver),
      statements(host, &resource),
      database_name(&resource),
      types(&resource),
      hints(&resource),
      result_text(host),
      generated_text(host) {}

void OdbConnection::Refuse(int16_t code, std::string_view ansi) const {
  Fail(link.Record(code, ansi));
}

Statement& OdbConnection::StatementAt(HostRef ref) {
  Statement* statement = statements.Find(ref);
  if (statement == nullptr) Refuse(RC_SEQUENCE, "The statement is closed or was never made.");
  return *statement;
}

void OdbConnection::NoteStatement(std::string_view sql) {
  // One place is kept for the closing null, so 399 characters fit into the 400. A longer statement
  // leaves the one noted before in place.
  if (sql.size() >= last_statement.size()) return;
  last_statement[sql.copy(last_statement.data(), sql.size())] = '\0';
}

BufferValue OdbConnection::SetResultText(std::string_view ansi) {
  result_text = OdbHostAlloc(host, LmbcsSizeFor(ansi.size()));
  const size_t length = OdbAnsiToLmbcs(ansi, {result_text.data<char>(), result_text.size()});
  return {static_cast<uint16_t>(length), static_cast<uint16_t>(result_text.size()),
          result_text.ref()};
}

int16_t OdbGetCapabilities(OdbConnection& /*connection*/, CapabilityBitmap& capabilities) {
  capabilities = ModuleCapabilities();
  return RC_OK;
}

int16_t OdbGetTypeList(OdbConnection& connection, HostRef& list) {
  connection.result_text = OdbHostCopy(connection.host, connection.types.Codes());
  list = connection.result_text.ref();
  return RC_OK;
}

int16_t OdbGetTypeName(OdbConnection& connection, int16_t type, HostRef& name) {
  const TypeRow* row = connection.types.Find(static_cast<uint8_t>(type));
  if (row == nullptr)
    connection.Refuse(RC_BAD_VALUE, "The data source has no type of that value type.");
  name = connection.SetResultText(row->local_name).ref;
  return RC_OK;
}

}  // namespace qx::odbc
