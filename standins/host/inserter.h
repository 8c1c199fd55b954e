// Inserting many rows through the C++ face. driver.h tells what holds for all of it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "standins/host/database.h"
#include "standins/host/request.h"

namespace qx::host {

// Lays the table and its columns out once. A row allocates only for a text longer than any before
// it in its column.
class Inserter {
 public:
  Inserter(Database& db, const Table& table, const std::vector<std::string>& columns);

  // Throws std::length_error unless there is one value for each column.
  int16_t Insert(const Row& row);

 private:
  Database& db_;
  Request request_;
  const TableRef* table_;
  ChangeArguments change_;
  std::span<ConditionNode> nodes_;
  std::vector<HostBlock> buffers_;
};

}  // namespace qx::host
