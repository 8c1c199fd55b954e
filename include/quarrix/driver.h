// The Quarrix driver interface: the objects that a host owns and the 78 slots that it calls. This
// header brings in all that a host or a driver needs; docs/writing-a-host.md gives the order of
// calls.
//
// Every slot answers a return code (RC_*). A slot that a driver lacks still takes its arguments,
// and answers RC_NOT_SUPPORTED. Texts are NUL-terminated LMBCS. Pointers are valid for the call
// only. An absent pointer is null; an absent `HostRef` is the host's null value. Catalog scans,
// queries and statements are `HostRef`s that the driver makes and the host only hands back.
#pragma once

#include "quarrix/base.h"
#include "quarrix/capabilities.h"
#include "quarrix/conditions.h"
#include "quarrix/host_services.h"
#include "quarrix/records.h"
#include "quarrix/return_codes.h"
#include "quarrix/values.h"

// <sys/mman.h> has a macro with the name of a slot. Whoever needs both includes that header first.
#undef MAP_TYPE

// The version of this interface, which every driver implements.
QX_CONSTANTS(int16_t, INTERFACE_MAJOR = 1, INTERFACE_MINOR = 0);

// What GET_CATALOG_ATTRIBUTE can tell of the current table, with the type of the answer.
QX_CONSTANTS(int16_t,
             ATTRIBUTE_TABLE_NAME = 1,       // VARYING_LMBCS
             ATTRIBUTE_TABLE_REMARKS = 2,    // VARYING_LMBCS
             ATTRIBUTE_COLUMN_COUNT = 3,     // SHORT_INTEGER
             ATTRIBUTE_TABLE_OWNER = 7,      // VARYING_LMBCS
             ATTRIBUTE_OBJECT_KIND = 12,     // USHORT_INTEGER: OBJECT_*
             ATTRIBUTE_TABLE_QUALIFIER = 13  // VARYING_LMBCS
);

// What it can tell of the current column.
QX_CONSTANTS(int16_t,
             ATTRIBUTE_COLUMN_TYPE = 4,      // USHORT_INTEGER: a value type
             ATTRIBUTE_COLUMN_WIDTH = 5,     // USHORT_INTEGER
             ATTRIBUTE_COLUMN_NULLABLE = 6,  // USHORT_INTEGER
             ATTRIBUTE_COLUMN_NAME = 8,      // VARYING_LMBCS
             ATTRIBUTE_COLUMN_REMARKS = 9,   // VARYING_LMBCS
             ATTRIBUTE_COLUMN_OPTIONS = 10,  // VARYING_LMBCS
             ATTRIBUTE_COLUMN_SCALE = 11     // SHORT_INTEGER
);

QX_CONSTANTS(uint16_t, OBJECT_TABLE = 1, OBJECT_VIEW = 2, OBJECT_SYNONYM = 3);

// The actions of ALTER_TABLE.
QX_CONSTANTS(int16_t, ALTER_ADD = 1, ALTER_DROP = 2, ALTER_MODIFY = 3, ALTER_RENAME = 4);

// The directions of an ORDER BY or an index column. Any value but 0 is ascending.
QX_CONSTANTS(int16_t, ORDER_DESCENDING = 0, ORDER_ASCENDING = 1);

// The directions of FETCH_ROW. The last two take its `offset`.
QX_CONSTANTS(int16_t, DIRECTION_NEXT = 1, DIRECTION_PRIOR = 2, DIRECTION_FIRST = 3,
             DIRECTION_LAST = 4, DIRECTION_RELATIVE = 5, DIRECTION_ABSOLUTE = 6);

typedef struct DriverOpTable DriverOpTable;
typedef struct DatabaseOpTable DatabaseOpTable;

QX_BEGIN_RECORDS

// The shape of every object that a host passes to a slot. The host owns it, and keeps it in place
// while it is open.
typedef struct HostObject {
  const void* ops;  // The table of slots that serves the object.
  void* parent;
  uintptr_t block;  // The driver's own: a `HostRef` or an address.
} HostObject;

