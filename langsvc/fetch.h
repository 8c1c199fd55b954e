// Taking one character from a text in another case or pitch. Each of these steps over the
// character, gives nothing when a table fails, and is not for use at the end of the text.

#pragma once

#include <optional>

#include "langsvc/cursor.h"
#include "langsvc/lookup.h"

namespace qx::langsvc {

// What the record's table of that class makes of the character; the character itself if nothing.
std::optional<ShortText> FetchMapped(Cursor& text, TableClass table_class);

// These use the table only for characters that can have the other pitch.
std::optional<ShortText> ClsFetchHalfPitch(Cursor& text);
std::optional<ShortText> ClsFetchFullPitch(Cursor& text);

// The form in which the match modes up to MATCH_EXACT compare a character.
std::optional<ShortText> ClsFetchFolded(Cursor& text, uint16_t mode);

}  // namespace qx::langsvc
