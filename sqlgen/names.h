// Which texts may stand in a statement as a name. A name must stay a name whatever the source has:
// some sources read an unknown name in double quotes as a text, and some words and numbers as
// values, so the generator writes a quoted name only in the quote that the source reads as nothing
// but a name, refuses it where there is none, and refuses an unquoted one that could be a value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qx::sqlgen {

enum class QuotedNames : bool { kRefused, kAllowed };

// Whether each part between the points of the LMBCS text `name` holds only letters, digits and
// _ $ # @, or, where that is allowed, stands in double quotes and has none inside. An unquoted
// part that begins with a digit, that is a word such as NULL or CURRENT_DATE that some source reads
// as a value, or that could open a dollar quote, such as $$, is no name.
bool IsSqlName(std::string_view name, uint8_t lmbcs_group, QuotedNames quoted);

// `native`, a name that IsSqlName took, with the double quotes of its quoted parts replaced by
// `quote`, which is written twice where a part holds it.
std::string RequoteName(std::string_view native, char quote);

}  // namespace qx::sqlgen
