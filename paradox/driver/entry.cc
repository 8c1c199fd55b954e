// PDXDRV, the driver for directories of Paradox tables: its table of slots, and what happens around
// every call.

#include "paradox/driver/slots.h"
#include "support/kit/slots.h"

namespace qx::paradox {
namespace {

int16_t EndWith(DriverObject& object, PdxStatus status, std::string_view text = {}) {
  return RunCall(object, [&](PdxStatusFrame& frame, PdxDriverState&) { frame.Fail(status, text); });
}

// For the handlers that make their own frames.
struct Unframed : SlotPolicy {
  static int16_t Unsupported(auto& object) {
    return EndWith(DriverOf(object), PdxStatus::kNotSupported);
  }

  static int16_t Fail(auto& object, int16_t code) {
    if (code == RC_NO_MEMORY) return EndWith(DriverOf(object), PdxStatus::kNoMemory);
    if (code == RC_BAD_ARGUMENT) {
      return EndWith(DriverOf(object), PdxStatus::kBadArgument, "an argument is missing");
    }
    return EndWith(DriverOf(object), PdxStatus::kGeneralFailure, "an internal error occurred");
  }
};

struct Framed : Unframed {
  static int16_t Run(DriverObject& object, auto handler) {
    return RunCall(object, [&](PdxStatusFrame& frame, PdxDriverState& driver) {
      DriverCall call = {frame, driver};
      handler(call);
    });
  }

  static int16_t Run(DatabaseObject& object, auto handler) {
    return RunCall(DriverOf(object), [&](PdxStatusFrame& frame, PdxDriverState& driver) {
      PdxDatabaseState* db = driver.databases.Find(object.block);
      if (db == nullptr) return frame.Fail(PdxStatus::kNotSupported);
      DatabaseCall call = {frame, *db};
      return handler(call);
    });
  }
};

int16_t NotAvailable(HostObject& object) {
  return EndWith(DriverOf(object), PdxStatus::kNotAvailable);
}

constexpr DriverOpTable MakeDriverSlots() {
  DriverOpTable slots = kDriverStubs<Framed>;
  slots.OPEN_DRIVER = kSlot<OpenDriver>;
  slots.CLOSE_DRIVER = kSlot<CloseDriver>;
  slots.OPEN_DATABASE = kSlot<OpenDatabase, Unframed>;
  slots.CLOSE_DATABASE = kSlot<CloseDatabase, Unframed>;
  slots.RESERVED_5 = kSlot<NotAvailable>;
  slots.RESERVED_6 = kSlot<NotAvailable>;
  slots.BEGIN_DATABASE_LIST = kSlot<BeginDatabaseList, Unframed>;
  slots.NEXT_LIST_ITEM = kSlot<NextListItem, Framed>;
  slots.END_LIST = kSlot<EndList, Framed>;
  slots.GET_DRIVER_INFO = kSlot<GetDriverInfo, Framed>;
  slots.GET_LAST_ERROR = kSlot<GetLastError, Framed>;
  return slots;
}

constexpr DatabaseOpTable MakeDatabaseSlots() {
  DatabaseOpTable slots = kDatabaseStubs<Framed>;
  slots.OPEN_CATALOG = kSlot<OpenCatalog, Framed>;
  slots.CATALOG_NEXT_TABLE = kSlot<CatalogNextTable, Framed>;
  slots.CATALOG_NEXT_COLUMN = kSlot<CatalogNextColumn, Framed>;
  slots.GET_CATALOG_ATTRIBUTE = kSlot<GetCatalogAttribute, Framed>;
  slots.CLOSE_CATALOG = kSlot<CloseCatalog, Framed>;
  slots.CREATE_TABLE = kSlot<CreateTable, Framed>;
  slots.DROP_TABLE = kSlot<DropTable, Framed>;
  slots.GET_CAPABILITIES = kSlot<GetCapabilities, Framed>;
  slots.GET_TYPE_LIST = kSlot<GetTypeList, Framed>;
  slots.GET_TYPE_NAME = kSlot<GetTypeName, Framed>;
  slots.MAP_TYPE = kSlot<MapType, Framed>;
  slots.SELECT_CHARSET = kSlot<PdxSelectCharset, Framed>;
  slots.OPEN_QUERY = kSlot<OpenQuery, Framed>;
  slots.DESCRIBE_COLUMNS = kSlot<DescribeColumns, Framed>;
  slots.SET_COLUMN_TYPES = kSlot<SetColumnTypes, Framed>;
  slots.OPEN_CURSOR = kSlot<OpenCursor, Framed>;
  slots.FETCH_ROW = kSlot<FetchRow, Framed>;
  slots.CLOSE_CURSOR = kSlot<CloseCursor, Framed>;
  slots.RELEASE_COLUMNS = kSlot<ReleaseColumns, Framed>;
  slots.CLOSE_QUERY = kSlot<CloseQuery, Framed>;
  slots.DELETE_CURRENT = kSlot<DeleteCurrent, Framed>;
  slots.UPDATE_CURRENT = kSlot<UpdateCurrent, Framed>;
  slots.INSERT_ROW = kSlot<InsertRow, Framed>;
  slots.LOCK_TABLE = kSlot<LockTable, Framed>;
  slots.UNLOCK_TABLE = kSlot<UnlockTable, Framed>;
  slots.EXECUTE_COMMAND = kSlot<ExecuteCommand, Framed>;
  slots.GET_COMMAND_TEXT = kSlot<GetCommandText, Framed>;
  return slots;
}

constexpr DriverVector kVector = {MakeDriverSlots(), MakeDatabaseSlots()};

}  // namespace

const DriverVector& Slots() { return kVector; }

}  // namespace qx::paradox

QX_DEFINE_MODULE(&qx::paradox::Slots())
