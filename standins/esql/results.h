// The columns of a query: their types, and their values in the forms that a caller asks for.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "standins/esql/column_type.h"
#include "standins/esql/esql.h"
#include "standins/sqlite/sqlite.h"

namespace qx::esql {

struct ResultColumn {
  std::string name;
  ColumnType type;
};

// An expression is an INTEGER if it is a count or a whole constant. Any other is a VARCHAR (on SE a
// CHAR) or a FLOAT, by its first value.
std::vector<ResultColumn> DescribeQuery(const sqlite::Database& db, const std::string& sql);

// Stores the current row. Throws for a value that its form cannot hold.
void DeliverRow(const sqlite::Statement& row, std::span<const ResultColumn> columns,
                const EsqlDescriptor& into);

}  // namespace qx::esql
