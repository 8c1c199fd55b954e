// The words of a source as the entries of a dictionary.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "spell/capitals.h"
#include "tools/dictionary/source.h"

namespace qx::mkdict {

struct Entry {
  std::string lowered;
  spell::CaseClass case_class;
  SourceWord word;
};

// In the order of the file. A word that is listed in several dialects becomes one entry, but where
// it is suggested in one dialect and only verifies in another: one dialect byte cannot say that,
// so the word then has an entry for each, the one that is suggested first.
std::vector<Entry> MakeEntries(const DictionarySource& source);

// The bytes of an entry that follows one with the letters `previous`.
std::string EncodeEntry(const Entry& entry, std::string_view previous);

}  // namespace qx::mkdict
