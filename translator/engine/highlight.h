// The direction keys in menus, dialogs and boxes.

#pragma once

#include "translator/engine/context.h"
#include "translator/engine/tokenizer.h"

namespace qx::translator {

// Whether this is one of the direction keys that menus know.
bool MovesHighlight(const MacroToken& token);

// Carries out one repeat of such a key. There must be a current menu.
void XlMoveHighlight(TranslationContext& ctx, const MacroToken& token);

}  // namespace qx::translator
