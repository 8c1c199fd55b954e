// The handlers of MSSCTL's operations, by the file that has them.

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "controllers/mss/objects.h"

namespace qx::mss {

// sessions.cc
int16_t LogIn(CtlRequest& login);
int16_t LogOut(CtlRequest& session);
int16_t OpenList(CtlRequest& session);
int16_t NextInList(CtlRequest& session);
int16_t CloseList(CtlRequest& session);

// The value of `key`, if that is a number up to 65,525.
std::optional<uint16_t> MssParseNumber(std::string_view setup_text, std::string_view key);

// databases.cc
int16_t OpenDatabase(CtlRequest& session);
int16_t CloseDatabase(CtlRequest& database);
int16_t Execute(CtlRequest& database);

// Takes a connection from the pool and has it use a database. A failure is recorded.
int16_t Connect(Session& session, const char* database, CtlErrorRecord& error, Lease& lease);

// statements.cc
int16_t ExecuteQuery(CtlRequest& database);
int16_t Run(CtlRequest& cursor);
int16_t Fetch(CtlRequest& cursor);
int16_t CloseResult(CtlRequest& cursor);
int16_t ReleaseCursor(CtlRequest& cursor);

// Whether the statement's last column is the row's time stamp.
inline bool IsStamped(uint16_t flags) {
  return (flags & CTL_FLAG_TRANSACTION) != 0 && (flags & CTL_FLAG_TIME_STAMP) != 0;
}

// columns.cc
int16_t DescribeColumn(CtlRequest& cursor);
int16_t PrepareColumn(CtlRequest& cursor);
int16_t SetColumnType(CtlRequest& cursor);
int16_t GetData(CtlRequest& cursor);
int16_t GetRowReference(CtlRequest& cursor);

}  // namespace qx::mss
