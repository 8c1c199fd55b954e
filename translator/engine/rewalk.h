// Taking keys back. The menu state is then found by walking what is left of the path from the top.

#pragma once

#include "translator/engine/context.h"

namespace qx::translator {

// Rebuilds the menu state from the path, and highlights the element of `key` unless that is 0.
void XlRewalkPath(TranslationContext& ctx, char key = '\0');

// Esc in a menu: takes back the last key unless it has been produced. Its element is highlighted.
void XlBackOut(TranslationContext& ctx);

// Esc in a prompt: takes back the buffer's letter, and the key that opened the prompt.
void XlBackOutBuffer(TranslationContext& ctx);

}  // namespace qx::translator
