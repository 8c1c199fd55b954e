/*
 * Looks a prepared word up and turns the outcome into an engine code. A word that is found goes on
 * to the checks of its case and of a period that may belong to it; one that is not found goes
 * through a row of second chances. The steps share the Session and change it in place. A trial
 * spelling with a period moves the end bound along with the word, and is undone when it fails. The
 * entry for words without a lookup asks the user dictionaries and keeps the record of repetitions
 * itself.
 */
#include "spell/verify/verify.h"

#include <optional>
#include <string>
#include <utility>

#include "spell/characters.h"
#include "spell/compound/split_forms.h"
#include "spell/compound/verify.h"
#include "spell/user/user_words.h"
#include "spell/verify/check_case.h"
#include "spell/verify/lookup.h"
#include "spell/verify/retries.h"

namespace qx::spell {
namespace {

// The answer for a doubtful word before a period, held back while the word is tried as an
// abbreviation that includes the period.
struct Fallback {
  SpEngineCode code;
  std::string text;  // The correction, or for SP_ENG_FOUND the word.
};

bool RefusesAccentedCapital(const Session& session) {
  return session.SpeaksFranceFrench() && IsAccentedCapital(CharAt(session.written, 0));
}

// The longer spelling is built beside session.word, which changes only after a hit: "tis" stays
// "tis" unless "'tis" is found.
SpEngineCode RetryWithApostrophe(Session& session) {
  std::string elided = '\'' + session.word;
  const SpEngineCode found = SpLookupWord(elided, session);
  if (found == SP_ENG_NOT_FOUND) return found;

  session.word = std::move(elided);
  --session.checkStart;
  session.trimFlags.leadingApostrophe = false;
  // checkStart has to move back first, so that the checked part takes in the apostrophe.
  session.match.capitals = SpCaseClass(session.CheckedPart());
  return found;
}

// Compounds take precedence over affixes. `prepared` counts only for a dictionary that has affixes
// and no compounds; one with neither gets a plain lookup.
SpEngineCode LookUpAsPrepared(SpEngineCode prepared, Session& session) {
  const Dictionary& dictionary = session.dictionary();
  if (!dictionary.has_affixes()) session.engine.entryFlags = {};
  if (dictionary.has_compounds()) return SpCompoundVerify(session);
  return dictionary.has_affixes() ? prepared : SpLookupWord(session.word, session);
}

SpEngineCode LookUp(SpEngineCode prepared, Session& session) {
  const SpEngineCode found = LookUpAsPrepared(prepared, session);
  if (found != SP_ENG_NOT_FOUND || !session.trimFlags.leadingApostrophe) return found;
  return RetryWithApostrophe(session);
}

// In the German case the word changes here: the fallback takes the spelling as it was, and
// session.word becomes its lower-case copy, which is what the period is then added to.
std::optional<Fallback> HoldBackBeforePeriod(Session& session) {
  if (!session.trimFlags.trailingPeriod) return std::nullopt;
  if (session.wordFlags.Has(SP_WORD_CORRECTION_CERTAIN)) {
    return Fallback{SP_ENG_CORRECTED, std::string(session.suggestions.correction())};
  }
  if (session.Speaks(Language::kGerman) && session.wordFlags.Has(SP_WORD_FLAGGED)) {
    return Fallback{SP_ENG_FOUND, std::exchange(session.word, SpLowerCopy(session.word))};
  }
  return std::nullopt;
}

bool MayOwnPeriod(const Session& session) {
  return session.trimFlags.trailingPeriod && session.suffix.empty();
}

// The word and checkEnd grow together, and RemovePeriod takes back exactly this step.
void AppendPeriod(Session& session) {
  session.word += '.';
  ++session.checkEnd;
}

void RemovePeriod(Session& session) {
  session.word.pop_back();
  --session.checkEnd;
}

// The word has its period. If it is right that way, a correction without the period is moot.
SpEngineCode LookUpWithPeriod(Session& session) {
  // The compound correction belongs to the word without its period, so its flag is put aside for
  // this lookup. After a miss the flag and its route are set again.
  const bool compound_corrected = session.wordFlags.Has(SP_WORD_COMPOUND_CORRECTED);
  session.wordFlags.Clear(SP_WORD_COMPOUND_CORRECTED);

  const SpEngineCode found = SpLookupWord(session.word, session);
  if (found == SP_ENG_NOT_FOUND) {
    session.wordFlags.SetIf(compound_corrected, SP_WORD_COMPOUND_CORRECTED);
    session.match.route.SetIf(compound_corrected, Route::kCorrection);
    return found;
  }
  const SpEngineCode checked = SpCheckCase(session);
  if (checked != SP_ENG_FOUND) return checked;
  if (!session.wordFlags.Has(SP_WORD_CORRECTION_CERTAIN)) return found;

  // The flag, the route and the text of the correction go together, so that none of them outlives
  // the others.
  session.wordFlags.Clear(SP_WORD_CORRECTION_CERTAIN);
  session.match.route.Clear(Route::kCorrection);
  session.suggestions.SetCorrection("");
  return SP_ENG_FOUND;
}

SpEngineCode RetryWithPeriod(const Fallback& fallback, Session& session) {
  AppendPeriod(session);
  const SpEngineCode result = LookUpWithPeriod(session);
  if (result != SP_ENG_NOT_FOUND) return result;

  // checkEnd has to shrink in both cases, even where the fallback then overwrites the whole word.
  RemovePeriod(session);
  if (fallback.code == SP_ENG_CORRECTED) {
    session.suggestions.SetCorrection(fallback.text);
  } else {
    session.word = fallback.text;
  }
  return fallback.code;
}

SpEngineCode JudgeKnownWord(SpEngineCode found, Session& session) {
  if (session.Speaks(Language::kNorwegian) && session.hyphenMode == 0) SpCompoundSuggest(session);
  if (RefusesAccentedCapital(session)) {
    SpCheckRepeat(session);
    return SP_ENG_NOT_FOUND;
  }

  // Comes before HoldBackBeforePeriod, which can put session.word in lower case.
  const SpEngineCode checked = SpCheckCase(session);
  if (const std::optional<Fallback> fallback = HoldBackBeforePeriod(session)) {
    return MayOwnPeriod(session) ? RetryWithPeriod(*fallback, session) : checked;
  }
  // A correction from the lookup outranks the case check, while a plain SP_ENG_FOUND gives way to
  // whatever else that check says.
  return checked == SP_ENG_FOUND || found == SP_ENG_CORRECTED ? found : checked;
}

SpEngineCode RetryAsAbbreviation(Session& session) {
  if (!MayOwnPeriod(session)) return CheckDottedAbbreviation(session);

  AppendPeriod(session);
  SpEngineCode result = LookUpWithPeriod(session);
  // The period is still on the word here, as this check requires. It comes off only when both
  // trials fail, so a success leaves it in the word and in checkEnd.
  if (result == SP_ENG_NOT_FOUND) result = CheckDottedAbbreviation(session);
  if (result == SP_ENG_NOT_FOUND) RemovePeriod(session);
  return result;
}

bool ChecksHyphenParts(const Session& session) {
  return session.hyphenMask.first_word() != 0 &&
         (session.Speaks(Language::kEnglish) || session.Speaks(Language::kItalian) ||
          session.Speaks(Language::kSpanish));
}

// The order matters: each chance runs only while the ones before it gave SP_ENG_NOT_FOUND, and the
// check for repetition only after all have failed.
SpEngineCode JudgeUnknownWord(Session& session) {
  SpEngineCode result = SP_ENG_NOT_FOUND;
  if (session.Speaks(Language::kEnglish)) result = SpCheckOrdinal(session);
  if (result == SP_ENG_NOT_FOUND) result = RetryAsAbbreviation(session);
  if (result == SP_ENG_NOT_FOUND && ChecksHyphenParts(session)) {
    result = SpCheckHyphenParts(session);
  }
  if (result == SP_ENG_NOT_FOUND) SpCheckRepeat(session);
  return result;
}

}  // namespace

SpEngineCode VerifyWord(SpEngineCode prepared, Session& session) {
  const SpEngineCode found = LookUp(prepared, session);
  return found == SP_ENG_NOT_FOUND ? JudgeUnknownWord(session) : JudgeKnownWord(found, session);
}

SpEngineCode VerifyWithoutLookup(Session& session) {
  if (SpUserDictsCheck(session.word, session) == SP_ENG_FOUND) return SP_ENG_FOUND;
  if (session.wordFlags.Has(SP_WORD_EXCLUDED)) return SP_ENG_NOT_FOUND;

  // Compared in lower case, so "The the" is a repetition. The comparison has to come before
  // prevWord is overwritten. The two returns above leave prevWord as it was.
  std::string lowered = SpLowerCopy(session.written);
  session.wordFlags.SetIf(lowered == session.prevWord, SP_WORD_REPEATED);
  session.prevWord = std::move(lowered);
  return session.wordFlags.Has(SP_WORD_CORRECTION_CERTAIN) ? SP_ENG_CORRECTED : SP_ENG_ACCEPTED;
}

}  // namespace qx::spell
