// The driver's commands. What is none of its own goes to the data source as SQL.
#pragma once

#include <cstdint>

#include "odbc/connection.h"

namespace qx::odbc {

// "sql" and "?source" answer RC_BAD_ARGUMENT, and leave their text for GET_LAST_ERROR.
int16_t OdbExecuteCommand(OdbConnection& connection, HostRef command);

// Gives the last generated statement, in ANSI.
int16_t OdbGetCommandText(OdbConnection& connection, HostRef& text);

}  // namespace qx::odbc
