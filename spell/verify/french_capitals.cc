/*
 * Finds the accented word behind one whose capitals were written without accents. The usual accent
 * on the first letter is tried in the user dictionaries first, then an accent search fills the
 * suggestion list. Unless the word is in all capitals, a suggestion must also differ from it under
 * the capitals alone.
 */
#include "spell/verify/french_capitals.h"

#include <optional>
#include <string>

#include "spell/accents.h"
#include "spell/suggest/accent_search.h"
#include "spell/user/user_words.h"

namespace qx::spell {
namespace {

// The first suggestion that reads as `word` once the word's capitals have taken its accents away.
std::optional<std::string> FindFittingForm(std::string_view word, Session& session) {
  // kMixed makes the mask alone decide which letters become capitals.
  Capitals capitals = {CaseClass::kMixed, {}};
  for (size_t i = 0; i < word.size(); ++i) {
    // The written mask counts from the start of the prefix: after "l'", bit 2 belongs to letter 0
    // of `word`.
    if (session.match.capitals.mask.Has(session.prefix.size() + i)) capitals.mask.Set(i);
  }
  for (size_t rank = 0; rank < session.suggestions.size(); ++rank) {
    std::string form(session.suggestions[rank]);
    SpApplyCase(form, capitals);
    SpStripAccents(form, Strip::kCapitals, session.match.traits);
    // For "Etat", the suggestion "état" becomes "État", then "Etat", and fits. "étât" keeps its
    // second accent and does not.
    if (SpLowerCopy(form) == word) return std::string(session.suggestions[rank]);
  }
  return std::nullopt;
}

}  // namespace

SpEngineCode SpFrenchCapitals(std::string_view word, Session& session) {
  session.suggestions.Clear();
  if (const std::optional<std::string> accented = WithUsualInitialAccent(word)) {
    if (SpUserDictsCheck(*accented, session) == SP_ENG_FOUND) return SP_ENG_FOUND;
    if (session.wordFlags.Has(SP_WORD_EXCLUDED)) return SP_ENG_NOT_FOUND;
  }
  if (SpAccentSearch(word, session) == 0) return SP_ENG_NOT_FOUND;

  // In all capitals any letter may have lost its accent, so every result of the search will do.
  if (session.match.capitals.kind != CaseClass::kAllCapitals) {
    const std::optional<std::string> form = FindFittingForm(word, session);
    if (!form) return SP_ENG_NOT_FOUND;
    session.suggestions.SetCorrection(*form);
    // The case check that follows must go by the form that was chosen.
    session.match.homographs[0].capitals = SpCaseClass(*form);
  }
  session.match.traits.Set(Trait::kFoundAsVariant);
  return SP_ENG_FOUND;
}

}  // namespace qx::spell
