// Compiles a main dictionary.

#pragma once

#include "platform/bytes.h"
#include "tools/dictionary/source.h"

namespace qx::mkdict {

// Gives the bytes of the file. Throws a Refusal for what the format cannot hold.
Bytes CompileDictionary(const DictionarySource& source);

}  // namespace qx::mkdict
