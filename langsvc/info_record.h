// From a handle to its record, and from a record to its tables.

#pragma once

#include <array>
#include <cstddef>

#include "quarrix/langsvc.h"

namespace qx::langsvc {

// Null for a bad handle, and for a predefined one outside CLSINIT and CLSEXIT.
InfoRecord* Resolve(InfoHandle handle);

constexpr bool IsTableClass(TableClass table_class) {
  return table_class >= 1 && table_class <= TABLE_CLASS_COUNT;
}

// Where InfoRecord::tables keeps a class.
constexpr size_t SlotOf(TableClass table_class) {
  constexpr std::array<uint8_t, TABLE_CLASS_COUNT> kSlots = {2,  0,  1,  3,  5,  6,  7, 8,  9,
                                                             10, 11, 12, 13, 14, 15, 4, 16, 17};
  return kSlots[table_class - 1];
}

// Null when the record has no table of that class.
inline const T3Table* TableOf(const InfoRecord& record, TableClass table_class) {
  return record.tables[SlotOf(table_class)];
}

}  // namespace qx::langsvc
