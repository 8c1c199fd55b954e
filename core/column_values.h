// The values in the host's column descriptors, and the host memory that they own.
#pragma once

#include <cstdint>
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

// Copies column `number`, from 1, of the cursor's row, or its failure. A buffer is kept for as long
// as it is large enough.
void FetchColumn(CoreConnection& db, CtlRequest& cursor, int16_t number, ColumnDescriptor& column);

}  // namespace qx::core
