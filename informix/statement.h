// Prepared statements, of which the module can have ten, and the places that they fetch into.
#pragma once

#include <cstdint>
#include <memory_resource>
#include <optional>
#include <span>
#include <vector>

#include "informix/access.h"
#include "quarrix/records.h"
#include "support/kit/host_memory.h"

namespace qx::informix {

// Holds the lowest free of ten module-wide numbers.
class Claim {
 public:
  enum class Of : uint8_t { kStatement, kCursor };

  static bool IsAvailable(Of kind);

  // Fails with kTenStatements or kTenCursors.
  explicit Claim(Of kind);
  Claim(const Claim&) = delete;
  Claim& operator=(const Claim&) = delete;
  ~Claim();

  // "C1" to "C10".
  const char* name() const;

 private:
  Of kind_;
  int index_;
};

// What fetches into one `ColumnSet` decide once, kept while `IfxColumnLayout` (columns.h) stays
// the same: the addresses of the host's blocks that they write, and for each column whether its
// value goes into the descriptor unchanged.
struct FetchTargets {
  struct Column {
    bool is_taken = false;  // Whether `bytes` are those of the buffer `ref`.
    HostRef ref = 0;
    std::span<char> bytes;
    uint8_t direct = 0;  // A kind of delivery of fetch.cc's, or 0 for none.
    // The descriptor's types that `direct` was chosen for.
    uint8_t native_type = 0;
    uint8_t delivered_type = 0;
  };

  uint64_t layout = 0;
  int64_t date_origin = 0;  // The library's, once a column delivers its dates directly.
  HostRef descriptors = 0;
  int16_t count = -1;
  std::span<ColumnDescriptor> descriptor_array;
  std::pmr::vector<Column> columns;  // One for each fetched column.
};

// A prepared and described statement, with a place for each result column.
class Statement {
 public:
  Statement(const char* text, std::pmr::memory_resource* resource);
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  EsqlStatement& library() { return library_; }
  std::span<const EsqlColumn> columns() const { return columns_; }
  bool Fetch() { return library_.Fetch({static_cast<int16_t>(columns_.size()), columns_.data()}); }

  // Has room for the characters of any column, and a NUL.
  char* work_area() { return work_area_.data(); }

  FetchTargets& targets() { return targets_; }

 private:
  void IfxSetupColumnData(const EsqlDescriptor& described);

  Claim number_{Claim::Of::kStatement};
  EsqlStatement library_;
  std::pmr::vector<EsqlColumn> columns_;
  std::pmr::vector<int16_t> indicators_;
  std::pmr::vector<std::max_align_t> values_;
  std::pmr::vector<char> work_area_;
  FetchTargets targets_;
};

// What PREPARE_SQL makes. The host's handle for it is that of its native text.
struct PreparedSql {
  PreparedSql(HostBlock native, std::pmr::memory_resource* resource)
      : text(std::move(native)), statement(text.data<char>(), resource) {}

  HostBlock text;
  Statement statement;
};

}  // namespace qx::informix
