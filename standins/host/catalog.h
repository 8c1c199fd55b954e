// The catalog in the C++ face. driver.h tells what holds for all of it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "standins/host/database.h"
#include "standins/host/request.h"

namespace qx::host {

struct TableInfo {
  std::string name;
  std::string owner;
  uint16_t kind = 0;  // OBJECT_*
};

struct ColumnInfo {
  std::string name;
  uint8_t type = 0;  // The driver's own; Database::MapType gives the standard one.
  uint16_t width = 0;
  int16_t scale = 0;
  bool nullable = false;
};

// Whole scans, which are closed again when they return. A table that the driver does not find gives
// its code for that, or RC_END_OF_DATA if it just finds nothing.
int16_t ListTables(Database& db, std::vector<TableInfo>& tables);
int16_t ListColumns(Database& db, const Table& table, std::vector<ColumnInfo>& columns);

// One scan, step by step.
class Catalog {
 public:
  explicit Catalog(Database& db) : db_(db), request_(db.memory()), scan_(request_.null()) {}
  Catalog(const Catalog&) = delete;
  Catalog& operator=(const Catalog&) = delete;
  ~Catalog() { Close(); }

  // Closes the scan before it, if there is one.
  int16_t Open();
  int16_t Close();

  int16_t NextTable() { return db_.Call(&DatabaseOpTable::CATALOG_NEXT_TABLE, scan_, nullptr); }
  int16_t FindTable(const Table& table);
  int16_t NextColumn();
  int16_t FindColumn(std::string_view name);

  // An attribute (ATTRIBUTE_*) of the current table or column.
  int16_t Get(int16_t attribute, Value& value);

  HostRef ref() const { return scan_; }

 private:
  Database& db_;
  Request request_;
  HostRef scan_;
};

}  // namespace qx::host
