// Finds a worksheet's macros, and walks each down its column. No cell is translated twice.

#pragma once

#include <optional>

#include "translator/base/address.h"
#include "translator/engine/context.h"

namespace qx::translator {

// Takes every named range that starts in an activate range for a macro: first those with names such
// as \A, since a subroutine is best translated in the state in which its caller reaches it.
void XlTranslateMacros(Translation& translation);

// Translates from `start` down, until the macro ends or meets a cell that has been translated.
void XlTranslateMacroAt(TranslationContext& ctx, CellAddress start);

// The cell that lies so many rows down and columns to the right, if there can be one.
std::optional<CellAddress> Offset(CellAddress from, int rows, int columns);

}  // namespace qx::translator
