// An open database, and the slots that tell what it offers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "odbc/index_hints.h"
#include "odbc/link.h"
#include "odbc/statement.h"
#include "odbc/type_rows.h"
#include "quarrix/driver.h"
#include "support/kit/host_memory.h"

namespace qx::odbc {

// The database systems whose ways the driver knows beyond what ODBC tells of them.
enum class SourceSystem : uint8_t { kUnknown, kSqlite, kPostgres };

struct OdbConnection {
  static constexpr size_t kLastStatementSize = 400;

  explicit OdbConnection(DriverObject& driver);

  HostMemory memory() const { return HostMemory(host); }
  bool is_dbase() const { return driver_kind == DriverKind::kDbase; }

  // Records a failure that the driver found itself, and ends the slot with it.
  [[noreturn]] void Refuse(int16_t code) const;

  // The statement that the host names by `ref`. Refuses one that is gone.
  Statement& StatementAt(HostRef ref);

  // Keeps a statement's text for the command "sql", unless it is too long.
  void NoteStatement(std::string_view sql);

  // Makes the LMBCS form of a text the result text.
  BufferValue SetResultText(std::string_view ansi);

  const HostServices& host;
  HostResource resource;
  Link link;
  StatementTable statements;

  DriverKind driver_kind = DriverKind::kOther;
  SourceSystem system = SourceSystem::kUnknown;
  bool tables_are_files = false;
  std::pmr::string database_name;  // ANSI. For the dBASE driver, the directory.
  TypeRows types;
  IndexHints hints;

  int open_catalogs = 0;
  int open_queries = 0;
  bool is_counted = false;  // Among the instance's open databases.
  // Set by whatever may have changed something since the last commit or rollback.
  bool has_pending_change = false;

  HostBlock result_text;     // The last text or list handed to the host.
  HostBlock generated_text;  // The last statement that the generator wrote and the source took.
  std::array<char, kLastStatementSize> last_statement = {};
};

// Null unless the database and its driver are open.
inline OdbConnection* ConnectionOf(const DatabaseObject& db) {
  if (InstanceOf(*db.driver) == nullptr) return nullptr;
  return HostMemory(*db.driver->host).Lock<OdbConnection>(db.block);
}

int16_t OdbGetCapabilities(OdbConnection& connection, CapabilityBitmap& capabilities);
int16_t OdbGetTypeList(OdbConnection& connection, HostRef& list);
int16_t OdbGetTypeName(OdbConnection& connection, int16_t type, HostRef& name);

}  // namespace qx::odbc
