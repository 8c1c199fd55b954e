// What a database remembers of the tables and columns that were asked for by name: the eight tables
// used last, and for each of them which columns exist.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>

#include "core/owned_text.h"
#include "quarrix/host_services.h"

namespace qx::core {

// Either text may be null.
struct TableName {
  const char* name;
  const char* owner;
};

// A want of memory only loses an entry.
class CatalogCache {
 public:
  // Names a table for as long as it stays in the cache, and nothing after that. 0 is none.
  using TableId = uint32_t;

  struct Table {
    TableId id;
    OwnedText requested_name;
    OwnedText requested_owner;
    OwnedText name;  // From here on, as the catalog has it.
    OwnedText owner;
    OwnedText remarks;
    std::pmr::map<std::pmr::string, bool, std::less<>> columns;  // Whether each exists.
  };

  struct Stats {
    int32_t tables;
    int32_t columns;
    int32_t lookups;
    int32_t hits;
  };

  CatalogCache(const HostServices& host, std::pmr::memory_resource* memory)
      : host_(host), tables_(memory) {}

  // Forgets all, and makes room for so many column names. With none there is no cache.
  void Reset(size_t column_capacity);

  // The result lasts until the next change.
  const Table* FindTable(TableName wanted);
  TableId InsertTable(TableName requested, TableName found, const char* remarks);

  // Without an owner, this takes every table of the name.
  void RemoveTable(TableName table);

  // Whether the column exists, if that is known.
  std::optional<bool> FindColumn(TableId table, std::string_view column);
  void InsertColumn(TableId table, std::string_view column, bool exists);

  // Gives nothing without a cache.
  std::optional<Stats> CoreCacheStats() const;

 private:
  using Tables = std::pmr::list<Table>;

  Tables::iterator Match(TableName wanted);
  Tables::iterator WithId(TableId id);
  size_t ColumnCount() const;
  bool MakeRoomForColumn();

  const HostServices& host_;
  Tables tables_;  // The most recently used comes first.
  size_t column_capacity_ = 0;
  TableId last_id_ = 0;
  uint32_t lookups_ = 0;
  uint32_t hits_ = 0;
};

}  // namespace qx::core
