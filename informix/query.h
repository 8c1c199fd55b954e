// Queries, generated or native, and their cursors.
#pragma once

#include <memory_resource>
#include <optional>
#include <string>
#include <vector>

#include "informix/connection.h"

namespace qx::informix {

struct IfxQuery {
  // A column of one of the query's tables, or of a native statement's result.
  struct KnownColumn {
    HostBlock name;  // LMBCS.
    uint8_t type;
    int16_t width;
    int16_t table;  // Its place in the host's table list, or NO_TABLE.
  };

  IfxQuery(IfxConnection& connection, std::string_view statement_text)
      : text(statement_text, &connection.resource),
        known(&connection.resource),
        select_map(&connection.resource),
        items(connection.session.host) {}

  std::pmr::string text;
  std::pmr::vector<KnownColumn> known;
  std::pmr::vector<int16_t> select_map;  // For each result column, an index into `known`.
  HostArray<SelectItem> items;           // The names of `known`, for the host.
  std::optional<Claim> cursor;           // While the cursor is declared or open.
  std::optional<Statement> open;         // While it is open.
};

// The query last found, which every fetch of a row asks for again. CLOSE_QUERY, the only slot that
// frees a query, forgets it.
struct FoundQuery {
  const HostServices* host = nullptr;
  HostRef ref = 0;
  IfxQuery* query = nullptr;
};
inline FoundQuery last_query_found;

// Locks the query's block, and keeps what it found. Fails with RC_CURSOR_STATE for the null value.
IfxQuery& FindQuery(const IfxConnection& connection, HostRef query);

// The same, inline for the query last found, as every fetch asks for it.
inline IfxQuery& QueryOf(const IfxConnection& connection, HostRef query) {
  const FoundQuery& found = last_query_found;
  if (found.query != nullptr && found.ref == query && found.host == &connection.session.host) {
    return *found.query;
  }
  return FindQuery(connection, query);
}

int16_t IfxOpenQuery(IfxConnection& connection, const QueryDescription& description,
                     HostRef order_by, HostRef directions, HostRef for_update, HostRef& query);
int16_t IfxOpenCursor(IfxConnection& connection, HostRef query);
int16_t IfxCloseCursor(IfxConnection& connection, HostRef query);
int16_t IfxCloseQuery(IfxConnection& connection, HostRef query);

int16_t IfxPrepareSql(IfxConnection& connection, HostRef sql, HostRef& statement,
                      const char* request, void* column_count);
int16_t IfxDeclareCursor(IfxConnection& connection, HostRef statement, HostRef& query);
int16_t IfxExecuteStatement(IfxConnection& connection, HostRef statement);
int16_t IfxFreeStatement(IfxConnection& connection, HostRef statement);

}  // namespace qx::informix
