// The result columns of a query: how each is described, in which type the host gets it, and what is
// bound to receive it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <vector>

#include "odbc/column_binding.h"
#include "odbc/connection.h"

namespace qx::odbc {

// A select item for each result column, with its name in ANSI.
class ColumnItems {
 public:
  ColumnItems(OdbConnection& connection, size_t count);

  void Add(std::string_view name);
  HostRef ref() const { return items_.ref(); }

 private:
  const HostServices& host_;
  HostArray<SelectItem> items_;
  std::pmr::vector<HostBlock> names_;
};

// What DESCRIBE_COLUMNS makes and RELEASE_COLUMNS takes back.
class ResultColumns {
 public:
  ResultColumns(OdbConnection& connection, HostRef statement, size_t count);
  ResultColumns(const ResultColumns&) = delete;
  ResultColumns& operator=(const ResultColumns&) = delete;

  // Unbinds the columns, if their statement is still there.
  ~ResultColumns();

  // Describes and binds them all. `preferred_types` may be null. Throws Failure.
  void Bind(const char* preferred_types, ColumnItems& items);

  // Before each fetch.
  void ExpectRow();

  // Converts the row last fetched into the descriptors.
  void Deliver() const;

  HostRef descriptors() const { return descriptors_.ref(); }
  size_t total_width() const;

 private:
  OdbConnection& connection_;
  HostRef statement_;
  HostArray<ColumnDescriptor> descriptors_;
  std::pmr::vector<OdbColumnBinding> bindings_;
};

// Columns stay bound as they are; only their conversion changes.
int16_t OdbSetColumnTypes(OdbConnection& connection, HostRef query, ColumnSet& result,
                          HostRef types);

}  // namespace qx::odbc
