// Which texts may stand in a statement as a name. Names are never quoted by the generator, since
// some sources read an unknown quoted name as a text, so one that could be more than a name is
// refused.
#pragma once

#include <cstdint>
#include <string_view>

namespace qx::sqlgen {

enum class QuotedNames : bool { kRefused, kAllowed };

// Whether each part between the points of the LMBCS text `name` holds only letters, digits and
// _ $ # @, or, where that is allowed, stands in double quotes and has none inside. An unquoted
// part that could open a dollar quote, such as $$, is no name.
bool IsSqlName(std::string_view name, uint8_t lmbcs_group, QuotedNames quoted);

}  // namespace qx::sqlgen
