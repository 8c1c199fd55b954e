/*
 * Decides whether a word that was found may stand as it is written. SpCheckCase first handles what
 * depends on the neighbouring text: the article, a repetition and soft hyphens. For languages
 * other than English it then forms an interim result from the entry's flags and the hyphens beside
 * the word. CheckCapitals comes last and either passes that result on or replaces it with a
 * correction. The steps talk through the session's flags, so their order matters.
 */
#include "spell/verify/check_case.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "spell/characters.h"
#include "spell/verify/affix_case.h"
#include "spell/verify/match_case.h"

namespace qx::spell {
namespace {

// The list is separated by single spaces.
bool SpInWordList(std::string_view word, std::string_view list) {
  while (!list.empty()) {
    const std::string_view listed = list.substr(0, list.find(' '));
    if (listed == word) return true;
    // The last word has no space after it, so the step is capped at what is left; remove_prefix
    // must not go past the end.
    list.remove_prefix(std::min(listed.size() + 1, list.size()));
  }
  return false;
}

void CheckArticle(Session& session) {
  const Flags<EnglishBit> english = session.match.english;
  const std::string_view previous = session.prevWord;
  session.caseFlags.SetIf(previous == "a" && english.Has(EnglishBit::kTakesAn), SP_CASE_NEEDS_AN);
  // "an" is wrong only before a word without any article bit, whereas "a" is wrong only before one
  // with kTakesAn. A word with some other bit passes after both.
  session.caseFlags.SetIf(previous == "an" && english.bits() == 0, SP_CASE_NEEDS_A);
}

// A word breaks at its own hyphens without the help of a split point.
void ClearSplitsOnHyphens(PositionMask& splits, std::string_view text, const Session& session) {
  // Split positions do not count a leading apostrophe. In "'a-b" the hyphen is at 2 in the text
  // and clears split 1.
  const size_t shift = text.starts_with('\'') ? 1 : 0;
  for (size_t position = shift; position < text.size(); ++position) {
    // If there is a correction, the hyphen counts only where the correction has one at the same
    // position.
    const bool hyphen_stays =
        !session.HasCorrection() || CharAt(session.suggestions.correction(), position) == '-';
    if (text[position] == '-' && hyphen_stays) splits.Clear(position - shift);
  }
}

void CheckSoftHyphens(Session& session) {
  if (session.hyphenMode != 0) {
    ClearSplitsOnHyphens(session.splitMaskA, session.word, session);
    if (session.lookupFlags.Has(SP_LOOKUP_HAS_ALT_WORD)) {
      ClearSplitsOnHyphens(session.splitMaskB, session.altWord, session);
    }
  }
  const PositionMask soft = session.match.soft_hyphens;
  // Compared after the word's own hyphens are cleared, so that these are not taken for splits
  // without a soft hyphen.
  if (soft == session.splitMaskA || session.lookupFlags.Has(SP_LOOKUP_RESPELT_AT_SPLIT)) return;

  // Split points may go unused, but each soft hyphen needs one. With splits at 3 and 7, a soft
  // hyphen at 3 is right and one at 4 is misplaced.
  const bool misplaced =
      session.hyphenMode != 0 && (soft.Has(0) || !session.splitMaskA.Covers(soft));
  session.wordFlags.SetIf(misplaced || session.lookupFlags.Has(SP_LOOKUP_WORD_IS_SPLIT_FORM),
                          SP_WORD_BAD_SOFT_HYPHEN);
}

SpEngineCode JudgeEntryFlags(Session& session) {
  const Flags<EntryFlag> flags = session.engine.entryFlags;
  MatchRecord& match = session.match;
  session.wordFlags.SetIf(
      flags.Has(EntryFlag::kKeepsStress) && match.traits.Has(Trait::kPrefixFound),
      SP_WORD_EXTENDS_AT_START);

  // A flagged entry counts against the word only when it is the whole word, not a part of a
  // compound or a stem with affixes.
  const bool stands_alone = !match.route.Has(Route::kCompound) &&
                            !match.traits.HasAny(Trait::kSuffixFound, Trait::kPrefixFound);
  if (!flags.Has(EntryFlag::kFlagged) || !stands_alone) return SP_ENG_FOUND;
  session.wordFlags.Set(SP_WORD_FLAGGED);
  match.route.Set(Route::kFlagged);
  return session.HasCorrection() ? SP_ENG_CORRECTED : SP_ENG_FLAGGED;
}

bool IsCompound(const Session& session) {
  return session.dictionary().has_compounds() && session.match.route.Has(Route::kCompound);
}

bool MayFollowHyphen(const Session& session) {
  const Homographs& homographs = session.match.homographs;
  return IsCompound(session) || homographs[0].flags.Has(EntryFlag::kEndsCompound) ||
         homographs[1].flags.Has(EntryFlag::kEndsCompound);
}

// The tail of a compound has no capital of its own, even if it is a noun.
SpEngineCode JudgeTailAfterHyphen(Session& session) {
  if (!session.match.capitals.any()) return SP_ENG_FOUND;
  session.SetCertainCorrection(session.HasCorrection() ? session.suggestions.correction()
                                                       : session.word);
  return SP_ENG_CORRECTED;
}

SpEngineCode JudgeBeforeHyphen(SpEngineCode so_far, Session& session) {
  Flags<SpWordFlag>& flags = session.wordFlags;
  const bool has_affixes = session.dictionary().has_affixes();
  // For such a compound the earlier result stands, unless SP_WORD_EXTENDS_AT_END is already set
  // and there is no correction.
  if (IsCompound(session) && !has_affixes) {
    if (session.HasCorrection()) {
      flags.SetIf(flags.Has(SP_WORD_COMPOUND_CORRECTED), SP_WORD_EXTENDS_AT_END);
      return so_far;
    }
    return flags.Has(SP_WORD_EXTENDS_AT_END) ? SP_ENG_FLAGGED : so_far;
  }
  // From here on `so_far` is dropped: the result depends on the correction and on whether the
  // dictionary has affixes.
  flags.SetIf(has_affixes, SP_WORD_EXTENDS_AT_END);
  if (session.HasCorrection()) return SP_ENG_CORRECTED;
  return has_affixes ? SP_ENG_FLAGGED : SP_ENG_FOUND;
}

void RequireCapitalAtSplit(Session& session) {
  MatchRecord& match = session.match;
  if (!match.capital_split || session.hyphenMask.empty()) return;
  // Works on a copy, because SetOnly replaces the whole list that the homograph comes from. The
  // class becomes kMixed since the capital at the split lies inside the word.
  Homograph compound = match.homographs[0];
  compound.capitals.kind = CaseClass::kMixed;
  compound.capitals.mask.Set(*match.capital_split);
  match.homographs.SetOnly(compound);
}

// Dutch capitalises an initial "ij" as one letter.
SpEngineCode CheckInitialIj(Session& session) {
  const Capitals written = session.match.capitals;
  Capitals listed = session.match.homographs[0].capitals;
  listed.mask = listed.mask | PositionMask::First(2);
  if (listed.kind == written.kind || written.kind == CaseClass::kAllCapitals ||
      written.mask == listed.mask) {
    SpApplyCase(session.word, written);
    return SP_ENG_FOUND;
  }
  // kInitial stands for one capital, so the class must be kMixed for the mask to bring out two.
  if (written.kind == CaseClass::kInitial) listed.kind = CaseClass::kMixed;
  std::string corrected = session.word;
  SpApplyCase(corrected, listed);
  session.SetCertainCorrection(corrected);
  return SP_ENG_CORRECTED;
}

SpEngineCode MatchWordOrCorrection(Session& session) {
  // After a retry with the trailing period, the correction is that of the word without it.
  const bool retried_with_period =
      session.wordFlags.Has(SP_WORD_CORRECTION_CERTAIN) && session.trimFlags.trailingPeriod;
  if (retried_with_period || !session.HasCorrection()) return SpMatchCase(session.word, session);

  std::string correction(session.suggestions.correction());
  // Works on a copy, which is stored again only if it was found right, perhaps with its capitals
  // changed.
  const SpEngineCode result = SpMatchCase(correction, session);
  if (result == SP_ENG_FOUND) session.suggestions.SetCorrection(correction);
  return result;
}

// Gives `if_right` when the capitals need no correction.
SpEngineCode CheckCapitals(SpEngineCode if_right, Session& session) {
  if (session.Speaks(Language::kDutch) && session.word.starts_with("ij")) {
    return CheckInitialIj(session);
  }
  // A word already marked SP_WORD_FLAGGED is matched as a whole, even if it has an affix.
  const bool has_stem = session.HasAffix() && !session.wordFlags.Has(SP_WORD_FLAGGED);
  const SpEngineCode result = has_stem ? SpCheckAffixCase(session) : MatchWordOrCorrection(session);
  return result == SP_ENG_FOUND ? if_right : result;
}

}  // namespace

SpEngineCode SpCheckCase(Session& session) {
  const bool english = session.Speaks(Language::kEnglish);
  // Must come before SpCheckRepeat, which overwrites the previous word that the article check
  // reads.
  if (english) CheckArticle(session);
  SpCheckRepeat(session);
  CheckSoftHyphens(session);
  if (english) return CheckCapitals(SP_ENG_FOUND, session);

  SpEngineCode interim = JudgeEntryFlags(session);
  if (session.trimFlags.leadingHyphen) {
    if (!MayFollowHyphen(session)) {
      session.wordFlags.Set(SP_WORD_EXTENDS_AT_START);
      interim = SP_ENG_FLAGGED;
    } else if (session.match.capitals.kind == CaseClass::kAllCapitals) {
      // All capitals say nothing about the tail's own capital, so the word goes on to the normal
      // check, and a flag from JudgeEntryFlags is dropped.
      interim = SP_ENG_FOUND;
    } else {
      return JudgeTailAfterHyphen(session);
    }
  }
  if (session.trimFlags.trailingHyphen) interim = JudgeBeforeHyphen(interim, session);
  // Must come before CheckCapitals, which judges by the homograph that is changed here.
  if (session.Speaks(Language::kGerman)) RequireCapitalAtSplit(session);
  return CheckCapitals(interim, session);
}

void SpCheckRepeat(Session& session) {
  if (session.checkStart == 0 && !session.word.empty() && session.word == session.prevWord) {
    if (SpInWordList(session.word, session.dictionary().repeat_exceptions())) {
      // A permitted repetition also drops the article flag that CheckArticle may just have set.
      session.caseFlags = {};
    } else {
      session.wordFlags.Set(SP_WORD_REPEATED);
    }
  }

  // Punctuation after a word lets it be said again.
  if (session.checkEnd + 1 != std::ssize(session.written)) {
    session.prevWord.clear();
  } else if (session.HasAffix()) {
    session.prevWord = session.prefix + session.word + session.suffix;
  } else {
    session.prevWord = session.word;
  }
}

}  // namespace qx::spell
