// The compound tables of a dictionary. All are empty for a source without linking classes.

#pragma once

#include <span>

#include "platform/bytes.h"
#include "tools/dictionary/entries.h"
#include "tools/dictionary/source.h"

namespace qx::mkdict {

// The index holds a byte for each first part, as many as find room: while there is room, each in
// the first free slot of its probe path; once there is not, bytes that serve many parts at once,
// chosen for the parts that begin the most entries. A part that is not found begins no compound,
// and loses its mark.
Bytes CompoundIndex(const DictionarySource& source, std::span<Entry> entries);
Bytes LinkTable(const DictionarySource& source);
Bytes LinkClassTable(const DictionarySource& source);
Bytes AlternativeTable(const DictionarySource& source);

}  // namespace qx::mkdict