// The `HostObject` of a driver instance.
typedef struct DriverObject {
  const DriverOpTable* ops;  // Set by the host to the result of INIT_DRIVER.
  HostServices* host;        // Set by the host.
  uintptr_t block;           // The host's null value until OPEN_DRIVER succeeds.
} DriverObject;

// The `HostObject` of a database.
typedef struct DatabaseObject {
  const DatabaseOpTable* ops;  // Set by OPEN_DATABASE.
  DriverObject* driver;        // Set by the host.
  uintptr_t block;             // The host's null value until OPEN_DATABASE succeeds.
} DatabaseObject;

// Slots 0 to 13. The `selector` and `mode` arguments, and OPEN_DRIVER's `server`, are read by
// DBCORE alone, whose template gives them their meaning.
struct DriverOpTable {
  // Answers RC_OK.
  int16_t (*RESERVED_0)(void);

  // Opens an instance; a host may open several. On failure `error_text` receives at most
  // `error_size` - 1 characters and a NUL.
  int16_t (*OPEN_DRIVER)(DriverObject* driver, const char* selector, const char* server,
                         const char* user, const char* password, int16_t mode, const char* setup,
                         char* error_text, int16_t error_size);
  int16_t (*CLOSE_DRIVER)(DriverObject* driver);

  // Opens a database and installs the database-level slots in `db->ops`.
  int16_t (*OPEN_DATABASE)(DatabaseObject* db, const char* selector, const char* name,
                           const char* user, const char* password, int16_t mode,
                           const char* options);
  int16_t (*CLOSE_DATABASE)(DatabaseObject* db);

  // Refused by every driver. The object's parent is a `DatabaseObject`.
  int16_t (*RESERVED_5)(HostObject* object, uintptr_t);
  int16_t (*RESERVED_6)(HostObject* object);

  // Lists the databases that can be reached, or those that `filter` names. With a null `list`, the
  // two BEGIN slots answer the number of bytes that the host must provide for it. NEXT_LIST_ITEM
  // answers RC_END_OF_DATA after the last item. Only DBCORE has a second list.
  int16_t (*BEGIN_DATABASE_LIST)(DriverObject* driver, const char* selector, const char* filter,
                                 ListRecord* list);
  int16_t (*NEXT_LIST_ITEM)(DriverObject* driver, ListRecord* list);
  int16_t (*BEGIN_SECOND_LIST)(DriverObject* driver, const char* selector, const char* filter,
                               ListRecord* list);
  int16_t (*END_LIST)(DriverObject* driver, ListRecord* list);

  // Agrees on the interface version, or on 0.00 when the host's range does not hold it. Both are
  // RC_OK. `driver` is not read.
  int16_t (*NEGOTIATE_VERSION)(DriverObject* driver, const VersionPair* lowest,
                               const VersionPair* highest, VersionPair* agreed);
  int16_t (*GET_DRIVER_INFO)(DriverObject* driver, DriverInfo* info);

  // Reports the last failure. DBCORE keeps a database's failures with the database, and takes that
  // `DatabaseObject`, cast, in place of `driver`; no other driver may be given one. `roll_back` is
  // null, or a database whose transaction DBCORE is to roll back first.
  int16_t (*GET_LAST_ERROR)(DriverObject* driver, DatabaseObject* roll_back, ErrorRecord* error);
};

