// Reading systables and syscolumns. All texts are in the database's code page.
#pragma once

#include <array>
#include <cstdint>
#include <memory_resource>
#include <string>
#include <vector>

namespace qx::informix {

// With their NULs.
inline constexpr size_t kNameSize = 19;
inline constexpr size_t kOwnerSize = 9;

// An empty text filters nothing.
struct TableFilter {
  std::string owner;
  std::string name;
};

struct TableRow {
  std::array<char, kNameSize> name;
  std::array<char, kOwnerSize> owner;
  int16_t column_count;
  std::array<char, 2> kind;
  int32_t id;
};

struct ColumnRow {
  std::array<char, kNameSize> name;
  uint8_t type;  // A value type.
  bool not_null;
  int16_t width;
  int16_t scale;
  uint8_t fields;  // Of a DATETIME or INTERVAL: the first * 16 + the last.
};

void IfxEsqlReadTables(const TableFilter& filter, std::pmr::vector<TableRow>& tables);

// Appends the table's columns. A type that the driver does not know is a failure.
void IfxEsqlReadColumns(const TableRow& table, std::pmr::vector<ColumnRow>& columns);

// 'S' for SE and 'O' for OnLine.
char IfxQueryEngineType();

}  // namespace qx::informix
