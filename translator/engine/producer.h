// Turns what a macro has walked into text of the new language, by the translate model's rules.

#pragma once

#include <cstdint>

#include "translator/engine/context.h"
#include "translator/engine/tokenizer.h"

namespace qx::translator {

// Applies the best rule for the path, or without one passes the path through the aliases. `pop` is
// the Term that holds unless the rule has its own. `trigger` is the key that ended the command.
void XlProduce(TranslationContext& ctx, int16_t pop = kTermNone,
               const MacroToken* trigger = nullptr);

// For a token that stands in the new text as in the old, after whatever was walked before it.
void ProduceAndCopy(TranslationContext& ctx, const MacroToken& token);

// Applies the rule for a braced token, if there is one. Gives true if that stands in for the token.
bool XlKeywordXlate(TranslationContext& ctx, const MacroToken& token);

}  // namespace qx::translator
