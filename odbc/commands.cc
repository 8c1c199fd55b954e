#include "odbc/commands.h"

#include <string>
#include <string_view>

#include "odbc/ansi.h"
#include "odbc/failure.h"
#include "platform/ascii.h"

namespace qx::odbc {
namespace {

// A failure is the only answer after which a host asks for the message.
int16_t Answer(OdbConnection& connection, std::string_view ansi) {
  connection.link.instance().error.SetAnswer(ansi);
  return RC_BAD_ARGUMENT;
}

std::string SourceName(const OdbConnection& connection) {
  const SQLUSMALLINT question = connection.is_dbase() ? SQL_DBMS_VER : SQL_DBMS_NAME;
  std::string name;
  Check(connection.link.InfoText(question, name));
  return name;
}

SQLRETURN SetAutoCommit(const Link& link, SQLULEN mode) {
  return SQLSetConnectOption(link.handle(), SQL_AUTOCOMMIT, mode);
}

// dBASE cannot pack a table within a transaction.
void Pack(const Link& link, std::string_view command) {
  SQLUINTEGER mode = SQL_AUTOCOMMIT_ON;
  Check(link.Map(SQLGetConnectOption(link.handle(), SQL_AUTOCOMMIT, &mode)));
  if (mode != SQL_AUTOCOMMIT_OFF) return RunSql(link, command);

  Check(link.Map(SetAutoCommit(link, SQL_AUTOCOMMIT_ON)));
  try {
    RunSql(link, command);
  } catch (...) {
    SetAutoCommit(link, SQL_AUTOCOMMIT_OFF);
    throw;
  }
  Check(link.Map(SetAutoCommit(link, SQL_AUTOCOMMIT_OFF)));
}

// False if the command is not one of the dBASE driver's.
bool RunDbaseCommand(OdbConnection& connection, std::string_view command) {
  if (StartsWithIgnoringCase(command, "pack ")) {
    Pack(connection.link, command);
    return true;
  }
  const IndexHints::Outcome outcome = connection.hints.Run(command);
  if (outcome == IndexHints::Outcome::kRefused) connection.Refuse(RC_BAD_ARGUMENT);
  return outcome == IndexHints::Outcome::kDone;
}

}  // namespace

int16_t OdbExecuteCommand(OdbConnection& connection, HostRef command) {
  if (connection.memory().IsNull(command)) connection.Refuse(RC_BAD_ARGUMENT);
  const std::string_view text = connection.memory().Text(command);
  if (EqualsIgnoringCase(text, "sql")) return Answer(connection, connection.last_statement.data());
  if (EqualsIgnoringCase(text, "?source")) return Answer(connection, SourceName(connection));
  if (!connection.is_dbase() || !RunDbaseCommand(connection, text)) {
    RunSql(connection.link, OdbToAnsi(text));
  }
  // A command may have begun a transaction, which closing must not lose.
  connection.has_pending_change = true;
  return RC_OK;
}

int16_t OdbGetCommandText(OdbConnection& connection, HostRef& text) {
  text = connection.generated_text.ref();
  return RC_OK;
}

}  // namespace qx::odbc