// Slots 14 to 77: entry n is slot 14 + n.
//
// Arguments that recur:
//   items       array of `SelectItem`, to which item lists and column nodes refer
//   columns     `ItemList` (as a `HostRef` beside `items`)
//   values      array of `ConditionNode` whose node i is the root of listed column i's value
//   condition   array of `ConditionNode`, or absent for every row
//
// Only DBCORE reads these, and a host that has no use for them passes null or 0:
//   prepared    receives a statement for EXECUTE_STATEMENT, and the change is not run
//   request     a text for the template; the change is not run, and `reply` receives the answer
//   switch_a/b  tested by the template
//
// A text that a slot hands out belongs to the driver and is valid until the next call.
struct DatabaseOpTable {
  // The catalog: slots 14 to 18. The NEXT slots step to the next table or column, or to the one
  // that is named, and answer RC_END_OF_DATA after the last. A text attribute that the driver does
  // not have comes as an empty text without a block.
  int16_t (*OPEN_CATALOG)(DatabaseObject* db, HostRef* catalog);
  int16_t (*CATALOG_NEXT_TABLE)(DatabaseObject* db, HostRef catalog, const TableRef* table);
  int16_t (*CATALOG_NEXT_COLUMN)(DatabaseObject* db, HostRef catalog, HostRef name);
  int16_t (*GET_CATALOG_ATTRIBUTE)(DatabaseObject* db, HostRef catalog, int16_t attribute,
                                   ValueRecord* value);
  int16_t (*CLOSE_CATALOG)(DatabaseObject* db, HostRef catalog);

  // Altering definitions: slots 19 to 24. For ALTER_RENAME, `definition` holds the new name. A
  // driver may complete the definition, as CREATE_TABLE's.
  int16_t (*ALTER_TABLE)(DatabaseObject* db, const TableRef* table, const SelectItem* column,
                         int16_t action, ColumnDefinition* definition);
  int16_t (*RENAME_TABLE)(DatabaseObject* db, const TableRef* table, const char* new_name,
                          const char* options);
  int16_t (*COMMENT_ON_TABLE)(DatabaseObject* db, const TableRef* table, const char* text);
  int16_t (*LABEL_ON_TABLE)(DatabaseObject* db, const TableRef* table, const char* text);
  int16_t (*COMMENT_ON_COLUMN)(DatabaseObject* db, const TableRef* table, const SelectItem* column,
                               const char* text);
  int16_t (*LABEL_ON_COLUMN)(DatabaseObject* db, const TableRef* table, const SelectItem* column,
                             const char* text);

  // Creating and dropping: slots 25 to 32. `definitions` is an array of `ColumnDefinition`, and
  // `directions` has one ORDER_* word for each column. An index is named as a table is.
  int16_t (*CREATE_INDEX)(DatabaseObject* db, HostRef name, const TableRef* table, int16_t unique,
                          HostRef items, HostRef columns, const char* options, HostRef directions);
  int16_t (*CREATE_TABLE)(DatabaseObject* db, const TableRef* table, int16_t column_count,
                          HostRef definitions, HostRef options);
  int16_t (*CREATE_VIEW)(DatabaseObject* db, const TableRef* view, int16_t column_count,
                         HostRef definitions, const QueryDescription* query, int16_t check_option,
                         const char* options);
  int16_t (*CREATE_SYNONYM)(DatabaseObject* db, HostRef name, const TableRef* table,
                            int16_t is_public);
  int16_t (*DROP_INDEX)(DatabaseObject* db, const TableRef* index);
  int16_t (*DROP_TABLE)(DatabaseObject* db, const TableRef* table);
  int16_t (*DROP_VIEW)(DatabaseObject* db, const TableRef* view);
  int16_t (*DROP_SYNONYM)(DatabaseObject* db, HostRef name, int16_t is_public);

  // Privileges: slots 33 to 36. The template tests `privileges` bit by bit from the top, and says
  // what `user_details` (one text for each user) and `names` stand for.
  int16_t (*GRANT_TABLE)(DatabaseObject* db, uint16_t privileges, int16_t table_count,
                         const TableRef* tables, int16_t column_count,
                         const char* const* column_names, int16_t user_count,
                         const char* const* users, int16_t grant_option, int16_t switch_a,
                         const char* options);
  int16_t (*GRANT_DATABASE)(DatabaseObject* db, uint16_t privileges, int16_t user_count,
                            const char* const* users, const char* const* user_details);
  int16_t (*REVOKE_TABLE)(DatabaseObject* db, uint16_t privileges, int16_t table_count,
                          const TableRef* tables, int16_t column_count,
                          const char* const* column_names, int16_t user_count,
                          const char* const* users, int16_t revoke_option, int16_t name_count,
                          const char* const* names);
  int16_t (*REVOKE_DATABASE)(DatabaseObject* db, uint16_t privileges, int16_t user_count,
                             const char* const* users);

