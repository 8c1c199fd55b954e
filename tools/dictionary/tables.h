// The tables of a dictionary, but for its fragments and its key index.

#pragma once

#include <span>

#include "platform/bytes.h"
#include "tools/dictionary/entries.h"
#include "tools/dictionary/source.h"

namespace qx::mkdict {

Bytes KeySpaceTable(std::span<const Entry> entries);
Bytes FrequentWordTable(const DictionarySource& source, std::span<const Entry> entries);
Bytes RuleTable(const DictionarySource& source);
Bytes PairTable(const DictionarySource& source);
Bytes StrategyTable(const DictionarySource& source);
Bytes RepeatExceptionTable(const DictionarySource& source);

}  // namespace qx::mkdict
