#include "odbc/type_rows.h"

#include <algorithm>

#include "odbc/failure.h"
#include "odbc/statement.h"
#include "odbc/type_maps.h"

namespace qx::odbc {
namespace {

// The columns of SQLGetTypeInfo.
constexpr SQLUSMALLINT kTypeName = 1;
constexpr SQLUSMALLINT kDataType = 2;
constexpr SQLUSMALLINT kLocalTypeName = 13;

}  // namespace

void TypeRows::Read(const Link& link) {
  BoundText name;
  BoundText local_name;
  BoundNumber sql_type;
  Statement statement(link);
  Check(statement.Map(SQLGetTypeInfo(statement.handle(), SQL_ALL_TYPES)));
  Check(statement.Bind(kTypeName, name));
  statement.Bind(kLocalTypeName, local_name);  // Not every ODBC driver has it.
  Check(statement.Bind(kDataType, sql_type));

  while (statement.Fetch()) {
    const BoundText& shown = local_name.view().empty() ? name : local_name;
    rows_.push_back({sql_type.value(), HostTypeOf(sql_type.value()),
                     std::pmr::string(name.view(), rows_.get_allocator()),
                     std::pmr::string(shown.view(), rows_.get_allocator())});
  }
  Check(statement.Drop());
}

std::string TypeRows::Codes() const {
  std::string codes;
  for (const TypeRow& row : rows_) codes.push_back(static_cast<char>(row.host_type));
  return codes;
}

const TypeRow* TypeRows::Find(uint8_t host_type) const {
  const auto row = std::ranges::find(rows_, host_type, &TypeRow::host_type);
  return row != rows_.end() ? &*row : nullptr;
}

const TypeRow* TypeRows::FindForDefinition(uint8_t host_type) const {
  // PostgreSQL lists text first, which refuses the width that a definition gives.
  const auto row = std::ranges::find_if(rows_, [host_type](const TypeRow& candidate) {
    return candidate.host_type == host_type && candidate.sql_type == SQL_VARCHAR;
  });
  return row != rows_.end() ? &*row : Find(host_type);
}

}  // namespace qx::odbc
