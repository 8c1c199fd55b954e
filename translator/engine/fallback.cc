/*
 * Looks for a fallback from the highlighted element upwards, and puts the first one found in the
 * output with a warning.
 */
#include "translator/engine/fallback.h"

#include "translator/engine/output.h"

namespace qx::translator {
namespace {

constexpr std::string_view kNoOperation = "{--}";

ModelText FindFallback(TranslationContext& ctx) {
  size_t index = ctx.element_index;
  for (const Menu* menu : ctx.MenuChain()) {
    const MenuElement* element = menu->ElementAt(index);
    if (element != nullptr && element->fallback) return element->fallback;
    // The index always belongs to the menu about to be looked at, so going up takes the element of
    // the parent that led here.
    index = menu->parent_element;
  }
  return std::nullopt;
}

}  // namespace

void XlApplyFallback(TranslationContext& ctx) {
  if (ctx.path.size() < kShortestCommand) return;
  const ModelText fallback = FindFallback(ctx);
  if (!fallback) return;
  ctx.Trace("Using fallback [%s]", *fallback);
  // A lone no-operation only filled the cell, so the fallback takes its place.
  if (ctx.cell.output == kNoOperation) ctx.cell.output.clear();
  XlPutText(ctx, *fallback);
  ctx.CellMessage(Message::kMayBeInaccurate);
}

void AbandonShortCommand(TranslationContext& ctx) {
  if (ctx.mode != Mode::kMenu || ctx.path.size() > kShortestCommand) return;
  // This must precede AbandonPath, which clears the path whose length is tested. A path below the
  // shortest length gets no fallback but is abandoned too.
  XlApplyFallback(ctx);
  ctx.AbandonPath();
}

}  // namespace qx::translator
