// MSSCTL, DBCORE's controller for SQL Server.

#include "quarrix/module.h"

#include "controllers/framework/dispatch.h"
#include "controllers/framework/errors.h"
#include "controllers/mss/operations.h"
#include "support/kit/guard.h"

namespace qx::mss {
namespace {

int16_t RefuseParameter(CtlRequest& cursor) {
  return MssSetError(ctl::CtlErrorOf(cursor), kNoParameters);
}

// Nothing here depends on the total of the sizes.
int16_t AddColumnSize(CtlRequest& /*database*/) { return CTL_STATUS_OK; }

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
