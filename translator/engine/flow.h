// Follows branches and calls into the cells they lead to. Each such macro is translated in a copy
// of the context, so that a menu command can begin in one place and end in another.

#pragma once

#include "translator/engine/context.h"
#include "translator/engine/tokenizer.h"

namespace qx::translator {

// Whether the token leads elsewhere or ends the macro. A call in a prompt does neither: it is part
// of what is typed there.
bool ChangesFlow(const TranslationContext& ctx, const MacroToken& token);

// Copies such a token and translates all that it leads to. Gives false if the macro ends with it.
bool FollowFlow(TranslationContext& ctx, const MacroToken& token);

}  // namespace qx::translator
