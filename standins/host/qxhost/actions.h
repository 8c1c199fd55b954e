// What the database commands do. Arguments are UTF-8, results go to standard output, and all but
// the first need the session's database open.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "standins/host/expression.h"
#include "standins/host/qxhost/session.h"

namespace qx::qxhost {

struct Condition {
  std::string column;
  int16_t op;  // OP_*
  std::string value;
};

struct NewValue {
  std::string column;
  std::string value;
};

// The rows of a table that meet all the conditions.
struct Rows {
  std::string table;
  std::vector<Condition> where;
};

void PrintDatabases(Session& session);
void PrintTables(Session& session);
void PrintColumns(Session& session, std::string_view table);

void CreateTable(Session& session, std::string_view table, std::vector<host::NewColumn> columns);
void DropTable(Session& session, std::string_view table);

// No `columns` stands for all.
void SelectRows(Session& session, const Rows& rows, const std::vector<std::string>& columns);

// When one of these three fails, the rows that it had changed stay changed, and its message says
// how many they are.
void InsertRows(Session& session, std::string_view table);  // From CSV on standard input.
void UpdateRows(Session& session, const Rows& rows, const std::vector<NewValue>& values);
void DeleteRows(Session& session, const Rows& rows);

void RunSql(Session& session, std::string_view sql);
void RunCommand(Session& session, std::string_view command);

}  // namespace qx::qxhost
