// Finds the entries that differ from a word only in their accents.

#pragma once

#include <cstddef>
#include <string_view>

#include "spell/dictionary/tables.h"
#include "spell/session.h"

namespace qx::spell {

// Adds them to the suggestions, within the budgets of `strategy`, and gives the list's count. The
// rules that add or remove an accent become the session's rule candidates.
size_t SpAccentSearch(std::string_view word, const StrategyRecord& strategy, Session& session);

// The same for a verification: by the dictionary's first strategy with that method, and without
// the word's affixes. A dictionary that has no such strategy finds nothing.
size_t SpAccentSearch(std::string_view word, Session& session);

}  // namespace qx::spell
