// Writes a request's records out as text, so that a test can see what a driver was given.
#pragma once

#include <string>

#include "quarrix/driver.h"
#include "support/kit/host_memory.h"

namespace qx::echo {

// A column is its name (or #number, or *), "@" and its table's index; an operator is its code and
// its operands, as in 4(NAME@0 'Mars'). What is absent is empty.
class Echo {
 public:
  Echo(HostMemory memory, HostRef items) : memory_(memory), items_(items) {}

  std::string Table(const TableRef& table) const;
  std::string Query(const QueryDescription& query) const;
  std::string List(HostRef list) const;
  std::string Tree(HostRef nodes, int16_t root = 0) const;

 private:
  std::string Item(int16_t index) const;
  std::string Constant(const ConditionNode& node) const;

  HostMemory memory_;
  HostRef items_;
};

}  // namespace qx::echo
