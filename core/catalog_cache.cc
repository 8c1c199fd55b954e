/*
 * Keeps recently used tables in a list, each with a map of the columns known to exist or not. A
 * find or an insert puts its table in front, so eviction takes from the back. InsertTable and
 * FindTable give the id under which columns are later stored and looked up; once the table is
 * gone, that id simply finds nothing. The column capacity is shared by all tables, and a capacity
 * of zero turns storing off.
 */
#include "core/catalog_cache.h"

#include <algorithm>
#include <new>
#include <utility>

#include "support/kit/common_slots.h"

namespace qx::core {
namespace {

constexpr size_t kMostTables = 8;

// A null on either side matches nothing, not even another null.
bool Is(const OwnedText& text, const char* wanted) {
  return text && wanted != nullptr && text.view() == wanted;
}

bool HasName(const CatalogCache::Table& table, const char* name) {
  return Is(table.requested_name, name) || Is(table.name, name);
}

bool Matches(const CatalogCache::Table& table, TableName wanted) {
  if (!HasName(table, wanted.name)) return false;
  // A request without an owner must not be answered by a table of some owner that was asked for by
  // that owner, since the bare name may lead to another table.
  if (wanted.owner == nullptr) return !table.requested_owner || !table.owner;
  return Is(table.requested_owner, wanted.owner) || Is(table.owner, wanted.owner);
}

}  // namespace

void CatalogCache::Reset(size_t column_capacity) {
  tables_.clear();
  column_capacity_ = column_capacity;
  // The last id is not reset, so an id from before cannot name a table inserted later.
  lookups_ = 0;
  hits_ = 0;
}

const CatalogCache::Table* CatalogCache::FindTable(TableName wanted) {
  ++lookups_;
  const auto table = Match(wanted);
  if (table == tables_.end()) return nullptr;
  ++hits_;
  // Splicing moves the node without copying it, so the iterator and the returned pointer stay
  // valid.
  tables_.splice(tables_.begin(), tables_, table);
  return &*table;
}

CatalogCache::TableId CatalogCache::InsertTable(TableName requested, TableName found,
                                                const char* remarks) {
  if (column_capacity_ == 0) return 0;
  try {
    // The entry is built before anything is removed, so that running out of memory here costs no
    // existing entry.
    Table entry = {++last_id_,
                   {host_, requested.name},
                   {host_, requested.owner},
                   {host_, found.name},
                   {host_, found.owner},
                   {host_, remarks},
                   decltype(Table::columns)(tables_.get_allocator())};
    if (const auto old = Match(requested); old != tables_.end()) {
      // One request can find the tables of several owners, which have nothing in common.
      if (old->name.view() == entry.name.view() && old->owner.view() == entry.owner.view()) {
        // The same table keeps its id and its columns, so sessions that hold the id can go on
        // using it.
        entry.id = old->id;
        entry.columns = std::move(old->columns);
      }
      tables_.erase(old);
    }
    // This comes after the old entry is erased, so that replacing a table does not evict another.
    if (tables_.size() == kMostTables) tables_.pop_back();
    return tables_.emplace_front(std::move(entry)).id;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

void CatalogCache::RemoveTable(TableName table) {
  tables_.remove_if([&](const Table& entry) {
    // The name alone decides if the caller gives no owner or the entry has none.
    const bool is_any_owner = TextOrEmpty(table.owner).empty() || !entry.owner;
    return is_any_owner ? HasName(entry, table.name) : Matches(entry, table);
  });
}

std::optional<bool> CatalogCache::FindColumn(TableId table, std::string_view column) {
  const auto entry = WithId(table);
  if (entry == tables_.end()) return std::nullopt;
  // Columns share the counters with tables. A lookup for a table that has left the cache is not
  // counted.
  ++lookups_;
  const auto known = entry->columns.find(column);
  if (known == entry->columns.end()) return std::nullopt;
  ++hits_;
  return known->second;
}

void CatalogCache::InsertColumn(TableId table, std::string_view column, bool exists) {
  auto entry = WithId(table);
  if (entry == tables_.end()) return;
  // A known column needs no new room, so its answer is changed before anything is evicted.
  if (const auto known = entry->columns.find(column); known != entry->columns.end()) {
    known->second = exists;
    return;
  }
  if (!MakeRoomForColumn()) return;
  try {
    // Making room may have cost the table itself.
    entry = WithId(table);
    if (entry != tables_.end()) entry->columns.emplace(column, exists);
  } catch (const std::bad_alloc&) {
    return;
  }
}

std::optional<CatalogCache::Stats> CatalogCache::CoreCacheStats() const {
  if (column_capacity_ == 0) return std::nullopt;
  return Stats{.tables = static_cast<int32_t>(tables_.size()),
               .columns = static_cast<int32_t>(ColumnCount()),
               .lookups = static_cast<int32_t>(lookups_),
               .hits = static_cast<int32_t>(hits_)};
}

CatalogCache::Tables::iterator CatalogCache::Match(TableName wanted) {
  return std::ranges::find_if(tables_, [&](const Table& table) { return Matches(table, wanted); });
}

CatalogCache::Tables::iterator CatalogCache::WithId(TableId id) {
  return std::ranges::find(tables_, id, &Table::id);
}

size_t CatalogCache::ColumnCount() const {
  size_t count = 0;
  for (const Table& table : tables_) count += table.columns.size();
  return count;
}

// Evicts tables from the least recently used on, but never the one used last.
bool CatalogCache::MakeRoomForColumn() {
  while (ColumnCount() >= column_capacity_ && tables_.size() > 1) tables_.pop_back();
  // This is false when the one table left fills the capacity by itself; the new column is then not
  // stored.
  return ColumnCount() < column_capacity_;
}

}  // namespace qx::core
