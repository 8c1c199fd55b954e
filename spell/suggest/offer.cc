/*
 * Decides whether a matched entry may be suggested and, if so, dresses it like the word that was
 * typed. SpOfferSuggestion takes the entry's flags, classes and affix data from the session, not
 * from its arguments, so it must run while the session still describes this entry. Unfit entries
 * are turned away before any text is built.
 */
#include "spell/suggest/offer.h"

#include <string>

#include "spell/accents.h"
#include "spell/affix/clitic_accept.h"
#include "spell/user/user_words.h"
#include "spell/verify/affix_case.h"

namespace qx::spell {
namespace {

bool FlagsAllowOffer(Capitals listed, const Session& session) {
  const Flags<EntryFlag> flags = session.engine.entryFlags;
  if (flags.Has(EntryFlag::kHasSplitPoint) && session.match.soft_hyphens.empty()) return false;
  return !flags.Has(EntryFlag::kTwoWords) || listed.any();
}

bool SpAffixClassFits(const Session& session) {
  if (!session.Speaks(Language::kPortuguese) && !session.Speaks(Language::kFrench) &&
      !session.Speaks(Language::kItalian)) {
    return true;
  }
  const MatchRecord& match = session.match;
  // One common bit is enough: class 6 fits prefix info 4, since 6 & 4 is 4, but not 1.
  if (!session.prefix.empty() && (match.classes.affix_class & match.affixes.prefix_info) == 0) {
    return false;
  }
  if (session.suffix.empty() || (match.classes.verb_flags & match.affixes.suffix_info) != 0) {
    return true;
  }
  return SpLowerCopy(session.suffix) == "-la" && MayBePronounLa(session);
}

bool IsFit(std::string_view entry, Capitals listed, const Session& session) {
  // Relies on the order of the CaseClass values. An entry as long as the word is kept, since it
  // may differ in little more than its capitals.
  const bool far_fetched_name =
      !session.Speaks(Language::kEnglish) && !session.match.capitals.any() &&
      listed.kind > CaseClass::kInitial && entry.size() != session.word.size();
  return FlagsAllowOffer(listed, session) && !far_fetched_name &&
         SpUserDictsVerify(entry, listed, session).verdict != UserVerdict::kExcluded &&
         SpAffixClassFits(session) && SpCliticAccept(entry, session);
}

// The class that the word lends to an entry.
CaseClass ClassOfWord(Capitals listed, const Session& session) {
  const Capitals written = session.match.capitals;
  const size_t start = session.prefix.size();
  // The mask counts from the start of the whole word, so after a prefix of 3 letters the stem's
  // first two are 3 and 4. "THe" without a prefix has 0 and 1 and gets kInitial.
  if (written.kind == CaseClass::kMixed && !listed.any() && written.mask.Has(start) &&
      written.mask.Has(start + 1)) {
    return CaseClass::kInitial;
  }
  const bool has_stem = session.dictionary().has_affixes() && session.HasAffix();
  return has_stem ? session.match.affixes.stem.kind : written.kind;
}

std::string WithAffixes(const std::string& stem, const Session& session) {
  // These are copies, because ApplyAffixCase changes its argument and the session's affixes serve
  // further entries.
  std::string prefix = session.prefix;
  std::string suffix = session.suffix;
  ApplyAffixCase(prefix, session.match.affixes.prefix_case);
  ApplyAffixCase(suffix, session.match.affixes.suffix_case);
  return prefix + stem + suffix;
}

}  // namespace

SpEngineCode SpOfferSuggestion(std::string_view entry, Capitals listed, Session& session) {
  if (!session.suggestions.HasRoomFor(entry.size())) return SP_ENG_ERROR;
  if (!IsFit(entry, listed, session)) return SP_ENG_NOT_FOUND;

  Flags<Trait>& traits = session.match.traits;
  std::string text(entry);
  SpApplyCase(text, listed, ClassOfWord(listed, session));
  // Comes after SpApplyCase, which settles the capitals, and before the affixes are joined on, so
  // they are left out of it.
  if (session.SpeaksFranceFrench()) SpStripAccents(text, Strip::kCapitals, traits);
  if (!traits.Has(Trait::kBareSuggestions)) text = WithAffixes(text, session);
  return session.suggestions.SpAddSuggestion(text) ? SP_ENG_FOUND : SP_ENG_NOT_FOUND;
}

}  // namespace qx::spell
