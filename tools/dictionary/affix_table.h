// The affix table of a dictionary.

#pragma once

#include "platform/bytes.h"
#include "tools/dictionary/source.h"

namespace qx::mkdict {

// The smallest table in which every affix lies within reach of its probes; empty without affixes.
Bytes AffixTable(const DictionarySource& source);

}  // namespace qx::mkdict
