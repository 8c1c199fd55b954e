/*
 * Verifies a word by looking it up whole, by splitting it into compound parts, or both, in an
 * order that depends on a trailing hyphen or apostrophe. SpCompoundVerify runs the stages: a first
 * attempt, Retry if that found nothing, SettleCorrection for a correction, then ConsiderSplitForms
 * for spellings that change at a line break. The stages share the session and its work area, and
 * hand on a Progress whose is_final skips what remains. Route::kCompound marks a word accepted by
 * its parts, and later stages choose their path by it.
 */
#include "spell/compound/verify.h"

#include <string>

#include "spell/characters.h"
#include "spell/compound/parts.h"
#include "spell/compound/retries.h"
#include "spell/compound/split.h"
#include "spell/compound/split_forms.h"
#include "spell/verify/lookup.h"

namespace qx::spell {
namespace {

using enum CompoundFlag;

// A running result, and whether the steps that remain are to be skipped.
struct Progress {
  SpEngineCode result;
  bool is_final = false;
};

Progress Final(SpEngineCode result) { return {result, true}; }

SpEngineCode CorrectedOrFound(const Session& session) {
  return session.HasCorrection() ? SP_ENG_CORRECTED : SP_ENG_FOUND;
}

// SP_ENG_FLAGGED outlasts the split-form step: ConsiderSplitForms returns it in place of any
// respelt result, unless the word was already marked as corrected.
SpEngineCode FlagWithHyphen(Session& session) {
  session.wordFlags.Set(SP_WORD_EXTENDS_AT_END);
  return SP_ENG_FLAGGED;
}

bool MayStandBeforeHyphen(const Session& session) {
  const Homographs& homographs = session.match.homographs;
  return homographs[0].capitals.kind == CaseClass::kAllCapitals ||
         homographs[1].capitals.kind == CaseClass::kAllCapitals ||
         (session.engine.entryFlags.Has(EntryFlag::kBeginsCompound) &&
          !session.compound.CompoundFlags.Has(kNotBeforeHyphen));
}

// Before a hyphen the split comes first, and the whole word is looked up only when no split is
// found. A word found whole must still pass MayStandBeforeHyphen, or it is flagged.
SpEngineCode VerifyBeforeHyphen(Session& session) {
  Flags<CompoundFlag>& flags = session.compound.CompoundFlags;
  SpEngineCode result = SpCompoundSplit(session);
  if (result == SP_ENG_FOUND) {
    session.wordFlags.SetIf(
        flags.HasAny(kJoined, kHasTwoLetters, kHasThreeLetters, kDiffersByDiaeresis),
        SP_WORD_EXTENDS_AT_END);
    session.match.route.Set(Route::kCompound);
  } else if (result == SP_ENG_NOT_FOUND) {
    result = SpLookupWord(session.word, session);
    if (result != SP_ENG_NOT_FOUND && !MayStandBeforeHyphen(session))
      return FlagWithHyphen(session);
  } else if (flags.Has(kAlternative) && session.compound.correction == session.word) {
    // The correction is the word itself, so there is nothing to correct. Swapping kAlternative for
    // kJoined and emptying the suggestion keeps later steps from reporting one.
    flags.Clear(kAlternative);
    flags.Set(kJoined);
    session.suggestions.SetCorrection("");
    return FlagWithHyphen(session);
  }
  return result;
}

Progress VerifyBeforeApostrophe(Session& session) {
  SpEngineCode result = SpLookupWord(session.word, session);
  if (result != SP_ENG_NOT_FOUND) {
    // The entry was found with its apostrophe, so the apostrophe belongs to the word and no longer
    // counts as trailing.
    session.trimFlags.trailingApostrophe = false;
    return {result};
  }
  // Needs a word of at least one byte. "hans'" has five bytes and is tried as the four of "hans";
  // session.word is shortened only if that is found, so a failed attempt leaves it whole for
  // Retry.
  const std::string bare = session.word.substr(0, session.word.size() - 1);
  result = SpLookupWord(bare, session);
  if (result != SP_ENG_NOT_FOUND) session.word = bare;
  return {result, session.lookupFlags.Has(SP_LOOKUP_USER_WORD)};
}

// After a hyphen a German noun has no capital.
SpEngineCode LookUpWhole(Session& session) {
  // A reference into the session, so the change is seen by the lookup and must be undone before
  // returning.
  CaseClass& kind = session.match.capitals.kind;
  const CaseClass written = kind;
  if (session.Speaks(Language::kGerman) && session.trimFlags.leadingHyphen) {
    kind = CaseClass::kInitial;
  }
  const SpEngineCode result = SpLookupWord(session.word, session);
  kind = written;
  return result;
}

// German compounds are nouns.
bool CannotBeCompound(const Session& session) {
  return session.Speaks(Language::kGerman) && !session.match.capitals.any() &&
         !session.trimFlags.leadingHyphen && !session.lookupFlags.Has(SP_LOOKUP_TWO_WORDS) &&
         !Is(CharClass::kDigit, CharAt(session.word, 0));
}

Progress VerifyWholeOrSplit(Session& session) {
  SpEngineCode result = LookUpWhole(session);
  if (session.lookupFlags.Has(SP_LOOKUP_USER_WORD) ||
      (session.trimFlags.trailingPeriod && session.word.ends_with('.'))) {
    // Final even when nothing was found: neither a split nor Retry follows.
    return Final(result);
  }
  if (result != SP_ENG_NOT_FOUND) return {result};
  if (session.lookupFlags.Has(SP_LOOKUP_TWO_WORDS)) return Final(SpCompoundRetries(session));
  if (CannotBeCompound(session) || session.wordFlags.Has(SP_WORD_EXCLUDED)) return Final(result);

  result = SpCompoundSplit(session);
  if (result == SP_ENG_FOUND) {
    // Without this the caller would take the word for a listed one and look for another spelling
    // of the whole word instead of its parts.
    session.match.route.Set(Route::kCompound);
    if (session.Speaks(Language::kDutch)) session.match.traits.Clear(Trait::kAccentsRemoved);
  }
  if (session.trimFlags.leadingHyphen) session.match.homographs[0].capitals.mask.Clear(0);
  return {result};
}

Progress VerifyByNeighbours(Session& session) {
  if (session.trimFlags.trailingHyphen) return {VerifyBeforeHyphen(session)};
  if (session.trimFlags.trailingApostrophe) return VerifyBeforeApostrophe(session);
  return VerifyWholeOrSplit(session);
}

// The lookup has left the Dutch word without its stress accents as the suggestion text.
Progress RetryWithoutStress(Session& session) {
  Flags<Trait>& traits = session.match.traits;
  if (!traits.Has(Trait::kAccentsRemoved)) {
    session.suggestions.Clear();
    return {SP_ENG_NOT_FOUND};
  }
  const ScopedWord plain(std::string(session.suggestions.correction()), session);
  if (SpCompoundSplit(session) == SP_ENG_NOT_FOUND) {
    traits.Clear(Trait::kAccentsRemoved);
    return Final(SP_ENG_NOT_FOUND);
  }
  session.match.route.Set(Route::kCompound);
  session.match.route.Set(Route::kCorrection);
  traits.Set(Trait::kFoundAsVariant);
  return {SP_ENG_CORRECTED};
}

Progress Retry(Session& session) {
  Flags<CompoundFlag>& flags = session.compound.CompoundFlags;
  // Clears what the failed attempt left, so that the flag tests below see only what
  // SpHyphenatedCompound sets. The rest of the work area stays.
  session.match.homographs.Clear();
  session.engine.entryFlags = {};
  flags = {};

  const SpEngineCode result =
      session.hyphenMask.empty() ? SP_ENG_NOT_FOUND : SpHyphenatedCompound(session);
  if (result != SP_ENG_NOT_FOUND) {
    session.match.route.SetIf(session.trimFlags.trailingHyphen, Route::kCompound);
    if (flags.Has(kAlternative)) return Final(SP_ENG_CORRECTED);
    if (flags.HasAny(kHasTwoLetters, kHasThreeLetters)) return Final(CorrectedOrFound(session));
    return {result};
  }
  if (session.Speaks(Language::kGerman)) return {SpCompoundRetries(session)};
  return session.Speaks(Language::kDutch) ? RetryWithoutStress(session) : Final(result);
}

void PublishCorrection(Session& session) {
  const CompoundWorkArea& area = session.compound;
  // The flag tells which spelling is the broken one. With three letters at the junction it is the
  // word; with two it is the other spelling, which has one letter more.
  if (area.CompoundFlags.Has(kHasThreeLetters)) {
    session.lookupFlags.Set(SP_LOOKUP_WORD_IS_SPLIT_FORM);
  } else if (area.CompoundFlags.Has(kHasTwoLetters)) {
    session.lookupFlags.Set(SP_LOOKUP_ALT_IS_SPLIT_FORM);
  }
  // Here the word stands as written and the other spelling is only offered beside it, so neither
  // the correction nor SP_WORD_COMPOUND_CORRECTED is set.
  if (area.CompoundFlags.Has(kOtherSpelling)) {
    session.altWord = area.correction;
    session.lookupFlags.Set(SP_LOOKUP_HAS_ALT_WORD);
  } else {
    session.suggestions.SetCorrection(area.correction);
    session.wordFlags.Set(SP_WORD_COMPOUND_CORRECTED);
    session.match.route.Set(Route::kCorrection);
  }
  session.wordFlags.SetIf(session.trimFlags.trailingHyphen, SP_WORD_EXTENDS_AT_END);
}

Progress SettleCorrection(Session& session) {
  const CompoundWorkArea& area = session.compound;
  // Read before PublishCorrection, which may set the same flag. The test further down asks about
  // the state on entry.
  const bool published = session.wordFlags.Has(SP_WORD_COMPOUND_CORRECTED);
  if (!published) {
    if (!area.correction.empty()) PublishCorrection(session);
    session.match.route.Set(Route::kCompound);
  }
  if (area.CompoundFlags.Has(kAlternative)) return Final(SP_ENG_CORRECTED);
  // A piece with a split point goes on to ConsiderSplitForms when soft hyphens are not in force,
  // since its spelling may still have to be made unbroken.
  if (!published && (session.hyphenMode != 0 || !area.has_split_point())) {
    return Final(CorrectedOrFound(session));
  }
  return {SP_ENG_CORRECTED};
}

SpEngineCode ConsiderSplitForms(SpEngineCode result, Session& session) {
  const bool corrected = session.wordFlags.Has(SP_WORD_COMPOUND_CORRECTED);
  SpEngineCode respelt = result;
  if (corrected || session.match.route.Has(Route::kCompound)) {
    // Called for a corrected word too, for what it changes in the session; its result is then
    // dropped.
    respelt = SpCompoundHyphenForm(session);
  } else if (result != SP_ENG_NOT_FOUND && session.hyphenMode == 0 && SpCompoundSuggest(session)) {
    respelt = SP_ENG_FOUND;
  }
  if (corrected) return SP_ENG_CORRECTED;
  return result == SP_ENG_FLAGGED ? result : respelt;
}

}  // namespace

SpEngineCode SpCompoundVerify(Session& session) {
  // Also drops search_in_vain, so a remembered search cannot outlive this verification.
  session.compound = {};
  Progress progress = VerifyByNeighbours(session);
  const bool listed = progress.result == SP_ENG_FOUND && !session.match.route.Has(Route::kCompound);
  // A final SP_ENG_NOT_FOUND leaves here and so never reaches Retry.
  if (progress.is_final || (listed && session.hyphenMode != 0)) return progress.result;

  if (progress.result == SP_ENG_NOT_FOUND) progress = Retry(session);
  if (progress.result == SP_ENG_NOT_FOUND) return progress.result;
  if (progress.result == SP_ENG_CORRECTED && !progress.is_final) {
    progress = SettleCorrection(session);
  }
  return progress.is_final ? progress.result : ConsiderSplitForms(progress.result, session);
}

}  // namespace qx::spell
