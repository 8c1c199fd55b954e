/*
 * Keeps cells in three nested maps, by sheet, column and row. XlStoreCell makes the levels it
 * needs on the way down, while XlFindCell stops at the first one missing and adds nothing.
 */
#include "translator/worksheet/cell_store.h"

#include <utility>

namespace qx::translator {
namespace {

template <typename Map>
typename Map::mapped_type* FindIn(Map& map, typename Map::key_type key) {
  const auto found = map.find(key);
  return found == map.end() ? nullptr : &found->second;
}

}  // namespace

// NOLINTNEXTLINE(performance-unnecessary-value-param): the cell is moved into the store.
bool CellStore::XlStoreCell(CellNode cell, Reporter& reporter) {
  // Copied first, because the cell is moved from below and the trace still needs its address.
  const CellAddress address = cell.address;
  const auto [sheet, is_new_sheet] = sheets_.try_emplace(address.sheet);
  // Builds the node in place, as it must: its memory resource can be neither copied nor moved.
  const auto [column, is_new_column] = sheet->second.try_emplace(address.column);

  // Files give a column's cells from the top down, and then the hint spares the search.
  auto& cells = column->second.cells;
  const size_t count = cells.size();
  cells.try_emplace(cells.end(), address.row, std::move(cell));
  // With a hint, try_emplace returns no flag, so an unchanged size is the sign of a duplicate. The
  // first cell stays.
  if (cells.size() == count) {
    reporter.XlShowError(Message::kDuplicateCell);
    return false;
  }

  if (reporter.tracing()) {
    if (is_new_sheet) reporter.XlLogFormat("Adding sheet %d", {address.sheet});
    if (is_new_column) reporter.XlLogFormat("Adding column %d", {address.column});
    reporter.XlLogFormat("Adding cell (%s) to column (%d)",
                         {XlCellAddressText(address), address.column});
  }
  return true;
}

CellNode* CellStore::XlFindCell(CellAddress address) {
  SheetNode* sheet = FindIn(sheets_, address.sheet);
  ColumnNode* column = sheet == nullptr ? nullptr : FindIn(*sheet, address.column);
  return column == nullptr ? nullptr : FindIn(column->cells, address.row);
}

}  // namespace qx::translator
