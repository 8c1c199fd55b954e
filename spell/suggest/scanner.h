// Scans the word blocks for entries near a misspelt word.

#pragma once

#include "spell/dictionary/tables.h"
#include "spell/session.h"
#include "spell/suggest/key_generators.h"
#include "spell/suggest/matchers.h"

namespace qx::spell {

// Offers each entry under `keys` that the strategy matches. Gives false when an offer found no room
// in the suggestion list.
bool ScanKeys(const KeyList& keys, const Misspelling& misspelling, const StrategyRecord& strategy,
              Session& session);

}  // namespace qx::spell
