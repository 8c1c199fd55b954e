/*
 * Reads a result's rows either straight from the link or, after Buffer, from one string that holds
 * all values end to end. `link_` tells which: it is null once the rows are buffered or the result
 * is closed.
 */
#include "controllers/mss/result.h"

#include <algorithm>
#include <utility>

#include "controllers/mss/values.h"

namespace qx::mss {

Result::Result(Link& link, std::pmr::memory_resource* memory)
    : link_(&link), columns_(memory), values_(memory), starts_(memory) {
  constexpr size_t kLongestName = 31;
  columns_.reserve(link.ColumnCount());
  for (int column = 1; column <= link.ColumnCount(); ++column) {
    const uint8_t letter = link.ColumnLetter(column);
    const int32_t length = link.ColumnLength(column);
    // A length other than the type's own is not trusted to be that of every value.
    const size_t type_length = FixedLengthOf(letter);
    const size_t fixed_length = std::cmp_equal(length, type_length) ? type_length : 0;
    columns_.push_back({
        .name = std::pmr::string(link.ColumnName(column).substr(0, kLongestName), memory),
        .letter = letter,
        .length = static_cast<int16_t>(std::min(length, INT16_MAX)),
        .fixed_length = static_cast<uint8_t>(fixed_length),
    });
  }
}

bool Result::Buffer() {
  Row row = Row::kFound;
  // `starts_` has one entry more than there are values, so each value ends where the next starts.
  // Rows of "ab", "c" and "", "de" give 0, 2, 3, 3, 5.
  starts_.push_back(0);
  while ((row = link_->NextRow()) == Row::kFound) {
    for (int column = 1; column <= std::ssize(columns_); ++column) {
      values_ += link_->Data(column, columns_[column - 1].fixed_length);
      starts_.push_back(values_.size());
    }
  }
  // The flush frees the connection for other work, so the link is no longer needed.
  const bool is_whole = row == Row::kNoMore && link_->MssFlushResults();
  link_ = nullptr;
  return is_whole;
}

Row Result::Next() {
  has_fetched_ = true;
  Row row = Row::kNoMore;
  if (link_ != nullptr) {
    row = link_->NextRow();
  } else if (next_value_ + 1 < starts_.size()) {
    // Moves past the row being handed out, which is why BufferedData counts back by one row.
    next_value_ += columns_.size();
    row = Row::kFound;
  }
  has_row_ = row == Row::kFound;
  return row;
}

std::string_view Result::BufferedData(int column) const {
  const size_t value = next_value_ - columns_.size() + column - 1;
  return std::string_view(values_).substr(starts_[value], starts_[value + 1] - starts_[value]);
}

void Result::Close() {
  if (link_ != nullptr) link_->MssFlushResults();
  link_ = nullptr;
  has_row_ = false;
  // Without starts, Next finds no more rows.
  starts_.clear();
}

}  // namespace qx::mss
