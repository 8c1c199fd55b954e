// What each key does while a prompt is open.

#pragma once

#include <cstdint>

#include "translator/engine/context.h"
#include "translator/engine/tokenizer.h"

namespace qx::translator {

enum class StepResult : uint8_t {
  kEscaped = 1,
  kEntered,
  kTyped,
  kNeedsOtherMode,  // If no other mode takes it, the token is typed as it is.
  kLeftImplicitly,
  kCleared,
  kHandled,
};

// Offers a token to the pending prompt. That may change the mode and the anchoring of `buffer`; the
// result says what else is to be done.
StepResult PromptStep(TranslationContext& ctx, MenuBuffer& buffer, const MacroToken& token);

}  // namespace qx::translator
