// Tables, select items and SELECT bodies: the frame around the expressions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_set>

#include "quarrix/conditions.h"
#include "quarrix/records.h"
#include "sqlgen/writer.h"

namespace qx::sqlgen {

// Calls `write` with each index below `count` and puts a comma between the results.
template <typename Write>
void WriteSeparated(SqlWriter& out, ptrdiff_t count, Write write) {
  for (ptrdiff_t i = 0; i < count; ++i) {
    if (i > 0) out.Put(Token::kListSeparator);
    write(i);
  }
}

// The name with its qualifier, and a blank and the alias when there is one.
void WriteTableName(SqlWriter& out, const TableRef& table);
void WriteTableAlias(SqlWriter& out, const TableRef& table);

using NodeSet = std::unordered_set<const ConditionNode*>;

enum class Side : uint8_t { kNone, kLeft, kRight };

// What all the trees of one statement share, nested ones included.
struct Walk {
  NodeSet open_nodes;             // Begun but not finished; meeting one again is a cycle.
  bool distinct_pending = false;  // The next aggregate takes DISTINCT.
  Side wildcard_side = Side::kNone;
};

// Writes within one query, whose select items and tables give meaning to the indexes.
class QueryWriter {
 public:
  // For a statement on one table, whose items are never qualified.
  QueryWriter(SqlWriter& out, HostRef items);
  // For a statement's own query.
  QueryWriter(SqlWriter& out, const QueryDescription& query);

  SqlWriter& out() { return out_; }
  Walk& walk() { return *walk_; }

  // SELECT to HAVING.
  void WriteBody();
  // The same for a query that is nested in this one.
  void WriteNested(const QueryDescription& query);

  const SelectItem& ItemAt(int16_t index) const;
  void WriteItem(const SelectItem& item);
  void WriteItems(HostRef list);
  // `directions` has a word for each entry of `list`; 0 is descending.
  void WriteOrderedItems(HostRef list, HostRef directions);

  // Writes the tree at `root` of the array `nodes`.
  void WriteTree(HostRef nodes, ptrdiff_t root = 0);

 private:
  const TableRef& TableAt(int index) const;
  void WriteQualifier(const SelectItem& item);
  void WriteTables();

  SqlWriter& out_;
  QueryDescription query_;
  std::shared_ptr<Walk> walk_ = std::make_shared<Walk>();
  bool is_nested_ = false;
  bool qualifies_ = false;
  bool met_outer_table_ = false;
};

}  // namespace qx::sqlgen
