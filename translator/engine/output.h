// Writing a cell's new text. What does not fit is cut off between two characters, with one message
// for the cell, and after that nothing more is written.

#pragma once

#include <cstddef>
#include <string_view>

#include "translator/engine/context.h"
#include "translator/engine/tokenizer.h"

namespace qx::translator {

// The most bytes of a cell's new text, and of the keys that wait to be read before its own.
inline constexpr size_t kMaxCellText = 511;

// Appends `text` as it is.
void XlPutText(TranslationContext& ctx, std::string_view text);

// Appends a text of the model, in which kMenuKeyByte stands for the menu key. Never pass it the
// text of a cell, where that byte begins a character.
void XlEmit(TranslationContext& ctx, std::string_view model_text);

void CopyToken(TranslationContext& ctx, const MacroToken& token);

// Appends what has been typed into a prompt since this was last done for it.
void XlPutBuffer(TranslationContext& ctx, char letter);

// Whether one more byte would fit. If not, the output counts as cut.
bool ClaimRoom(TranslationContext& ctx);

}  // namespace qx::translator