  // What the database offers: slots 37 to 41. The type list is a NUL-terminated string of value
  // types. Of `type`, the low byte counts; a type without a name gives the null value. MAP_TYPE
  // gives the closest supported type. `charset` is an index into `DriverInfo.charsets`.
  int16_t (*GET_CAPABILITIES)(DatabaseObject* db, CapabilityBitmap* capabilities);
  int16_t (*GET_TYPE_LIST)(DatabaseObject* db, HostRef* types);
  int16_t (*GET_TYPE_NAME)(DatabaseObject* db, int16_t type, HostRef* name);
  int16_t (*MAP_TYPE)(DatabaseObject* db, int16_t type, uint8_t* mapped);
  int16_t (*SELECT_CHARSET)(DatabaseObject* db, int16_t charset);

  // Queries: slots 42 to 51.

  // Makes a query or, with a null `query`, a statement. `order_by` and `for_update` are `ItemList`s
  // or absent; without `for_update` the query is read-only. `directions` has one ORDER_* word for
  // each entry of `order_by`. The blocks that the description names must outlive the query. If
  // `query` was set, it must be closed even after a failure.
  int16_t (*OPEN_QUERY)(DatabaseObject* db, const QueryDescription* description, HostRef order_by,
                        HostRef directions, HostRef for_update, HostRef* query, int16_t switch_a,
                        int16_t switch_b, HostRef* statement, const char* request,
                        const char** reply);

  // Makes a statement from a text in the database's own SQL. `count_or_reply` is an `int32_t*` for
  // the number of result columns, or with a `request` a `const char**` for the reply.
  int16_t (*PREPARE_SQL)(DatabaseObject* db, HostRef sql, HostRef* statement, const char* request,
                         void* count_or_reply, int16_t switch_a, int16_t switch_b);

  // Makes a query that reads a statement's result.
  int16_t (*DECLARE_CURSOR)(DatabaseObject* db, HostRef statement, HostRef* query);

  // Describes and binds the result columns. Absent `items`, `select_list` and `tables` stand for
  // the query's own. `preferred_types` is null, or a NUL-terminated string of value types.
  int16_t (*DESCRIBE_COLUMNS)(DatabaseObject* db, HostRef query, HostRef items, HostRef select_list,
                              ColumnSet* result, HostRef tables, const char* preferred_types);

  // Changes delivered types within their families. `types` has one value type for each column.
  int16_t (*SET_COLUMN_TYPES)(DatabaseObject* db, HostRef query, ColumnSet* result, HostRef types);

  // Runs or rewinds the query.
  int16_t (*OPEN_CURSOR)(DatabaseObject* db, HostRef query, int16_t parameter_count,
                         const ValueRecord* parameters);

  // Moves in a DIRECTION_* and converts the row into the descriptors, or answers RC_END_OF_DATA.
  int16_t (*FETCH_ROW)(DatabaseObject* db, HostRef query, ColumnSet* result, int16_t direction,
                       int32_t offset, int16_t reserved);
  int16_t (*CLOSE_CURSOR)(DatabaseObject* db, HostRef query);
  int16_t (*RELEASE_COLUMNS)(DatabaseObject* db, HostRef query, ColumnSet* result);
  int16_t (*CLOSE_QUERY)(DatabaseObject* db, HostRef query);

