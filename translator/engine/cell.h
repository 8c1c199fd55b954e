// Translates one cell of a macro, token by token.

#pragma once

#include "translator/engine/context.h"
#include "translator/worksheet/cell_store.h"

namespace qx::translator {

// Leaves the cell's new text in the context's output. Gives true if the macro goes on with the cell
// below, and false if it ends in this one.
bool XlTranslateCell(TranslationContext& ctx, const CellNode& cell);

}  // namespace qx::translator
