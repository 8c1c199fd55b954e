// The columns and rows of a statement.

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "controllers/mss/link.h"

namespace qx::mss {

struct Column {
  std::pmr::string name;
  uint8_t letter;  // DB-Library's type.
  int16_t length;
  uint8_t output_type = 0;
  uint8_t held_size = 0;      // A value of this size is delivered as it is (HeldSizeOf).
  uint8_t fixed_length = 0;   // Of every value that is not null (FixedLengthOf); 0 if they vary.
  bool is_passed_on = false;  // Each value is delivered as it is, whatever its length (IsPassedOn).
};

// Reads rows from its connection one at a time, unless it has taken them all in.
class Result {
 public:
  // Describes the connection's current result.
  Result(Link& link, std::pmr::memory_resource* memory);

  std::span<Column> columns() { return columns_; }

  // Copies all the rows, after which the connection is not needed. False if that fails.
  bool Buffer();

  Row Next();
  bool has_fetched() const { return has_fetched_; }

  // Of the current row, from 1; empty for a null, and without a row. Inline, for a fetch asks once
  // for every column of every row.
  std::string_view Data(int column) const {
    if (!has_row_) return {};
    if (link_ != nullptr) return link_->Data(column, columns_[column - 1].fixed_length);
    return BufferedData(column);
  }

  // Drops the rows that are left.
  void Close();

 private:
  std::string_view BufferedData(int column) const;

  Link* link_;  // Null once the rows are buffered or closed.
  std::pmr::vector<Column> columns_;
  bool has_fetched_ = false;
  bool has_row_ = false;

  std::pmr::string values_;
  std::pmr::vector<size_t> starts_;  // Of each value, and then the end of the last.
  size_t next_value_ = 0;            // The first of the next row.
};

}  // namespace qx::mss
