// The values in the host's column descriptors, and the host memory that they own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "core/connection.h"

namespace qx::core {

inline std::span<ColumnDescriptor> DescriptorsOf(const HostRefs& refs, const ColumnSet& columns) {
  auto* first = refs.At<ColumnDescriptor>(columns.descriptors);
  if (first == nullptr || columns.count <= 0) return {};
  return {first, static_cast<size_t>(columns.count)};
}

// A cursor's record of a row that it has no columns for yet.
inline CtlRowRecord NoRow(const HostRefs& refs) {
  const HostRef none = refs.null();
  return {.columns = {none, none, none, 0}};
}

// A template marks the types that cannot be compared, such as long texts, by these two bits.
inline bool IsComparable(const ColumnDescriptor& column) {
  constexpr uint8_t kLongType = 0xC0;
  return (column.native_type & kLongType) != kLongType;
}

inline bool HasFailed(const ColumnDescriptor& column) {
  return column.status > 0 || column.status == COLUMN_BAD_VALUE;
}

// Frees the buffer or the error text that a descriptor holds, and clears its value.
void CoreFreeValue(const CoreConnection& db, ColumnDescriptor& column);

// What FetchColumn does but for the numbers, which it copies itself.

// Frees the value of a column that failed and records the failure in it.
void CoreFailColumn(CoreConnection& db, int16_t status, int16_t number, ColumnDescriptor& column);
// Frees the value before one of another type, or an error text.
void CoreRetypeColumn(const CoreConnection& db, ColumnDescriptor& column, uint8_t type);
// Copies a value that needs a buffer or a conversion, and answers the column's status.
int16_t CoreCopyValue(CoreConnection& db, const CtlRequest& cursor, ValueData& value, uint8_t type);

// The size of a number that the controller delivers in the host's own form; 0 for another type.
inline size_t NumberSizeOf(uint8_t type) {
  switch (type) {
    case BOOLEAN:
    case SHORT_INTEGER:
    case USHORT_INTEGER:
      return sizeof(int16_t);
    case FLOAT:
    case LONG_INTEGER:
      return sizeof(int32_t);
    case DOUBLE:
      return sizeof(double);
    default:
      return 0;
  }
}

// Copies column `number`, from 1, of the cursor's row, or its failure. A buffer is kept for as long
// as it is large enough. Inline, with the rarer steps out of line, for it runs once for every
// column of every row.
inline void FetchColumn(CoreConnection& db, CtlRequest& cursor, int16_t number,
                        ColumnDescriptor& column) {
  const CtlCursorFields& fields = cursor.cursor;
  cursor.cursor.column = number;
  if (const int16_t status = Call(cursor, CTL_GET_DATA); status != CTL_STATUS_OK) {
    return CoreFailColumn(db, status, number, column);
  }
  const uint8_t type = db.dialect->TypeOf(fields.output_type);
  if (column.status > 0 || type != column.delivered_type) CoreRetypeColumn(db, column, type);
  if (fields.null_flag < 0) {
    const CoreSettings& settings = db.settings;
    const bool is_marked = settings.mark_failed_columns || settings.mark_null_columns;
    column.status = is_marked ? COLUMN_NULL : fields.null_flag;
    return;
  }
  // A number is a single move, of one of three sizes.
  switch (NumberSizeOf(type)) {
    case sizeof(int16_t):
      std::memcpy(&column.value, fields.data, sizeof(int16_t));
      break;
    case sizeof(int32_t):
      std::memcpy(&column.value, fields.data, sizeof(int32_t));
      break;
    case sizeof(double):
      std::memcpy(&column.value, fields.data, sizeof(double));
      break;
    default:
      column.status = CoreCopyValue(db, cursor, column.value, type);
      return;
  }
  column.status = COLUMN_PRESENT;
}

}  // namespace qx::core
