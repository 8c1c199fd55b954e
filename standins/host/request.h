// Lays the arguments of slots out in host memory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "quarrix/conditions.h"
#include "quarrix/records.h"
#include "standins/host/expression.h"
#include "standins/host/value.h"
#include "support/kit/host_memory.h"

namespace qx::host {

// A count as the interface's word. Throws std::length_error above 32,767.
int16_t CountWord(size_t count);

inline ConditionNode ConstantNode(const ValueRecord& constant) {
  return {constant.value, constant.type, constant.is_null, NODE_CONSTANT};
}

// What OPEN_QUERY takes. The description alone serves CREATE_VIEW and INSERT_QUERY.
struct QueryArguments {
  const QueryDescription* description;
  HostRef order_by;
  HostRef directions;
  HostRef for_update;
};

// What the slots that change rows take.
struct ChangeArguments {
  HostRef items;
  HostRef columns;
  HostRef values;
  HostRef condition;
};

// Owns all that it lays out, until it is cleared or destroyed. Whatever is empty becomes the null
// value, except in Text.
class Request {
 public:
  explicit Request(HostMemory memory) : memory_(memory) {}

  HostRef null() const { return memory_.null(); }

  HostRef Text(std::string_view text);
  HostRef OptionalText(std::string_view text) { return text.empty() ? null() : Text(text); }

  template <typename T>
  HostRef Array(const std::vector<T>& elements) {
    if (elements.empty()) return null();
    HostBlock block = HostBlock::Allocate(memory_.host(), elements.size() * sizeof(T));
    std::ranges::copy(elements, block.data<T>());
    return Keep(std::move(block));
  }

  // An `ItemList` of these indexes.
  HostRef List(std::vector<int16_t> indexes);

  const TableRef* Ref(const Table& table);
  ColumnDefinition Definition(const NewColumn& column);
  HostRef Definitions(const std::vector<NewColumn>& columns);
  ValueRecord Constant(const Value& value);
  std::vector<ValueRecord> Constants(const Row& values);

  // The result columns are the first select items, in their order; columns that only the other
  // clauses name follow them.
  QueryArguments Query(const Select& select);

  // With `target`, a nested query can name the changed table as table 0.
  ChangeArguments Change(const std::vector<Assignment>& assignments,
                         const std::optional<Expr>& where = std::nullopt,
                         const TableRef* target = nullptr);

  void Clear();

 private:
  class Scope;

  HostRef Keep(HostBlock block);

  HostMemory memory_;
  std::vector<HostBlock> blocks_;
  // These are passed by pointer, so they must not move.
  std::list<TableRef> tables_;
  std::list<QueryDescription> descriptions_;
};

}  // namespace qx::host
