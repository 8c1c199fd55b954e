// The handlers of the driver's slots. quarrix/driver.h says what each is for, and entry.cc puts
// them in their places.
//
// One that takes a call runs in that call's frame: what counts is the status that it leaves there.
// The others begin and end their calls themselves.
#pragma once

#include <cstdint>

#include "paradox/driver/driver_state.h"
#include "paradox/driver/status_frame.h"
#include "quarrix/driver.h"

namespace qx::paradox {

// Declares the handlers behind the driver's slots and the two bundles that carry a call's frame
// and state into them. Handlers that take a bare object return the host's code themselves, while
// those that take a call mostly answer a bool. RunCall, which can supply the frame and the
// driver's state, ignores what its body returns and looks only at the frame, so a handler that
// answers false without setting a status would count as a success.
struct DriverCall {
  PdxStatusFrame& frame;
  PdxDriverState& driver;
};

// Holds references only, so it must not outlive the frame or the state. The driver's state can
// still be reached through the frame.
struct DatabaseCall {
  PdxStatusFrame& frame;
  PdxDatabaseState& db;
};

// entry.cc
const DriverVector& Slots();

// driver_slots.cc
int16_t OpenDriver(DriverObject& object, const char* selector, const char* server, const char* user,
                   const char* password, int16_t mode, const char* setup, char* error_text,
                   int16_t error_size);
int16_t CloseDriver(DriverObject& object);
bool GetDriverInfo(DriverCall& call, DriverInfo& info);
// PdxEndCall replaces the stored error at each failure it records and leaves it alone otherwise,
// so it describes the latest failure, not the latest call.
bool GetLastError(DriverCall& call, DatabaseObject* roll_back, ErrorRecord& error);

// database_slots.cc
int16_t OpenDatabase(DatabaseObject& object, const char* selector, const char* name,
                     const char* user, const char* password, int16_t mode, const char* options);
int16_t CloseDatabase(DatabaseObject& object);
bool PdxSelectCharset(DatabaseCall& call, int16_t charset);

// database_list_slots.cc
int16_t BeginDatabaseList(DriverObject& object, const char* selector, const char* filter,
                          ListRecord* list);
bool NextListItem(DriverCall& call, ListRecord& list);
bool EndList(DriverCall& call, ListRecord& list);

// type_slots.cc
bool GetCapabilities(DatabaseCall& call, CapabilityBitmap& capabilities);
bool GetTypeList(DatabaseCall& call, HostRef& types);
bool GetTypeName(DatabaseCall& call, int16_t type, HostRef& name);
bool MapType(DatabaseCall& call, int16_t type, uint8_t& mapped);

// catalog_slots.cc
bool OpenCatalog(DatabaseCall& call, HostRef& catalog);
// The table is a pointer, so the signature admits null, as in UpdateCurrent and DeleteCurrent.
// CreateTable, InsertRow and LockTable take a reference and must be given one.
bool CatalogNextTable(DatabaseCall& call, HostRef catalog, const TableRef* table);
bool CatalogNextColumn(DatabaseCall& call, HostRef catalog, HostRef name);
bool GetCatalogAttribute(DatabaseCall& call, HostRef catalog, int16_t attribute,
                         ValueRecord& value);
bool CloseCatalog(DatabaseCall& call, HostRef catalog);

// definition_slots.cc
bool CreateTable(DatabaseCall& call, const TableRef& table, int16_t column_count,
                 HostRef definitions, HostRef options);
bool DropTable(DatabaseCall& call, const TableRef& table);

// query_slots.cc
PdxQueryRecord* FindQuery(DatabaseCall& call, HostRef query);  // Null, with a status, if none.
bool OpenQuery(DatabaseCall& call, const QueryDescription& description, HostRef order_by,
               HostRef directions, HostRef for_update, HostRef& query);
// DescribeColumn reads preferred types as one code per character. It takes them as a string_view,
// which must not be made from a null pointer.
bool DescribeColumns(DatabaseCall& call, HostRef query, HostRef items, HostRef select_list,
                     ColumnSet& columns, HostRef tables, const char* preferred_types);
// There must be a type for each column, since ResultColumns::SetTypes reads one for every column
// it holds.
bool SetColumnTypes(DatabaseCall& call, HostRef query, ColumnSet& columns, HostRef types);
bool OpenCursor(DatabaseCall& call, HostRef query);
// The end of the data also makes a frame not ok, but PdxEndCall turns kEndOfData into
// RC_END_OF_DATA without touching the stored error.
bool FetchRow(DatabaseCall& call, HostRef query, ColumnSet& columns, int16_t direction,
              int32_t offset);
bool CloseCursor(DatabaseCall& call, HostRef query);
// ResultColumns::Release gives back the text buffers, the descriptors and the items, so references
// to them must not be used afterwards.
bool ReleaseColumns(DatabaseCall& call, HostRef query, ColumnSet& columns);
bool CloseQuery(DatabaseCall& call, HostRef query);

// change_slots.cc
bool InsertRow(DatabaseCall& call, const TableRef& table, HostRef items, HostRef columns,
               HostRef values);
bool UpdateCurrent(DatabaseCall& call, const TableRef* table, HostRef query, HostRef items,
                   HostRef columns, HostRef values);
bool DeleteCurrent(DatabaseCall& call, const TableRef* table, HostRef query);

// command_slots.cc
bool LockTable(DatabaseCall& call, const TableRef& table);
bool UnlockTable(DatabaseCall& call, const TableRef& table);
bool ExecuteCommand(DatabaseCall& call, HostRef command);
bool GetCommandText(DatabaseCall& call, HostRef& text);

}  // namespace qx::paradox
