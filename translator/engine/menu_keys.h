// What each key does while menus, dialogs and boxes are being walked.

#pragma once

#include "translator/engine/context.h"
#include "translator/engine/tokenizer.h"

namespace qx::translator {

// Begins a menu command, as the menu key does.
void StartMenuCommand(TranslationContext& ctx);

// A key that needs a menu does nothing if there is none.
void XlMenuKey(TranslationContext& ctx, MacroToken& token);

}  // namespace qx::translator
