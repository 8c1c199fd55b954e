// ODBCDRV's two tables of slots, and what happens around every handler.

#include "support/kit/slots.h"

#include "odbc/catalog.h"
#include "odbc/changes.h"
#include "odbc/commands.h"
#include "odbc/connection.h"
#include "odbc/failure.h"
#include "odbc/instance.h"
#include "odbc/open_database.h"
#include "odbc/query.h"
#include "odbc/source_list.h"
#include "odbc/type_maps.h"

namespace qx::odbc {
namespace {

// Hands the slot's own object to the handler.
struct OnObject : SlotPolicy {
  // This is where a `Failure` thrown in a handler ends: the host gets its code as an ordinary
  // result. Nothing is recorded at this point.
  static int16_t Run(auto& object, auto handler) {
    try {
      return handler(object);
    } catch (const Failure& failure) {
      return failure.code;
    }
  }

  // Else the host would read the failure before as this one's.
  static int16_t Unsupported(auto& object) { return Fail(object, RC_NOT_SUPPORTED); }

  // Records the code with a general text, for failures found before any handler runs. Without an
  // instance there is nowhere to record it, and the code is returned alone.
  static int16_t Fail(auto& object, int16_t code) {
    OdbDriverInstance* instance = InstanceOf(DriverOf(object));
    return instance != nullptr ? instance->error.OdbSetError(code, TextOf(code)) : code;
  }

  static std::string_view TextOf(int16_t code) {
    switch (code) {
      case RC_NO_MEMORY:
        return "The host has no memory left.";
      case RC_BAD_ARGUMENT:
        return "An argument that the call needs is missing.";
      case RC_NOT_CONNECTED:
        return "The database is not open.";
      case RC_NOT_SUPPORTED:
        return "The driver does not do this.";
      default:
        return "The call failed inside the driver.";
    }
  }
};

// Hands over the driver's state for the object: the instance or the connection.
struct OnState : OnObject {
  // The two overloads hide the `Run` of the base, which is why it is called by its qualified name
  // below.
  static int16_t Run(DriverObject& driver, auto handler) {
    return With(InstanceOf(driver), handler);
  }
  static int16_t Run(DatabaseObject& db, auto handler) {
    OdbConnection* connection = ConnectionOf(db);
    // A database without a connection still has its driver, so the failure can be recorded there.
    return connection != nullptr ? OnObject::Run(*connection, handler) : Fail(db, RC_NOT_CONNECTED);
  }