  // Slots 52 to 59, which no driver has.
  int16_t (*RESERVED_52)(DatabaseObject* db, uintptr_t, int16_t);
  int16_t (*RESERVED_53)(DatabaseObject* db, uintptr_t, uintptr_t, int16_t);
  int16_t (*RESERVED_54)(DatabaseObject* db, uintptr_t, uintptr_t, int16_t);
  int16_t (*RESERVED_55)(DatabaseObject* db, uintptr_t, uintptr_t, int16_t);
  int16_t (*RESERVED_56)(DatabaseObject* db, uintptr_t, uintptr_t, int16_t);
  int16_t (*RESERVED_57)(DatabaseObject* db, uintptr_t, int16_t);
  int16_t (*RESERVED_58)(DatabaseObject* db, uintptr_t, uintptr_t, int16_t);
  int16_t (*RESERVED_59)(DatabaseObject* db, uintptr_t, int16_t);

  // Changing rows: slots 60 to 65. The CURRENT slots act on the row that `query` last fetched.
  int16_t (*DELETE_CURRENT)(DatabaseObject* db, const TableRef* table, HostRef query,
                            HostRef* prepared);
  int16_t (*DELETE_WHERE)(DatabaseObject* db, const TableRef* table, HostRef condition,
                          HostRef items, HostRef* prepared, const char* request,
                          const char** reply);
  int16_t (*UPDATE_CURRENT)(DatabaseObject* db, const TableRef* table, HostRef query, HostRef items,
                            HostRef columns, HostRef values, HostRef* prepared);
  int16_t (*UPDATE_WHERE)(DatabaseObject* db, const TableRef* table, HostRef condition,
                          HostRef items, HostRef columns, HostRef values, HostRef* prepared,
                          const char* request, const char** reply);
  int16_t (*INSERT_QUERY)(DatabaseObject* db, const TableRef* table, int16_t column_count,
                          const SelectItem* column_items, const QueryDescription* query,
                          HostRef* prepared, const char* request, const char** reply);
  int16_t (*INSERT_ROW)(DatabaseObject* db, const TableRef* table, HostRef items, HostRef columns,
                        HostRef values, HostRef* prepared, const char* request, const char** reply);

  // Locks and transactions: slots 66 to 70. An isolation `level` is 1 to 16.
  int16_t (*LOCK_TABLE)(DatabaseObject* db, const TableRef* table);
  int16_t (*UNLOCK_TABLE)(DatabaseObject* db, const TableRef* table);
  int16_t (*COMMIT)(DatabaseObject* db);
  int16_t (*ROLLBACK)(DatabaseObject* db);
  int16_t (*SET_ISOLATION)(DatabaseObject* db, int16_t level, const char* options);

  // Statements: slots 71 to 74. `name` and `number` identify one that the database keeps.
  int16_t (*DEFINE_STATEMENT)(DatabaseObject* db, HostRef* statement, const char* name,
                              int32_t number, int16_t switch_a, int16_t switch_b);
  int16_t (*EXECUTE_STATEMENT)(DatabaseObject* db, HostRef statement, int16_t parameter_count,
                               const ValueRecord* parameters);
  int16_t (*FREE_STATEMENT)(DatabaseObject* db, HostRef statement, const char* name,
                            int32_t number);
  int16_t (*GET_STATEMENT_TEXT)(DatabaseObject* db, HostRef statement, const char** text);

  // Slot 75.
  int16_t (*BEGIN_TRANSACTION)(DatabaseObject* db);

  // The driver's own commands: slots 76 and 77. GET_COMMAND_TEXT gives the text that the driver
  // keeps of its last command or statement, or the null value.
  int16_t (*EXECUTE_COMMAND)(DatabaseObject* db, HostRef command);
  int16_t (*GET_COMMAND_TEXT)(DatabaseObject* db, HostRef* text);
};

// What INIT_DRIVER of PDXDRV and DBCORE points to: all the slots in one table.
typedef struct DriverVector {
  DriverOpTable driver;
  DatabaseOpTable database;
} DriverVector;

// What INIT_DRIVER of ODBCDRV and IFXDRV points to. They keep their `DatabaseOpTable` apart.
typedef struct DriverDescriptor {
  DriverOpTable driver;
  VersionPair version;  // The driver's own.
} DriverDescriptor;

QX_END_RECORDS
