#include "tools/dictionary/compound_evidence.h"

#include <map>
#include <string>

#include "spell/characters.h"
#include "tools/dictionary/annotations.h"

namespace qx::mkdict {

namespace {

// A compound that begins with a genitive in "s" whose word is listed, before a tail that is listed
// with "s" too, is that word and the tail through "s" ("jentesiden" is "jente" and "siden"), not
// the genitive joined directly ("jentes" and "iden").
bool JoinsGenitive(std::string_view part, std::string_view element, std::string_view tail,
                   const LoweredList& listed) {
  if (!element.empty() || part.size() < 2 || !part.ends_with('s')) return false;
  return listed.contains(part.substr(0, part.size() - 1)) &&
         listed.contains(std::string("s").append(tail));
}

}  // namespace

size_t ListedCompounds(std::string_view part, std::string_view element, const LoweredList& listed,
                       size_t enough) {
  const std::string beginning = std::string(part).append(element);
  size_t found = 0;
  for (auto word = listed.upper_bound(beginning);
       word != listed.end() && word->starts_with(beginning) && found < enough; ++word) {
    const std::string_view tail = std::string_view(*word).substr(beginning.size());
    // A tail that is listed with the element before it too ("åpnings" and "spill" or "pill") shows
    // a direct join, not the element.
    const std::string_view joined = std::string_view(*word).substr(part.size());
    const bool direct_too = !element.empty() && listed.contains(joined);
    if (tail.size() >= kMinEvidenceTail && listed.contains(tail) && !direct_too &&
        !JoinsGenitive(part, element, tail, listed)) {
      ++found;
    }
  }
  return found;
}

std::vector<SourceWord> CompoundPieces(const DictionarySource& source, const LoweredList& listed) {
  if (source.piece_compounds == 0) return {};
  constexpr size_t kMinPieceLetters = 4;
  std::map<std::string, uint8_t, std::less<>> dialects;
  for (const SourceWord& word : source.words) {
    if (!word.from_list) continue;
    const std::string lowered = spell::SpLowerCopy(word.text);
    if (lowered.size() <= kMinPieceLetters || !spell::IsVowel(lowered.back())) continue;
    const std::string stem = lowered.substr(0, lowered.size() - 1);
    for (const std::string& piece : {stem, stem + 's'}) {
      if (listed.contains(piece)) continue;
      const auto known = dialects.find(piece);
      if (known != dialects.end()) {
        known->second |= word.dialect;
        continue;
      }
      if (ListedCompounds(piece, "", listed, source.piece_compounds) < source.piece_compounds) {
        continue;
      }
      dialects[piece] |= word.dialect;
    }
  }
  std::vector<SourceWord> pieces;
  for (const auto& [piece, dialect] : dialects) {
    const Fields fields = {piece, "begins", "flagged"};
    SourceWord word = ParseAnnotatedWord(fields, source.language);
    word.dialect = dialect;
    pieces.push_back(std::move(word));
  }
  return pieces;
}

}  // namespace qx::mkdict
