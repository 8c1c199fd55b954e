// The cells of a worksheet that hold text: the only ones in which a macro can stand.

#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory_resource>
#include <optional>
#include <string>

#include "translator/base/address.h"
#include "translator/base/reporter.h"

namespace qx::translator {

// Where a label's record and its text begin in the file.
struct LabelPlace {
  size_t record = 0;
  size_t text = 0;
};

struct CellNode {
  CellAddress address;
  bool is_string_formula = false;  // Otherwise it is a label.
  char prefix = 0;                 // A label's prefix character, which is no part of `text`.

  // The engine's marks.
  bool visited = false;
  bool ended_in_graph_menu = false;  // The macro that starts here ended inside "GW_Graph".

  std::string text;                          // As it was read.
  std::optional<std::string> new_text = {};  // Set by the engine when the cell is translated.

  std::optional<LabelPlace> place = {};  // Only a cell that has one is ever rewritten.
};

// Cells keep their places in memory for as long as the store exists.
class CellStore {
 public:
  // Files go row by row, but the store is walked column by column. So that this does not miss the
  // cache at every cell, each column has memory of its own.
  struct ColumnNode {
    std::pmr::monotonic_buffer_resource memory;
    std::pmr::map<uint16_t, CellNode> cells{&memory};

    auto begin() const { return cells.begin(); }
    auto end() const { return cells.end(); }
  };

  // Each level is in ascending order of its number.
  using SheetNode = std::map<uint8_t, ColumnNode>;
  using Sheets = std::map<uint8_t, SheetNode>;

  // A second cell at one address is reported and dropped, which gives false.
  bool XlStoreCell(CellNode cell, Reporter& reporter);

  // Null if no text stands there.
  CellNode* XlFindCell(CellAddress address);

  const Sheets& sheets() const { return sheets_; }

 private:
  Sheets sheets_;
};

}  // namespace qx::translator
