// IFXDRV's two tables of slots.

#include "support/kit/slots.h"

#include "informix/catalog.h"
#include "informix/changes.h"
#include "informix/columns.h"
#include "informix/database_list.h"
#include "informix/fetch.h"
#include "informix/query.h"
#include "informix/types.h"

namespace qx::informix {
namespace {

// Every failure is recorded with the instance, also that of a database.
struct Recorded : SlotPolicy {
  // Runs a slot's function and turns a thrown Failure into a recorded error, whose code becomes
  // the slot's answer. Other exceptions pass through, so functions that allocate have to convert
  // std::bad_alloc themselves if it is to be recorded.
  static int16_t Run(auto& object, auto handler) {
    try {
      return handler(object);
    } catch (const Failure& failure) {
      return Record(DriverOf(object), failure);
    }
  }

  // Records a bare code as both status and code, so the message is the one that has the code as
  // its number.
  static int16_t Fail(auto& object, int16_t code) { return Record(DriverOf(object), {code, code}); }

  static int16_t Record(const DriverObject& driver, const Failure& failure) {
    IfxSession* session = SessionOf(driver);
    // Without a session there is nowhere to keep the error, so the answer is RC_NO_HANDLE and not
    // the failure's code.
    return session != nullptr ? session->IfxSetError(failure) : RC_NO_HANDLE;
  }
};

// For functions that take the session instead of the driver object. The session is looked up
// first, so they can rely on it being there.
struct OnSession : Recorded {
  static int16_t Run(DriverObject& driver, auto handler) {
    IfxSession* session = SessionOf(driver);
    if (session == nullptr) return RC_NO_HANDLE;
    // The lambda drops the driver argument because the session is already at hand. Going through
    // Recorded::Run keeps the handling of failures in one place.
    return Recorded::Run(driver, [&](DriverObject&) { return handler(*session); });
  }
};

// For functions that take an IfxConnection. A database without a connection gets RC_NOT_CONNECTED,
// recorded with the driver's session so that the host can ask for the message.
struct OnConnection : Recorded {
  static int16_t Run(DatabaseObject& db, auto handler) {
    IfxConnection* connection = ConnectionOf(db);
    if (connection == nullptr) return Record(*db.driver, {kGeneric, RC_NOT_CONNECTED});
    return Recorded::Run(db, [&](DatabaseObject&) { return handler(*connection); });
  }
};

// Starts from the stubs and replaces the slots that this driver implements, so a slot not assigned
// here keeps its stub. Each function assigned gets its connection from OnConnection and may throw
// Failure.
constexpr DatabaseOpTable MakeDatabaseSlots() {
  DatabaseOpTable slots = kDatabaseStubs<>;
  slots.OPEN_CATALOG = kSlot<IfxOpenCatalog, OnConnection>;
  slots.CATALOG_NEXT_TABLE = kSlot<IfxCatalogNextTable, OnConnection>;
  slots.CATALOG_NEXT_COLUMN = kSlot<IfxCatalogNextColumn, OnConnection>;
  slots.GET_CATALOG_ATTRIBUTE = kSlot<IfxGetCatalogAttribute, OnConnection>;
  slots.CLOSE_CATALOG = kSlot<IfxCloseCatalog, OnConnection>;
  slots.ALTER_TABLE = kSlot<IfxAlterTable, OnConnection>;
  slots.CREATE_INDEX = kSlot<IfxCreateIndex, OnConnection>;
  slots.CREATE_TABLE = kSlot<IfxCreateTable, OnConnection>;
  slots.CREATE_VIEW = kSlot<IfxCreateView, OnConnection>;
  slots.CREATE_SYNONYM = kSlot<IfxCreateSynonym, OnConnection>;
  slots.DROP_INDEX = kSlot<IfxDropIndex, OnConnection>;
  slots.DROP_TABLE = kSlot<IfxDropTable, OnConnection>;
  slots.DROP_VIEW = kSlot<IfxDropView, OnConnection>;
  slots.DROP_SYNONYM = kSlot<IfxDropSynonym, OnConnection>;
  slots.GET_CAPABILITIES = kSlot<IfxGetCapabilities, OnConnection>;
  slots.GET_TYPE_LIST = kSlot<IfxGetTypeList, OnConnection>;
  slots.GET_TYPE_NAME = kSlot<IfxGetTypeName, OnConnection>;
  slots.MAP_TYPE = kSlot<IfxMapType, OnConnection>;
  slots.SELECT_CHARSET = kSlot<IfxSelectCharset, OnConnection>;
  slots.OPEN_QUERY = kSlot<IfxOpenQuery, OnConnection>;
  slots.PREPARE_SQL = kSlot<IfxPrepareSql, OnConnection>;
  slots.DECLARE_CURSOR = kSlot<IfxDeclareCursor, OnConnection>;
  slots.DESCRIBE_COLUMNS = kSlot<IfxDescribeColumns, OnConnection>;
  slots.SET_COLUMN_TYPES = kSlot<IfxSetColumnTypes, OnConnection>;
  slots.OPEN_CURSOR = kSlot<IfxOpenCursor, OnConnection>;
  slots.FETCH_ROW = kSlot<IfxFetchRow, OnConnection>;
  slots.CLOSE_CURSOR = kSlot<IfxCloseCursor, OnConnection>;
  slots.RELEASE_COLUMNS = kSlot<IfxReleaseColumns, OnConnection>;
  slots.CLOSE_QUERY = kSlot<IfxCloseQuery, OnConnection>;
  slots.DELETE_CURRENT = kSlot<IfxDeleteCurrent, OnConnection>;
  slots.DELETE_WHERE = kSlot<IfxDeleteWhere, OnConnection>;
  slots.UPDATE_CURRENT = kSlot<IfxUpdateCurrent, OnConnection>;
  slots.UPDATE_WHERE = kSlot<IfxUpdateWhere, OnConnection>;
  slots.INSERT_ROW = kSlot<IfxInsertRow, OnConnection>;
  slots.COMMIT = kSlot<IfxCommit, OnConnection>;
  slots.ROLLBACK = kSlot<IfxRollback, OnConnection>;
  slots.EXECUTE_STATEMENT = kSlot<IfxExecuteStatement, OnConnection>;
  slots.FREE_STATEMENT = kSlot<IfxFreeStatement, OnConnection>;
  slots.EXECUTE_COMMAND = kSlot<IfxExecuteCommand, OnConnection>;
  return slots;
}

// A constant with static lifetime, because each opened database keeps a pointer to it in `ops`.
constexpr DatabaseOpTable kDatabaseSlots = MakeDatabaseSlots();

// The library connects by its own settings, so user and password are not used.
int16_t OpenDatabase(DatabaseObject& db, const char* /*selector*/, const char* name,
                     const char* /*user*/, const char* /*password*/, int16_t /*mode*/,
                     const char* options) {
  // Set before the connection is attempted, so the object has its table of slots even if
  // IfxOpenDatabase fails.
  db.ops = &kDatabaseSlots;
  return IfxOpenDatabase(db, name, options);
}

constexpr DriverDescriptor MakeDescriptor() {
  DriverOpTable slots = kDriverStubs<>;
  // Opening and closing do without Recorded, because the session does not exist before the one or
  // after the other. IfxOpenDriver writes its error into the caller's buffer, and IfxCloseDriver
  // calls IfxSetError itself.
  slots.OPEN_DRIVER = kSlot<IfxOpenDriver>;
  slots.CLOSE_DRIVER = kSlot<IfxCloseDriver>;
  // OnConnection would not do here, as there is no connection yet. Recorded finds the driver
  // through DriverOf, so a failed open is still kept as the last error.
  slots.OPEN_DATABASE = kSlot<OpenDatabase, Recorded>;
  slots.CLOSE_DATABASE = kSlot<IfxCloseDatabase, Recorded>;
  slots.BEGIN_DATABASE_LIST = kSlot<IfxBeginDatabaseList, Recorded>;
  slots.NEXT_LIST_ITEM = kSlot<IfxNextListItem, OnSession>;
  // Put in directly, without kSlot, so no policy runs around it.
  slots.BEGIN_SECOND_LIST = NoSecondList;
  slots.END_LIST = kSlot<IfxEndList, OnSession>;
  // A pointer to a member function works here because OnSession supplies the session that it is
  // called on.
  slots.GET_DRIVER_INFO = kSlot<&IfxSession::IfxGetDriverInfo, OnSession>;
  slots.GET_LAST_ERROR = kSlot<&IfxSession::IfxGetLastError, OnSession>;
  return {slots, kDriverVersion};
}

constexpr DriverDescriptor kDescriptor = MakeDescriptor();

}  // namespace
}  // namespace qx::informix

QX_DEFINE_MODULE(&qx::informix::kDescriptor)
