// What a word list's own compounds say about the words in them: which words begin compounds, and
// through which linking element. docs/affixes-and-compounds.md describes how the languages use it.

#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dictionary/source.h"

namespace qx::mkdict {

using LoweredList = std::set<std::string, std::less<>>;

// The shortest listed word that counts as the tail of a listed compound. Shorter ones are mostly
// endings ("-en", "-et", "-ens"), which would make every inflected form a compound.
inline constexpr size_t kMinEvidenceTail = 4;

// How many listed words are `part`, then `element` (perhaps empty), then a listed word of
// kMinEvidenceTail letters or more, where the element and that word are not listed as one word
// too; counting stops at `enough`. All in lower case.
size_t ListedCompounds(std::string_view part, std::string_view element, const LoweredList& listed,
                       size_t enough);

// The beginnings that are no listed word but a listed word that ends in a vowel without it, or
// with "s" in its place ("arbets" of "arbete"), and that begin at least `source.piece_compounds`
// listed compounds: first parts that are no words on their own.
std::vector<SourceWord> CompoundPieces(const DictionarySource& source, const LoweredList& listed);

}  // namespace qx::mkdict
