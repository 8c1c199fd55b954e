// The records that a host and a driver exchange through the slots. Texts are NUL-terminated LMBCS.
// An absent pointer is null; an absent `HostRef` is the host's null value.
#pragma once

#include "quarrix/base.h"
#include "quarrix/values.h"

// Values of `SelectItem.kind`.
QX_CONSTANTS(int16_t,
             ITEM_COLUMN_NAME = 1,    // `ref` names the column's name.
             ITEM_COLUMN_NUMBER = 2,  // `number` is the column's position, from 1.
             ITEM_ALL_COLUMNS = 3,    // Every column of the table.
             ITEM_EXPRESSION = 4,     // `ref` names an array of `ConditionNode`.
             ITEM_NONE = 5            // An unused entry.
);

// The `SelectItem.table` of an item that names no table.
QX_CONSTANTS(int16_t, NO_TABLE = -1);

// Values of `ColumnDescriptor.status`. DBCORE may also give a positive one: a return code, whose
// text GET_LAST_ERROR reports when `ErrorRecord.columns` asks for it.
QX_CONSTANTS(int16_t,
             COLUMN_PRESENT = 0,    // The column has a value.
             COLUMN_BAD_TEXT = -1,  // Its text could not be converted.
             COLUMN_NULL = -2,      // It has no value.
             COLUMN_BAD_VALUE = -3  // Its value could not be converted, or is too long.
);

// Bits of `ListRecord.flags`: what opening the listed database takes.
QX_CONSTANTS(uint16_t, LIST_NEEDS_USER = 0x8000, LIST_NEEDS_PASSWORD = 0x4000);

QX_BEGIN_RECORDS

// Versions compare as major * 100 + minor.
typedef struct VersionPair {
  int16_t major;
  int16_t minor;
} VersionPair;

typedef struct TableRef {
  HostRef qualifier;  // Text, or absent.
  HostRef name;       // Text.
  HostRef alias;      // Text, or absent.
  int16_t reserved;
} TableRef;

// A column or an expression that a request refers to by its index in an array of these.
typedef struct SelectItem {
  int16_t table;  // An index into the table list, or NO_TABLE.
  int16_t kind;   // ITEM_*
  union {
    HostRef ref;
    int16_t number;
  };
} SelectItem;

// The head of a list of select items. Its block goes on with `count` words, each an index (from 0)
// into the array of `SelectItem`.
typedef struct ItemList {
  int16_t count;
} ItemList;

// A SELECT without its ORDER BY and FOR UPDATE, which are arguments of OPEN_QUERY.
typedef struct QueryDescription {
  HostRef tables;       // Array of `TableRef`.
  HostRef items;        // Array of `SelectItem`.
  HostRef where;        // Array of `ConditionNode`, or absent.
  HostRef having;       // Array of `ConditionNode`, or absent.
  HostRef select_list;  // `ItemList` of the result columns.
  HostRef group_by;     // `ItemList`, or absent.
  int16_t table_count;  // This query's own tables are `table_count` entries from `first_table`.
  int16_t first_table;
  int16_t item_count;
  int16_t distinct;  // Nonzero: equal rows are delivered once.
} QueryDescription;

// One result column, with its value in the row last fetched.
typedef struct ColumnDescriptor {
  ValueData value;  // In the form of `delivered_type`. Buffers belong to the driver.
  int16_t status;   // COLUMN_*
  int16_t index;    // From 0.
  int16_t width;
  uint8_t native_type;
  uint8_t delivered_type;
} ColumnDescriptor;

// The result columns of a query. The host owns the record; DESCRIBE_COLUMNS fills it with blocks of
// the driver's, which RELEASE_COLUMNS frees.
typedef struct ColumnSet {
  HostRef descriptors;  // Array of `count` `ColumnDescriptor`.
  HostRef items;        // Array of `SelectItem` that tell which columns these are.
  HostRef tables;       // The table list that the items refer to.
  int16_t count;
} ColumnSet;

// A column to be created or altered.
typedef struct ColumnDefinition {
  HostRef name;     // Text.
  HostRef options;  // Text, or absent.
  uint8_t reserved[8];
  int16_t width;
  int16_t scale;
  uint8_t type;      // For PDXDRV, bit 0x80 marks a key column.
  uint8_t not_null;  // 0xFF when the column must have a value, else 0.
} ColumnDefinition;

// What GET_DRIVER_INFO tells. The blocks belong to the driver instance.
typedef struct DriverInfo {
  HostRef vendor;    // Text.
  HostRef name;      // Text.
  HostRef version;   // The driver's own `VersionPair`.
  HostRef reserved;  // Always absent.
  HostRef charsets;  // Array of `charset_count` `HostRef`, each the name of a character set.
  int16_t charset_count;
  uint16_t lmbcs_group;  // The group that the driver's texts are written for.
} DriverInfo;

// What GET_LAST_ERROR tells. The host zeroes the record before the call.
typedef struct ErrorRecord {
  double time;             // Of the failure, in the driver's own form; 0 when unknown.
  int32_t driver_code;     // The code of the driver or of its database.
  int16_t message_number;  // Or another detail of the driver's.
  int16_t message_high;    // 0, or DBCORE's detail carried on to 32 bits.
  int32_t row_count;       // The rows that were read or changed.
  int32_t position;        // Where in a text the failure lies; 0 or -1 when unknown.
  HostRef message;         // Text, or absent. The driver's; valid until the next call.

  // Input, read by DBCORE only: asks for the failure of one fetched column instead.
  const ColumnSet* columns;
  int16_t column_index;

  int16_t return_code;
} ErrorRecord;

// The head of a driver-level list. The host provides a zeroed block, aligned for any type, of the
// size that the driver asks for; the driver keeps its list state after the head. The texts are the
// driver's and are valid until the next call on the list.
typedef struct ListRecord {
  uint16_t state;      // The driver's.
  uint16_t flags;      // LIST_*
  const char* origin;  // Where the item is found. Null but in DBCORE.
  const char* name;
  const char* description;  // May be null.
} ListRecord;

QX_END_RECORDS
