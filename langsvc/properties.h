// The two properties that words are made of. Both are false at the end of the text.

#pragma once

#include "langsvc/cursor.h"

namespace qx::langsvc {

// A letter or digit.
bool AtWordCharacter(const Cursor& text);

// A character that is a word by itself, such as an ideograph.
bool AtBreakCharacter(const Cursor& text);

}  // namespace qx::langsvc
