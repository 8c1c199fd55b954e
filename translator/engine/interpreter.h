// Replays a macro's keys against the product model, as the old release would have taken them: a key
// walks a menu, types into a prompt, or is copied to the output.

#pragma once

#include "translator/engine/context.h"
#include "translator/engine/tokenizer.h"

namespace qx::translator {

// Interprets a token with all its repeats. Gives false after an error that dropped it.
bool InterpretToken(TranslationContext& ctx, MacroToken token);

// Puts the macro into the graph menu, by the keys that lead there from the ready state.
void XlGraphEscape(TranslationContext& ctx);

}  // namespace qx::translator
