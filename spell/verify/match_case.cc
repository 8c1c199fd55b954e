/*
 * Decides whether the capitals as written fit a homograph that a lookup left in the session.
 * SpMatchCase takes the first one that Fits accepts, in list order, and only when none does turns
 * to CorrectCapitals, which picks the likeliest capitals and records a certain correction. Both
 * outcomes write through WriteInCapitals, so session.altWord keeps in step.
 */
#include "spell/verify/match_case.h"

#include <algorithm>
#include <string_view>

#include "spell/accents.h"
#include "spell/characters.h"

namespace qx::spell {
namespace {

// The order of the case classes carries the rule: PARIS fits a listed Paris, but paris does not.
bool SpCaseCompatible(std::string_view text, Capitals written, Capitals listed) {
  if (listed.kind != CaseClass::kMixed) {
    return written.kind != CaseClass::kMixed && listed.kind <= written.kind;
  }
  if (written.kind < CaseClass::kAllCapitals) return false;
  if (written.mask == listed.mask) return true;

  // A hyphenated word may be raised as a whole, or at the start of a sentence.
  return Contains(text, '-') && (written.kind == CaseClass::kAllCapitals ||
                                 written.mask == (listed.mask | PositionMask::At(0)));
}

bool Fits(std::string_view text, Capitals listed, const Session& session) {
  const Capitals written = session.match.capitals;
  if (!SpCaseCompatible(text, written, listed)) return false;
  // Withdraws the leeway for a raised first letter: after a leading hyphen, E-Mail (capitals at 0
  // and 2) does not fit a listed e-Mail (2 alone).
  if (session.trimFlags.leadingHyphen && written.kind == CaseClass::kMixed) {
    return written.mask == listed.mask;
  }
  // In Dutch the capital goes to the word after one that begins with an apostrophe.
  return !(session.Speaks(Language::kDutch) && text.starts_with('\'') && !listed.any() &&
           written.kind == CaseClass::kInitial);
}

// The capitals that the writer most likely meant.
Capitals IntendedCapitals(std::string_view text, const MatchRecord& match) {
  const Capitals written = match.capitals;
  for (const Homograph& homograph : match.homographs.all()) {
    if (homograph.capitals.kind == written.kind) return homograph.capitals;
  }
  // The homographs ascend by case class, so this is the highest; the list must not be empty.
  Capitals intended = match.homographs.all().back().capitals;
  if (written.kind != CaseClass::kMixed) return intended;

  // With one homograph, house, HOuse (capitals at 0 and 1) becomes House, while hOuse becomes
  // house.
  const bool initial = written.mask.Has(0);
  const bool shift_held_too_long =
      initial && (written.mask.Has(1) || (written.mask.Has(2) && CharAt(text, 1) == '\''));
  if (match.homographs.size() > 1) {
    intended.kind = initial ? CaseClass::kInitial : CaseClass::kLower;
  } else if (!intended.any() && shift_held_too_long) {
    intended.kind = CaseClass::kInitial;
  }
  return intended;
}

void WriteInCapitals(std::string& text, Capitals capitals, Session& session) {
  SpApplyCase(text, capitals);
  if (session.lookupFlags.Has(SP_LOOKUP_HAS_ALT_WORD)) SpApplyCase(session.altWord, capitals);
}

// Works on a copy, so the caller's text stays as it was when a correction is made.
void CorrectCapitals(std::string text, Session& session) {
  MatchRecord& match = session.match;
  const bool france = session.SpeaksFranceFrench();
  if (france && match.traits.Has(Trait::kFoundAsVariant)) text = session.suggestions.correction();
  WriteInCapitals(text, IntendedCapitals(text, match), session);
  if (france) SpStripAccents(text, Strip::kCapitals, match.traits);
  session.SetCertainCorrection(text);
}

}  // namespace

SpEngineCode SpMatchCase(std::string& text, Session& session) {
  const MatchRecord& match = session.match;
  if (session.lookupFlags.Has(SP_LOOKUP_TWO_WORDS) || match.homographs.empty()) return SP_ENG_FOUND;

  for (const Homograph& homograph : match.homographs.all()) {
    if (Fits(text, homograph.capitals, session)) {
      // E-MAIL against e-Mail takes the higher class, mixed, so the mask must be the writer's.
      const CaseClass kind = std::max(homograph.capitals.kind, match.capitals.kind);
      WriteInCapitals(text, {kind, match.capitals.mask}, session);
      return SP_ENG_FOUND;
    }
  }
  CorrectCapitals(text, session);
  return SP_ENG_CORRECTED;
}

}  // namespace qx::spell
