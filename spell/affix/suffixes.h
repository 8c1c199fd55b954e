// Finds the clitic suffix of a word, and judges it by the rules of the language.

#pragma once

#include <string_view>

#include "spell/affix/affixes.h"
#include "spell/session.h"

namespace qx::spell {

// `word` is what follows any prefix. The longest suffix is tried first. With a finding, the suffix
// that it is about stays recorded.
Finding SpSuffixAnalysis(std::string_view word, Session& session);

}  // namespace qx::spell
