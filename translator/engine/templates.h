// The texts of Emit and Replace actions, in which "|" brings in what was typed into a prompt.

#pragma once

#include <string>
#include <string_view>

#include "translator/engine/context.h"

namespace qx::translator {

// "|A" is the text of buffer A, "|@A" the same or else the current cell, "|^A" the same as a quoted
// string, and "||" a bar. Any other bar is dropped.
std::string XlExpandTemplate(const TranslationContext& ctx, std::string_view text);

// Has `keys` read next, ahead of any that are waiting already. Gives false, with a message, when
// replacements have fed each other for so long that they must be going round in a circle.
bool XlSetIncoming(TranslationContext& ctx, std::string_view keys);

}  // namespace qx::translator
