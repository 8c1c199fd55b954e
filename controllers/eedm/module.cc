// EEDMCTL, DBCORE's controller for EEDM.

#include "quarrix/module.h"

#include "controllers/eedm/operations.h"
#include "support/kit/guard.h"

namespace qx::eedm {
namespace {

constexpr ctl::CtlHandlers MakeHandlers() {
  ctl::CtlHandlers handlers = {};
  handlers[CTL_LOGIN] = LogIn;
  handlers[CTL_LOGOUT] = LogOut;
  handlers[CTL_LIST_OPEN] = OpenList;
  handlers[CTL_LIST_NEXT] = NextInList;
  handlers[CTL_LIST_CLOSE] = CloseList;
  handlers[CTL_OPEN_DB] = OpenDatabase;
  handlers[CTL_CLOSE_DB] = CloseDatabase;
  // A parameter takes the room it needs when it is bound, so none has to be announced.
  handlers[CTL_ADD_COL_SIZE] = [](CtlRequest&) { return CTL_STATUS_OK; };
  handlers[CTL_EXEC_QUERY] = ExecuteQuery;
  handlers[CTL_EXEC] = Execute;
  handlers[CTL_DESCRIBE_COL] = DescribeColumn;
  handlers[CTL_PREPARE_COL] = PrepareColumn;
  handlers[CTL_SET_COL_TYPE] = SetColumnType;
  handlers[CTL_BIND_PARAM] = BindParameter;
  handlers[CTL_RUN] = Run;
  handlers[CTL_FETCH] = Fetch;
  handlers[CTL_GET_DATA] = GetData;
  handlers[CTL_ROW_REF] = GetRowReference;
  handlers[CTL_CLOSE_RESULT] = CloseResult;
  handlers[CTL_RELEASE_CURSOR] = ReleaseCursor;
  return handlers;
}

constexpr ctl::CtlHandlers kHandlers = MakeHandlers();

}  // namespace
}  // namespace qx::eedm

QX_DEFINE_MODULE(&qx::ctl::CtlCallback<qx::eedm::kHandlers>)
