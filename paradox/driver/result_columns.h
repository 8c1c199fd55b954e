// The columns of a query's result: the blocks that the host reads, and how a record gets into them.
#pragma once

#include <cstdint>
#include <memory_resource>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "paradox/driver/converter.h"
#include "paradox/driver/open_table.h"
#include "quarrix/records.h"
#include "support/kit/host_memory.h"

namespace qx::paradox {

// A field as a query presents it.
struct Column {
  size_t memo_space() const { return is_memo ? width : 0; }

  int field = 0;
  int16_t table = 0;  // In the host's table list.
  uint16_t width = 0;
  uint8_t native_type = 0;  // The field's mapped type.
  uint8_t delivered_type = 0;
  bool is_memo = false;
};

// The column is delivered in the best of `preferred_types` for it, or without any in its own type.
std::optional<Column> DescribeColumn(PdxStatusFrame& frame, const PdxField& field,
                                     std::string_view preferred_types, uint16_t long_text_width);

class ResultColumns {
 public:
  ResultColumns(const HostServices& host, std::pmr::memory_resource* memory)
      : columns_(memory), buffers_(memory), memo_(memory), descriptors_(host), items_(host) {}

  // Makes the blocks, once.
  void Allocate(const HostServices& host, std::span<const Column> columns);
  void Release(PdxStatusFrame& frame);

  std::span<const Column> columns() const { return columns_; }
  HostRef descriptors() const { return descriptors_.ref(); }
  HostRef items() const { return items_.ref(); }

  // Takes those of the types, one for each column, that are of their column's family.
  bool SetTypes(PdxStatusFrame& frame, std::span<const uint8_t> types);

  // Converts the table's current record into the descriptors. `converter` is the database's.
  bool Deliver(PdxStatusFrame& frame, const PdxOpenTable& table, Converter converter);

 private:
  std::pmr::vector<Column> columns_;
  std::pmr::vector<HostBlock> buffers_;  // One for each column; only those of texts hold a block.
  std::pmr::vector<char> memo_;
  HostArray<ColumnDescriptor> descriptors_;
  HostArray<SelectItem> items_;
};

}  // namespace qx::paradox
