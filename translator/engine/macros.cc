/*
 * Walks each macro cell by cell down its column and stores the translations that differ from the
 * old text. Every named range gets a context of its own, while the buffers, menus and pending
 * flags live in the shared Translation and are reset between macros. The visited mark on each cell
 * ends a walk that runs into translated cells, and makes it harmless to go over the same names
 * twice. How a finished macro ended is kept on its first cell for later walks.
 */
#include "translator/engine/macros.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/ascii.h"
#include "translator/base/text.h"
#include "translator/engine/cell.h"
#include "translator/engine/fallback.h"

namespace qx::translator {
namespace {

// Accepts \A, \b and \0, but not \1 or \AB.
bool IsMacroName(std::string_view name) {
  return name.size() == 2 && name[0] == '\\' && (name[1] == '0' || IsAsciiLetter(name[1]));
}

void TranslateNamedRange(Translation& translation, const RangeRecord& range) {
  const auto misses_start = [&](const RangeRecord& activate) {
    return XlOutsideRange(activate, range.start);
  };
  // With no activate ranges at all this holds too, and nothing is translated.
  if (std::ranges::all_of(translation.worksheet.activate_ranges, misses_start)) return;
  // The buffers belong to the Translation, so a new context alone would still see the texts of the
  // previous macro.
  translation.buffers.fill({});
  TranslationContext ctx(translation);
  XlTranslateMacroAt(ctx, range.start);
}

// A change of case is none. A translation too long for the cell is not stored: cutting it would
// lose keys of the macro, so the cell keeps its whole old text, and the log says why.
bool OutputChanges(const CellState& state, std::string_view old_text) {
  return !state.cut && !XlSameText(state.output, old_text);
}

void StoreOutput(const TranslationContext& ctx, CellNode& cell) {
  if (!OutputChanges(ctx.cell, cell.text)) return;
  ctx.Trace("---Cell Changed");
  if (cell.is_string_formula) {
    // The message does not hold the change back: the new text of a string formula is stored as
    // well.
    ctx.CellMessage(Message::kSelfModifyingMacro);
    ctx.translation.reporter.XlCellMessage(cell.address, ctx.cell.output);
  }
  cell.new_text = ctx.cell.output;
}

// The macro has run off the end of its cells, perhaps in the middle of a menu command.
void FinishMacro(TranslationContext& ctx, CellNode& first, CellNode& last) {
  // Recorded before the early return, so that a walk which later runs into this first cell learns
  // of it even if no menu key is pending.
  first.ended_in_graph_menu = ctx.IsUnderGraphMenu();
  if (!ctx.menu_key_flag) return;
  XlApplyFallback(ctx);
  if (last.new_text) last.new_text = ctx.cell.output;
  // Keys still in the path after the fallback are a command that could not be completed.
  if (!ctx.path.empty()) ctx.CellMessage(Message::kCompleteManually);
}

void WalkColumn(TranslationContext& ctx, CellNode& first) {
  Translation& translation = ctx.translation;
  CellNode* cell = &first;
  while (!cell->visited) {
    // Set before the translation, so that the cell already counts as done if it is reached again
    // meanwhile.
    cell->visited = true;
    const bool goes_on = XlTranslateCell(ctx, *cell);
    // A cancelled cell may be only partly translated, so its output is not stored.
    if (translation.cancelled()) return;
    StoreOutput(ctx, *cell);
    if (!goes_on) return;
    const std::optional<CellAddress> below = Offset(cell->address, 1, 0);
    CellNode* next = below ? translation.worksheet.cells.XlFindCell(*below) : nullptr;
    if (next == nullptr) return FinishMacro(ctx, first, *cell);
    cell = next;
  }
  // Reached only when the walk meets a visited cell, which may be the very first. That cell's
  // record then stands for the rest of the column.
  translation.graph_pending = cell->ended_in_graph_menu;
}

}  // namespace

void XlTranslateMacros(Translation& translation) {
  for (const RangeRecord& range : translation.worksheet.names.all()) {
    if (translation.cancelled()) return;
    if (!IsMacroName(range.name)) continue;
    translation.confirm_pending = false;
    TranslateNamedRange(translation, range);
  }
  // The second pass meets the macro names again, but their cells are visited by now and are not
  // translated twice.
  for (const RangeRecord& range : translation.worksheet.names.all()) {
    if (translation.cancelled()) return;
    TranslateNamedRange(translation, range);
  }
}

void XlTranslateMacroAt(TranslationContext& ctx, CellAddress start) {
  ctx.translation.graph_pending = false;
  CellNode* first = ctx.translation.worksheet.cells.XlFindCell(start);
  if (first == nullptr) return;
  WalkColumn(ctx, *first);
  // Undoes what this macro chose in the menus, so that the next one starts from the defaults of
  // the model.
  ctx.translation.menus.ResetCurrentValues();
}

// The sums are made in int, so they cannot wrap before the test: row 65535 plus 1 gives 65536,
// which is refused, where a 16-bit row would have become 0.
std::optional<CellAddress> Offset(CellAddress from, int rows, int columns) {
  const int row = from.row + rows;
  const int column = from.column + columns;
  if (row > std::numeric_limits<uint16_t>::max() || column > kLastColumn) return std::nullopt;
  return CellAddress{.row = static_cast<uint16_t>(row),
                     .sheet = from.sheet,
                     .column = static_cast<uint8_t>(column)};
}

}  // namespace qx::translator
