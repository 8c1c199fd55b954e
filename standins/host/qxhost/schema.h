// Columns: as the command line writes them, and as the catalog knows them.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "standins/host/catalog.h"
#include "standins/host/qxhost/session.h"

namespace qx::qxhost {

// The command line itself is at fault.
struct UsageError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

// Reads NAME:TYPE[:WIDTH][:key], or throws UsageError. The name stays UTF-8.
host::NewColumn ParseColumn(std::string_view definition, bool keys_allowed);

struct Column {
  std::string name;  // LMBCS.
  uint8_t type;      // A standard value type.
  uint16_t width;
  bool is_key;
};

// The form that ParseColumn reads, with further names for the types that `create` lacks.
std::string FormatColumn(const Column& column);

class Schema {
 public:
  // Reads the catalog, and closes the scan again so that the table is free for other uses.
  Schema(Session& session, std::string_view table);

  const host::Table& table() const { return table_; }
  const std::vector<Column>& columns() const { return columns_; }

  // The column of this name, or else of this name in another case.
  const Column& Find(std::string_view name) const;

  // A value for `column`; a refusal names the column.
  host::Value Parse(const Column& column, std::string_view text) const;

 private:
  Session& session_;
  host::Table table_;
  std::vector<Column> columns_;
};

}  // namespace qx::qxhost
