// Value types, and the forms in which values travel between a host and a driver.
#pragma once

#include "quarrix/base.h"

// Value types, each with the member of `ValueData` that holds it. Days count from 1899-12-30.
QX_CONSTANTS(uint8_t,
             BOOLEAN = 0x01,         // boolean
             DOUBLE = 0x02,          // real
             FLOAT = 0x03,           // single
             LONG_INTEGER = 0x04,    // long_integer
             SHORT_INTEGER = 0x05,   // short_integer
             USHORT_INTEGER = 0x06,  // ushort_integer
             PACKED_DECIMAL = 0x07,  // packed
             VARYING_LMBCS = 0x11,   // buffer
             FIXED_LMBCS = 0x12,     // buffer
             VARYING_BYTES = 0x21,   // buffer
             FIXED_BYTES = 0x22,     // buffer
             BPDATETIME = 0x41,      // real: the day number plus the fraction of the day
             BPDATE = 0x42,          // real: the day number
             BPTIME = 0x43,          // real: the fraction of a day
             BPDAYS = 0x44,          // long_integer: the day number
             BPSECONDS = 0x45        // long_integer: the seconds of the day
);

// Types that a driver defines. It may use further codes from 0x80 up; MAP_TYPE names the standard
// type that stands for each.
QX_CONSTANTS(uint8_t, EXTENDED1 = 0x80, EXTENDED2 = 0x81, EXTENDED3 = 0x82, EXTENDED4 = 0x83,
             EXTENDED5 = 0x84, EXTENDED6 = 0x85, EXTENDED7 = 0x86, EXTENDED8 = 0x87,
             EXTENDED9 = 0x88);

// The families of value types.
QX_CONSTANTS(uint8_t, FAMILY_NUMBER = 0x00, FAMILY_TEXT = 0x10, FAMILY_BYTES = 0x20,
             FAMILY_DATE = 0x40, FAMILY_EXTENDED = 0x80);

// The family of a value type: its high nibble.
QX_INLINE uint8_t ValueFamily(uint8_t type) { return type & 0xF0; }

QX_BEGIN_RECORDS

// A text or a byte string. A text is LMBCS and is followed by a NUL that `length` does not count.
typedef struct BufferValue {
  uint16_t length;
  uint16_t size;  // Of the block.
  HostRef ref;
} BufferValue;

// A packed decimal. Unlike in `BufferValue`, the size comes first. The block holds a 16-bit scale
// and then `length` bytes of two digits each, whose last nibble is the sign.
typedef struct PackedValue {
  uint16_t size;  // Of the block.
  uint16_t length;
  HostRef ref;
} PackedValue;

// An operator with its operands, which are indexes into the same array of nodes, or NO_OPERAND.
typedef struct OperatorValue {
  int16_t code;  // OP_*
  int16_t operands[3];
} OperatorValue;

struct QueryDescription;

// The contents of a `ValueRecord`, a `ConditionNode` or a `ColumnDescriptor`. Always copy it whole.
typedef union ValueData {
  BufferValue buffer;
  PackedValue packed;
  int16_t boolean;  // 0 is false, all else true.
  double real;
  float single;
  int32_t long_integer;
  int16_t short_integer;
  uint16_t ushort_integer;

  // Only in a `ConditionNode`.
  OperatorValue op;                      // NODE_OPERATOR
  int16_t item;                          // NODE_COLUMN: an index into the select items
  int16_t parameter;                     // NODE_PARAMETER: its number
  const struct QueryDescription* query;  // NODE_SUBQUERY
} ValueData;

// A single value: a catalog attribute or a statement's parameter.
typedef struct ValueRecord {
  ValueData value;
  uint8_t type;
  uint8_t is_null;  // Nonzero: there is no value, whatever `value` holds.
} ValueRecord;

QX_END_RECORDS
