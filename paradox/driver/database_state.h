// What is kept of a database, which is a directory of tables, while it is open.
#pragma once

#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "paradox/driver/box_set.h"
#include "paradox/driver/converter.h"
#include "paradox/driver/names.h"
#include "paradox/driver/open_table.h"
#include "paradox/driver/query.h"
#include "paradox/driver/table_lock.h"
#include "paradox/engine/dos_services.h"

namespace qx::paradox {

struct CatalogBlock {
  CatalogBlock(const HostServices& host, std::pmr::memory_resource* memory)
      : table_name(memory), table(host) {}

  bool is_first_call = true;
  PxFindRecord search;
  std::pmr::string table_name;  // Empty until a table is current.
  HeldTable table;              // Open from the first question about its columns.
  int column = -1;
};

struct PdxDatabaseState {
  explicit PdxDatabaseState(PdxDriverState& owner);

  // Where the table of a valid name is. If the engine runs, it now does so for this database too:
  // it must not stop under a table that is shared or locked.
  TableSite SiteOf(std::string_view name);

  // The same for a name of the host's, of at most `limit` bytes, which must pass the name rule. A
  // name that does not is told as it is, or with the directory before it.
  enum class BadName : uint8_t { kShowsName, kShowsPath };
  std::optional<TableSite> FindSite(PdxStatusFrame& frame, HostRef name,
                                    size_t limit = kLongestFileName,
                                    BadName bad_name = BadName::kShowsName);

  // Replaces the one text that the database has handed to the host.
  BufferValue PdxSetResultText(PdxStatusFrame& frame, std::string_view lmbcs);

  // Each closes its table, takes back its lock and frees the object, whatever fails on the way.
  void CloseQuery(PdxStatusFrame& frame, HostRef query);
  void CloseCatalog(PdxStatusFrame& frame, HostRef catalog);

  PdxDriverState& driver;
  std::pmr::string directory;  // Absolute, and ends in a backslash.
  std::pmr::string password;   // Empty if the instance's is to be used.
  Converter converter;         // For values and column names.
  bool uses_engine = false;

  // Makes the next query or fetch open its table for changes.
  bool table_lock_changed = false;
  std::pmr::vector<TableLock> locked_tables;

  // The table of the last INSERT_ROW, set aside so that the next one into it need not open it.
  PdxOpenTable inserted_table;

  BoxSet<PdxQueryRecord> queries;
  BoxSet<CatalogBlock> catalogs;

  HostBlock result_text;
  HostBlock last_command;
};

// Closes a database with all that is open in it, and stops the engine if no other one needs it.
void CloseDatabaseState(PdxStatusFrame& frame, PdxDriverState& driver, HostRef database);

}  // namespace qx::paradox
