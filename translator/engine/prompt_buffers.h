// The buffers that hold what a macro types into prompts. All contexts of a macro share one area, in
// which each has a run of buffers lettered from "A".

#pragma once

#include <optional>
#include <string_view>

#include "translator/engine/context.h"

namespace qx::translator {

// Makes the buffer that the pending prompt names the current one, and takes on its mode. If there
// can be no such buffer, the macro is stopped and the result is false.
bool XlSelectBuffer(TranslationContext& ctx);

// The same for a fresh buffer, whose letter is added to the path.
bool XlOpenBuffer(TranslationContext& ctx);

// These act on the current buffer, if there is one.
void XlAppendToBuffer(TranslationContext& ctx, std::string_view text);
void CloseBuffer(TranslationContext& ctx);

// Gives a nested context copies of its buffers, so that its typing leaves its caller's alone. Gives
// false if the area is full.
bool XlPushBuffers(TranslationContext& ctx);

}  // namespace qx::translator
