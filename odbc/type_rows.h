// The types that a data source offers.
#pragma once

#include <cstdint>
#include <memory_resource>
#include <string>
#include <vector>

#include "odbc/link.h"

namespace qx::odbc {

struct TypeRow {
  int32_t sql_type;
  uint8_t host_type;
  std::pmr::string name;        // For CREATE TABLE.
  std::pmr::string local_name;  // For people.
};

class TypeRows {
 public:
  explicit TypeRows(std::pmr::memory_resource* memory) : rows_(memory) {}

  // Asks the source. Throws Failure.
  void Read(const Link& link);

  // The value type of each row, in the source's order.
  std::string Codes() const;

  // The first row that stands for a value type, or null.
  const TypeRow* Find(uint8_t host_type) const;

  // The row whose type a column of that value type is defined with, or null. It is the first, but
  // for a text, whose first type may take no width.
  const TypeRow* FindForDefinition(uint8_t host_type) const;

 private:
  std::pmr::vector<TypeRow> rows_;
};

}  // namespace qx::odbc
