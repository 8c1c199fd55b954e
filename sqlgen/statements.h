// The statement builders. Each writes one NUL-terminated statement from the host's records into
// `buffer`, in the source's code page. After any code but GEN_OK the text must not be run.
//
// An absent list or condition is the host's null value. Indexes into the host's arrays are trusted
// as far as they are not negative, since the arrays carry no length.
#pragma once

#include <cstdint>
#include <span>

#include "quarrix/records.h"
#include "sqlgen/code.h"
#include "sqlgen/dialect.h"

namespace qx::sqlgen {

struct SelectRequest {
  const QueryDescription& query;
  HostRef order_by;    // `ItemList`, or absent.
  HostRef directions;  // A word for each entry of `order_by`; 0 is descending.
  HostRef for_update;  // `ItemList`, or absent.
};

// The columns that an INSERT or UPDATE sets.
struct Assignments {
  HostRef columns;  // `ItemList`.
  HostRef values;   // Array of `ConditionNode`; node i is the root of the value of column i.
};

// The rows that an UPDATE or DELETE changes. A cursor holds over a condition; neither means all.
struct RowChoice {
  HostRef condition;             // Array of `ConditionNode`, or absent.
  const char* cursor = nullptr;  // The cursor's name, as the source gave it.
};

GenCode GenSelect(const Dialect& dialect, const SelectRequest& request, std::span<char> buffer);

GenCode GenInsert(const Dialect& dialect, const TableRef& table, HostRef items,
                  const Assignments& assignments, std::span<char> buffer);

// INSERT of the rows of `source` into the columns that the `ItemList` `columns` names.
GenCode GenInsertQuery(const Dialect& dialect, const TableRef& table, HostRef items,
                       HostRef columns, const QueryDescription& source, std::span<char> buffer);

GenCode GenUpdate(const Dialect& dialect, const TableRef& table, HostRef items,
                  const Assignments& assignments, const RowChoice& rows, std::span<char> buffer);

GenCode GenDelete(const Dialect& dialect, const TableRef& table, HostRef items,
                  const RowChoice& rows, std::span<char> buffer);

// An array of `ColumnDefinition`. A dialect may write a default into an entry.
struct ColumnList {
  int16_t count;
  HostRef definitions;
};

// `options` is a text, or absent.
GenCode GenCreateTable(const Dialect& dialect, const TableRef& table, const ColumnList& columns,
                       HostRef options, std::span<char> buffer);

enum class ObjectKind : int16_t { kTable = 1, kView, kIndex, kSynonym, kPublicSynonym };

// Reads the name of `object`, and for all but a synonym its qualifier.
GenCode GenDrop(const Dialect& dialect, ObjectKind kind, const TableRef& object,
                std::span<char> buffer);

// The remaining statements are written for Informix only.

// `action` is that of ALTER_TABLE. What it does not need may be null.
GenCode GenAlterTable(const Dialect& dialect, const TableRef& table, const SelectItem* column,
                      int16_t action, ColumnDefinition* definition, std::span<char> buffer);

struct IndexRequest {
  HostRef name;
  bool unique;
  HostRef items;       // Array of `SelectItem`.
  HostRef columns;     // `ItemList`.
  HostRef directions;  // A word for each column; 0 is descending.
};

GenCode GenCreateIndex(const Dialect& dialect, const TableRef& table, const IndexRequest& index,
                       std::span<char> buffer);

GenCode GenCreateSynonym(const Dialect& dialect, HostRef name, const TableRef& table,
                         std::span<char> buffer);

GenCode GenCreateView(const Dialect& dialect, const TableRef& view, const ColumnList& columns,
                      const QueryDescription& query, bool check_option, std::span<char> buffer);

}  // namespace qx::sqlgen
