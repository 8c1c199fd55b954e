// The compound tables of a dictionary. All are empty for a source without linking classes.

#pragma once

#include <span>

#include "platform/bytes.h"
#include "tools/dictionary/entries.h"
#include "tools/dictionary/source.h"

namespace qx::mkdict {

// The index holds a byte for each first part, as many as find room: those that begin the most
// entries go first. A part that finds none begins no compound, and loses its mark.
Bytes CompoundIndex(const DictionarySource& source, std::span<Entry> entries);
Bytes LinkTable(const DictionarySource& source);
Bytes LinkClassTable(const DictionarySource& source);
Bytes AlternativeTable(const DictionarySource& source);

}  // namespace qx::mkdict
