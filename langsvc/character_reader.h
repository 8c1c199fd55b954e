// Reading a character in the charset of its record and forming the code that tables know it by.
// None of these moves the cursor, and none is for use at its end.

#pragma once

#include "langsvc/cursor.h"
#include "langsvc/lookup.h"

namespace qx::langsvc {

// A half-width katakana takes a following voiced or semi-voiced mark with it, and a Unicode unit
// its non-spacing marks, as far as the text is known to go on.
Character ReadCharacter(const Cursor& text);

// Two LMBCS characters under one code. There is no code when the second is missing.
Character ReadPair(const Cursor& text);

// Whether a wide cursor is at a unit that the record's table calls a non-spacing mark.
bool ClsIsNonSpacingMark(const Cursor& text);

}  // namespace qx::langsvc
