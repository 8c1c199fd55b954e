// Orders suggestions by their likeness to the word.

#pragma once

#include <cstddef>
#include <string_view>

#include "spell/session.h"

namespace qx::spell {

// Lower is better. Counts the letters that only one of the two has, the difference in length and a
// different last letter against a suggestion, and the longest common run for it.
int SpScoreSuggestion(std::string_view reference, std::string_view suggestion);

// Ranks the suggestions from `first` on among themselves.
void SpRankSuggestions(size_t first, Session& session);

}  // namespace qx::spell
