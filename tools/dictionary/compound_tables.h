// The compound tables of a dictionary. All are empty for a source without linking classes.

#pragma once

#include <span>

#include "platform/bytes.h"
#include "tools/dictionary/entries.h"
#include "tools/dictionary/source.h"

namespace qx::mkdict {

Bytes CompoundIndex(const DictionarySource& source, std::span<const Entry> entries);
Bytes LinkTable(const DictionarySource& source);
Bytes LinkClassTable(const DictionarySource& source);
Bytes AlternativeTable(const DictionarySource& source);

}  // namespace qx::mkdict
