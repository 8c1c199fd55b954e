// Drives LANGSVC's text calls on heap buffers of exactly the size that each is promised, so that
// the sanitizers see any byte too many. Aborts when the answers contradict each other.

#pragma once

#include <cstdint>
#include <string_view>

namespace qx::langsvc {

// `text` and `other` are any bytes, read in the optimization group `group`. `other` serves as the
// pattern, set, parameter and replacement.
void ExerciseTextCalls(std::string_view text, std::string_view other, uint8_t group, uint16_t room);

}  // namespace qx::langsvc
