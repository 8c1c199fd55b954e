#include "paradox/driver/database_state.h"

#include <algorithm>

#include "paradox/driver/block_kinds.h"
#include "paradox/driver/driver_state.h"
#include "paradox/driver/engine_calls.h"

namespace qx::paradox {

PdxDatabaseState::PdxDatabaseState(PdxDriverState& owner)
    : driver(owner),
      directory(&owner.memory),
      password(&owner.memory),
      converter(owner.converter()),
      locked_tables(&owner.memory),
      inserted_table(owner.host),
      queries(&owner.memory),
      catalogs(&owner.memory),
      result_text(owner.host),
      last_command(owner.host) {}

TableSite PdxDatabaseState::SiteOf(std::string_view name) {
  uses_engine = driver.engine.is_running;
  return {.path = std::string(directory).append(name),
          .extension = driver.table_extension(),
          .password = std::string(password.empty() ? driver.password : password),
          .is_shared = uses_engine};
}

std::optional<TableSite> PdxDatabaseState::FindSite(PdxStatusFrame& frame, HostRef name,
                                                    size_t limit, BadName bad_name) {
  const std::optional<std::string> native =
      ConvertName(frame, driver.converter(), frame.memory().Lock<const char>(name), limit);
  if (!native) return std::nullopt;
  const std::string path = std::string(directory).append(*native);
  const std::optional<std::string_view> valid = PdxValidTableName(
      frame, *native, driver.table_extension(),
      bad_name == BadName::kShowsPath ? std::optional<std::string_view>(path) : std::nullopt);
  if (!valid) return std::nullopt;
  return SiteOf(*valid);
}

BufferValue PdxDatabaseState::PdxSetResultText(PdxStatusFrame& frame, std::string_view lmbcs) {
  frame.Release(result_text);
  result_text = HostBlock::CopyText(frame.host(), lmbcs, kTextKind);
  return {.length = static_cast<uint16_t>(lmbcs.size()),
          .size = static_cast<uint16_t>(result_text.size()),
          .ref = result_text.ref()};
}

void PdxDatabaseState::CloseQuery(PdxStatusFrame& frame, HostRef query) {
  HostBox<PdxQueryRecord> closing = queries.Take(query);
  closing->ReleaseResult(frame);
  frame.Release(closing);
}

void PdxDatabaseState::CloseCatalog(PdxStatusFrame& frame, HostRef catalog) {
  HostBox<CatalogBlock> closing = catalogs.Take(catalog);
  closing->table.Close(frame);
  frame.Release(closing);
}

void CloseDatabaseState(PdxStatusFrame& frame, PdxDriverState& driver, HostRef database) {
  HostBox<PdxDatabaseState> db = driver.databases.Take(database);
  while (!db->queries.empty()) db->CloseQuery(frame, db->queries.begin()->ref());
  while (!db->catalogs.empty()) db->CloseCatalog(frame, db->catalogs.begin()->ref());
  for (TableLock& lock : db->locked_tables) lock.Release(frame);
  db->inserted_table.PdxCloseTableRecord(frame);
  frame.Release(db->result_text);
  frame.Release(db->last_command);
  frame.Release(db);

  const auto uses_engine = [](const auto& other) { return other->uses_engine; };
  if (driver.engine.is_running && std::ranges::none_of(driver.databases, uses_engine)) {
    driver.engine.is_running = false;
    PdxStopEngine(frame);
  }
}

}  // namespace qx::paradox
