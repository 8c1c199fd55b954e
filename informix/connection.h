// An open database. The library has one current database for the whole module, so of several
// connections only those to that database can be used; when the last of those closes, the next
// connection that is used makes its own database current.
#pragma once

#include <array>
#include <list>
#include <memory_resource>
#include <string_view>

#include "informix/session.h"
#include "informix/statement.h"
#include "informix/system_tables.h"

namespace qx::informix {

struct IfxConnection {
  explicit IfxConnection(IfxSession& owner);

  // Fails unless the library's current database is this one.
  void RequireCurrent() const;

  // Converts a table's owner and name, or fails with RC_TABLE_NOT_FOUND.
  TableFilter NativeNameOf(const TableRef& table) const;

  // Replaces the one text that the connection hands out.
  BufferValue IfxSetReturnText(std::string_view text);
  // The same with a text of the native code page, converted into a block of twice its length and
  // one more, which is the size handed out.
  BufferValue IfxSetReturnNativeText(std::string_view native);

  IfxSession& session;
  const HostMemory memory;
  HostResource resource;
  Translator translator;
  std::array<char, kNameSize> name = {};
  char engine = 0;
  int open_catalogs = 0;
  int open_queries = 0;
  std::pmr::list<PreparedSql> statements{&resource};
  HostBlock return_text;
  IfxConnection* next_open = nullptr;  // The module's list of open connections.
};

// Ends the library's connection to the server, unless the module has a database open.
void IfxEsqlExit();

// The connection last found for a database object, which the calls that follow most often name
// again. Closing the database forgets it.
struct FoundConnection {
  const HostServices* host = nullptr;
  HostRef block = 0;
  IfxConnection* connection = nullptr;
};
inline FoundConnection last_connection_found;

// Locks the connection's block, and keeps what it found.
IfxConnection* FindConnection(const DatabaseObject& db);

// The connection of an open database, or null. Inline, as every call asks for it.
inline IfxConnection* ConnectionOf(const DatabaseObject& db) {
  const FoundConnection& found = last_connection_found;
  if (found.connection != nullptr && found.block == db.block && found.host == db.driver->host) {
    return found.connection;
  }
  return FindConnection(db);
}

int16_t IfxOpenDatabase(DatabaseObject& db, const char* name, const char* options);
int16_t IfxCloseDatabase(DatabaseObject& db);
int16_t IfxSelectCharset(IfxConnection& connection, int16_t index);
int16_t IfxCommit(IfxConnection& connection);
int16_t IfxRollback(IfxConnection& connection);

}  // namespace qx::informix
