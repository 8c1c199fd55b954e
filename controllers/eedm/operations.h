// The handlers of EEDMCTL's operations, by the file that has them.

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "controllers/eedm/objects.h"
#include "controllers/framework/dispatch.h"

namespace qx::eedm {

// sessions.cc
int16_t LogIn(CtlRequest& login);
int16_t LogOut(CtlRequest& session);

// Whether the requester takes the user, at a node or at none.
bool LogOn(LogOnKind kind, const Name& user, const Name& password, const Name& node = {});

// The value of "SB"; 0 if there is none that is a number.
uint16_t BufferSizeIn(std::string_view setup_text);

// directory.cc
uint16_t ListScratchSize();
int16_t OpenList(CtlRequest& session);
int16_t NextInList(CtlRequest& session);
int16_t CloseList(CtlRequest& session);

// Records a failure in the session.
int16_t FindInDirectory(CtlRequest& session, const Name& alias, DirectoryEntry& found);

// databases.cc
int16_t OpenDatabase(CtlRequest& session);
int16_t CloseDatabase(CtlRequest& database);
int16_t Execute(CtlRequest& database);

// statements.cc
int16_t ExecuteQuery(CtlRequest& database);
int16_t BindParameter(CtlRequest& cursor);
int16_t Run(CtlRequest& cursor);
int16_t Fetch(CtlRequest& cursor);
int16_t GetRowReference(CtlRequest& cursor);
int16_t CloseResult(CtlRequest& cursor);
int16_t ReleaseCursor(CtlRequest& cursor);

// columns.cc
int16_t DescribeColumn(CtlRequest& cursor);
int16_t PrepareColumn(CtlRequest& cursor);
int16_t SetColumnType(CtlRequest& cursor);
int16_t GetData(CtlRequest& cursor);

// How many of a statement's result columns DBCORE is to see.
int16_t VisibleColumns(uint16_t statement_flags, size_t columns);

}  // namespace qx::eedm