  static int16_t With(auto* state, auto handler) {
    // With no instance there is no error record either, so the bare code has to do.
    return state != nullptr ? OnObject::Run(*state, handler) : RC_NOT_CONNECTED;
  }
};

// Starts from the stubs, so a slot that is not assigned here keeps its stub.
constexpr DriverOpTable MakeDriverSlots() {
  DriverOpTable slots = kDriverStubs<>;
  // These four take the raw object because they create or release the state that `OnState` looks
  // up. `OdbOpenDatabase`, for one, runs before the database has a connection.
  slots.OPEN_DRIVER = kSlot<OdbOpenDriver, OnObject>;
  slots.CLOSE_DRIVER = kSlot<OdbCloseDriver, OnObject>;
  slots.OPEN_DATABASE = kSlot<OdbOpenDatabase, OnObject>;
  slots.CLOSE_DATABASE = kSlot<OdbCloseDatabase, OnObject>;
  slots.BEGIN_DATABASE_LIST = kSlot<OdbBeginDatabaseList, OnState>;
  slots.NEXT_LIST_ITEM = kSlot<OdbNextListItem, OnState>;
  // Assigned directly, without a policy around it.
  slots.BEGIN_SECOND_LIST = NoSecondList;
  slots.END_LIST = kSlot<OdbEndList, OnState>;
  slots.GET_DRIVER_INFO = kSlot<OdbGetDriverInfo, OnState>;
  slots.GET_LAST_ERROR = kSlot<OdbGetLastError, OnState>;
  return slots;
}

// Used for open databases: `OdbOpenDatabase` puts this table into the object. Opening and closing
// are in the driver's table instead. The stubs take `OnState` as their policy, like nearly all the
// handlers here.
constexpr DatabaseOpTable MakeDatabaseSlots() {
  DatabaseOpTable slots = kDatabaseStubs<OnState>;
  slots.OPEN_CATALOG = kSlot<OdbOpenCatalog, OnState>;
  slots.CATALOG_NEXT_TABLE = kSlot<OdbCatalogNextTable, OnState>;
  slots.CATALOG_NEXT_COLUMN = kSlot<OdbCatalogNextColumn, OnState>;
  slots.GET_CATALOG_ATTRIBUTE = kSlot<OdbGetCatalogAttribute, OnState>;
  slots.CLOSE_CATALOG = kSlot<OdbCloseCatalog, OnState>;

  slots.CREATE_TABLE = kSlot<OdbCreateTable, OnState>;
  slots.DROP_TABLE = kSlot<OdbDropTable, OnState>;
  slots.DROP_VIEW = kSlot<OdbDropView, OnState>;

  slots.GET_CAPABILITIES = kSlot<OdbGetCapabilities, OnState>;
  slots.GET_TYPE_LIST = kSlot<OdbGetTypeList, OnState>;
  slots.GET_TYPE_NAME = kSlot<OdbGetTypeName, OnState>;
  // The one handler in this table that receives the database object itself; the others get the
  // connection.
  slots.MAP_TYPE = kSlot<OdbMapType, OnObject>;
  // Answers success without running a handler or looking for a connection.
  slots.SELECT_CHARSET = kFixedAnswer<RC_OK>;

  slots.OPEN_QUERY = kSlot<OdbOpenQuery, OnState>;
  slots.PREPARE_SQL = kSlot<OdbPrepareSql, OnState>;
  slots.DECLARE_CURSOR = kSlot<OdbDeclareCursor, OnState>;
  slots.DESCRIBE_COLUMNS = kSlot<OdbDescribeColumns, OnState>;
  slots.SET_COLUMN_TYPES = kSlot<OdbSetColumnTypes, OnState>;
  slots.OPEN_CURSOR = kSlot<OdbOpenCursor, OnState>;
  slots.FETCH_ROW = kSlot<OdbFetchRow, OnState>;
  slots.CLOSE_CURSOR = kSlot<OdbCloseCursor, OnState>;
  slots.RELEASE_COLUMNS = kSlot<OdbReleaseColumns, OnState>;
  slots.CLOSE_QUERY = kSlot<OdbCloseQuery, OnState>;
  slots.EXECUTE_STATEMENT = kSlot<OdbExecuteStatement, OnState>;
  // The host may call this at any time, but nothing is freed by it. The statement stays usable
  // until its cursor or the connection is closed.
  slots.FREE_STATEMENT = kFixedAnswer<RC_OK>;

  slots.DELETE_CURRENT = kSlot<OdbDeleteCurrent, OnState>;
  slots.DELETE_WHERE = kSlot<OdbDeleteWhere, OnState>;
  slots.UPDATE_CURRENT = kSlot<OdbUpdateCurrent, OnState>;
  slots.UPDATE_WHERE = kSlot<OdbUpdateWhere, OnState>;
  slots.INSERT_ROW = kSlot<OdbInsertRow, OnState>;
  slots.COMMIT = kSlot<OdbCommit, OnState>;
  slots.ROLLBACK = kSlot<OdbRollback, OnState>;

  slots.EXECUTE_COMMAND = kSlot<OdbExecuteCommand, OnState>;
  slots.GET_COMMAND_TEXT = kSlot<OdbGetCommandText, OnState>;
  return slots;
}

// Built at compile time, so the module can hand out its address without any start-up code having
// run.
constexpr DriverDescriptor kDescriptor = {MakeDriverSlots(), kDriverVersion};

}  // namespace

// `constinit` makes the compiler reject a table that would need initialization at run time. Its
// address is kept in each opened database object, so it must last as long as the module.
constinit const DatabaseOpTable kDatabaseSlots = MakeDatabaseSlots();

}  // namespace qx::odbc

QX_DEFINE_MODULE(&qx::odbc::kDescriptor)
