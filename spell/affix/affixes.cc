/*
 * Looks affixes up in the dictionary's affix table and keeps the outcome in the shared Session. A
 * step finds an affix, records it, and looks the stem up with IsKnown; TakesPrefix then compares
 * the stem's classes with the recorded prefix. That order matters, because TakesPrefix reads
 * whatever was recorded and looked up last. Flag and SpSetCorrection store a verdict in the
 * session and return the engine code that goes with it.
 */
#include "spell/affix/affixes.h"

#include "spell/characters.h"
#include "spell/dictionary/affix_table.h"
#include "spell/verify/lookup.h"

namespace qx::spell {
namespace {

std::optional<Affix> Find(std::string_view text, AffixKind kind, const Session& session) {
  const bool prefix = kind == AffixKind::kPrefix;
  if (text.size() > (prefix ? kMaxPrefixLength : kMaxSuffixLength)) return std::nullopt;
  const auto entry = SpAffixLookup(session.dictionary().table(Table::kAffixes), text);
  // One table holds both kinds, so a text that is listed as the other kind counts as not found.
  if (!entry || entry->is_prefix() != prefix) return std::nullopt;
  return Affix{std::string(text), entry->info};
}

}  // namespace

std::optional<Affix> FindPrefix(std::string_view text, const Session& session) {
  return Find(text, AffixKind::kPrefix, session);
}

std::optional<Affix> FindSuffix(std::string_view text, const Session& session) {
  return Find(text, AffixKind::kSuffix, session);
}

void RecordPrefix(const Affix& prefix, Session& session) {
  session.prefix = prefix.text;
  session.match.affixes.prefix_info = prefix.info;
  session.match.traits.Set(Trait::kPrefixFound);
}

void RecordSuffix(const Affix& suffix, Session& session) {
  session.suffix = suffix.text;
  session.match.affixes.suffix_info = suffix.info;
  session.match.traits.Set(Trait::kSuffixFound);
}

// The info of the affix stays in the match, so the text or the trait has to be checked before that
// info is used.
void SpClearAffix(Session& session, AffixKind kind) {
  const bool prefix = kind == AffixKind::kPrefix;
  (prefix ? session.prefix : session.suffix).clear();
  session.match.traits.Clear(prefix ? Trait::kPrefixFound : Trait::kSuffixFound);
}

bool IsKnown(std::string_view word, Session& session) {
  return SpLookupAnywhere(word, session) == SP_ENG_FOUND;
}

bool TakesPrefix(const Session& session) {
  return session.lookupFlags.Has(SP_LOOKUP_USER_WORD) ||
         (session.match.classes.affix_class & session.match.affixes.prefix_info) != 0;
}

bool BeginsWithVowelOrH(std::string_view word) {
  return IsVowel(CharAt(word, 0)) || Is(CharClass::kLetterH, CharAt(word, 0));
}

SpEngineCode Flag(SpWordFlag reason, Session& session) {
  session.wordFlags.Set(reason);
  return SP_ENG_FLAGGED;
}

SpEngineCode SpSetCorrection(std::string_view stem, Session& session) {
  const std::string correction = std::string(stem) + session.suffix;
  // The prefix is counted but is not part of the correction: for "lhomme" the correction is
  // "homme", and the length tested is 2 + 5.
  if (session.prefix.size() + correction.size() > kMaxWordLength) return SP_ENG_NOT_FOUND;
  session.suggestions.SetCorrection(correction);
  session.match.route.Set(Route::kCorrection);
  return SP_ENG_CORRECTED;
}

}  // namespace qx::spell
