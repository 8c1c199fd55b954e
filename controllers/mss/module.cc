// MSSCTL, DBCORE's controller for SQL Server.

#include "quarrix/module.h"

#include "controllers/framework/dispatch.h"
#include "controllers/framework/errors.h"
#include "controllers/framework/objects.h"
#include "controllers/mss/operations.h"
#include "support/kit/guard.h"

namespace qx::mss {
namespace {

int16_t RefuseParameter(CtlRequest& cursor) {
  return MssSetError(ctl::CtlErrorOf(cursor), kNoParameters);
}

// The output type comes in the low word of the reply, and a column's length as its length. The
// total is a word, and wraps as one.
int16_t AddColumnSize(CtlRequest& database) {
  const auto type = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(database.reply));
  const int16_t length = database.reply_length;
  DatabaseOf(database).column_sizes +=
      type <= CTL_TYPE_LAST_NATIVE ? ctl::CtlValueSize(static_cast<uint8_t>(type), length) : length;
  return CTL_STATUS_OK;
}

// In the order of the operation codes.
constexpr ctl::CtlHandlers kHandlers = {
    nullptr,         LogIn,         LogOut,          OpenList,     NextInList, CloseList,
    OpenDatabase,    CloseDatabase, AddColumnSize,   ExecuteQuery, Execute,    DescribeColumn,
    PrepareColumn,   SetColumnType, RefuseParameter, Run,          Fetch,      GetData,
    GetRowReference, CloseResult,   ReleaseCursor,
};

}  // namespace
}  // namespace qx::mss

QX_DEFINE_MODULE(&qx::ctl::CtlCallback<qx::mss::kHandlers>)
