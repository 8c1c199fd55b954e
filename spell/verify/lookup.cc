/*
 * Looks a word up, from the cheapest source to the dearest. The user dictionaries come first and
 * can also veto a word; then come the cache of earlier hits, the table of frequent words and the
 * main dictionary. A miss leads to the spelling variants of Dutch and of the French of France.
 * Each source leaves its homographs, flags and route in the session, where the case check picks
 * them up.
 */
#include "spell/verify/lookup.h"

#include <algorithm>
#include <string>

#include "spell/accents.h"
#include "spell/user/user_words.h"
#include "spell/verify/french_capitals.h"
#include "spell/verify/main_lookup.h"
#include "spell/word_hash.h"

namespace qx::spell {
namespace {

CaseClass CaseOf(const Homograph& homograph) { return homograph.capitals.kind; }

// Whether an entry that asks for `required` capitals can vouch for the word without its mask.
bool CaseSuffices(CaseClass required, const Session& session) {
  const CaseClass written = session.match.capitals.kind;
  return written >= required && written != CaseClass::kMixed;
}

bool SpCacheLookup(std::string_view word, WordHash hash, Session& session) {
  const CachedEntry* cached = session.engine.cache.Find(word, hash);
  if (cached == nullptr || !CaseSuffices(cached->lowest_case, session)) return false;

  Flags<EntryFlag>& flags = session.engine.entryFlags;
  // The flag about compounds has to survive caching, as the check of a word after a hyphen reads
  // it from the homographs.
  flags.SetIf(cached->flags.Has(EntryFlag::kEndsCompound), EntryFlag::kEndsCompound);
  flags.SetIf(cached->flags.Has(EntryFlag::kKeepsHyphen), EntryFlag::kKeepsHyphen);
  session.match.english = cached->english;
  session.match.homographs.SetOnly({Capitals::Uniform(cached->lowest_case, word.size()), flags});
  return true;
}

// Caches the word that the main dictionary has just found.
bool SpCacheInsert(std::string_view word, WordHash hash, Session& session) {
  using enum EntryFlag;
  // A hit vouches for every homograph, and cannot tell that one of them needs a closer look.
  const Homographs& homographs = session.match.homographs;
  for (const Homograph& homograph : homographs.all()) {
    if (homograph.flags.HasAny(kFlagged, kFlaggedLowerCase, kTwoWords, kHasSplitPoint))
      return false;
  }
  // The least demanding homograph sets the class: if both "Foo" and "foo" are listed, kLower is
  // cached and either form will hit. std::ranges::min needs at least one homograph here.
  const CaseClass lowest = CaseOf(std::ranges::min(homographs.all(), {}, CaseOf));
  if (lowest == CaseClass::kMixed) return false;

  Flags<EntryFlag> flags = session.engine.entryFlags;
  // The entry has room for one set of flags, so a homograph that can end a compound takes
  // precedence.
  if (homographs[0].flags.Has(kEndsCompound)) {
    flags = homographs[0].flags;
  } else if (homographs[1].flags.Has(kEndsCompound)) {
    flags = homographs[1].flags;
  }
  return session.engine.cache.Insert(word, hash, {lowest, flags, session.match.english});
}

// The table is three arrays of equal length, one after the other: lengths, high hash bytes and low
// hash bytes. With 100 slots, slot 7 is read at 7, 107 and 207. A word is recognised by its length
// and its hash, as its letters are not stored.
bool SpFrequentLookup(std::string_view word, WordHash hash, Session& session) {
  const std::string_view table = AsText(session.dictionary().table(Table::kFrequentWords));
  const size_t slot_count = table.size() / kFrequentArrays;
  if (slot_count == 0) return false;

  const bool english = session.Speaks(Language::kEnglish);
  for (const size_t slot : FrequentSlots(hash, slot_count)) {
    const uint8_t length_byte = Byte(table[slot]);
    const uint8_t high_byte = Byte(table[slot_count + slot]);
    const uint8_t low_byte = Byte(table[2 * slot_count + slot]);
    if ((length_byte & kFrequentLengthMask) != word.size() || low_byte != hash.low_byte() ||
        (high_byte & ~kFrequentInitialCapital) != hash.high_byte() ||
        (!english && (length_byte & kBothDialects & session.dialect) == 0)) {
      continue;
    }
    const CaseClass required =
        (high_byte & kFrequentInitialCapital) != 0 ? CaseClass::kInitial : CaseClass::kLower;
    // Goes on instead of giving up, since another slot may hold the word with a lower class.
    if (!CaseSuffices(required, session)) continue;

    if (english) {
      session.match.english =
          Flags<EnglishBit>(length_byte >> kFrequentEnglishShift & kArticleBits);
    }
    if (session.dictionary().has_affixes()) session.engine.entryFlags = {};
    // The mask is built from the written class, not the required one, so that a word in all
    // capitals agrees with its homograph.
    const PositionMask mask = Capitals::Uniform(session.match.capitals.kind, word.size()).mask;
    session.match.homographs.SetOnly({{required, mask}, session.engine.entryFlags});
    return true;
  }
  return false;
}

SpEngineCode LookUpInDictionary(std::string_view word, Session& session) {
  // Neither table knows whether a word may stand beside a hyphen.
  const SpTrimFlags& beside = session.trimFlags;
  const WordHash hash = SpWordHash(word);
  Flags<Route>& route = session.match.route;
  // The cache may be used after a leading hyphen because it keeps kEndsCompound.
  if (!beside.trailingHyphen && SpCacheLookup(word, hash, session)) {
    route.Set(Route::kCache);
    return SP_ENG_FOUND;
  }
  if (!beside.trailingHyphen && !beside.leadingHyphen && SpFrequentLookup(word, hash, session)) {
    route.Set(Route::kFrequentWords);
    return SP_ENG_FOUND;
  }

  if (SpMainLookup(word, session) != SP_ENG_FOUND) return SP_ENG_NOT_FOUND;
  route.Set(Route::kMainDictionary);
  // Returns before the insertion, so a flagged word is judged afresh each time.
  if (session.engine.entryFlags.Has(EntryFlag::kFlaggedLowerCase)) {
    session.wordFlags.Set(SP_WORD_FLAGGED);
    route.Set(Route::kFlagged);
    return SP_ENG_FLAGGED;
  }
  route.SetIf(SpCacheInsert(word, hash, session), Route::kCached);
  return SP_ENG_FOUND;
}

// Dutch may stress any vowel with an accent.
SpEngineCode LookUpWithoutStress(std::string_view word, Session& session) {
  std::string plain(word);
  SpStripAccents(plain, Strip::kGraveAndAcute, session.match.traits);
  session.suggestions.SetCorrection(plain);
  if (SpMainLookup(plain, session) != SP_ENG_FOUND) return SP_ENG_NOT_FOUND;
  session.match.traits.Set(Trait::kFoundAsVariant);
  session.match.route.Set(Route::kCorrection);
  return SP_ENG_CORRECTED;
}

SpEngineCode LookUpVariants(std::string_view word, Session& session) {
  if (session.Speaks(Language::kDutch)) return LookUpWithoutStress(word, session);

  const CaseClass written = session.match.capitals.kind;
  // A word in lower case hides no accent. With only an initial capital the first letter must be a
  // vowel: "Ecole" is tried, "Maison" is not, "MAISON" is.
  const bool may_hide_accent =
      written > CaseClass::kInitial || (written == CaseClass::kInitial && IsVowel(word[0]));
  if (session.SpeaksFranceFrench() && may_hide_accent) return SpFrenchCapitals(word, session);
  return SP_ENG_NOT_FOUND;
}

}  // namespace

SpEngineCode SpLookupWord(std::string_view word, Session& session) {
  if (SpUserDictsCheck(word, session) == SP_ENG_FOUND) return SP_ENG_FOUND;
  // An exclusion must stop the search here, or the main dictionary could still accept the word.
  // The test for an empty word also protects the read of word[0] in LookUpVariants.
  if (session.wordFlags.Has(SP_WORD_EXCLUDED) || word.empty() ||
      word.size() > session.dictionary().max_word_length()) {
    return SP_ENG_NOT_FOUND;
  }

  SpEngineCode result = LookUpInDictionary(word, session);
  if (result == SP_ENG_FLAGGED) return result;
  // Tested before the variants, so that such an entry is reported as two words and not respelt.
  if (session.engine.entryFlags.Has(EntryFlag::kTwoWords)) {
    session.lookupFlags.Set(SP_LOOKUP_TWO_WORDS);
    return SP_ENG_NOT_FOUND;
  }
  if (result == SP_ENG_NOT_FOUND) result = LookUpVariants(word, session);

  Homographs& homographs = session.match.homographs;
  // Puts the lowest class first, as the case check mostly reads the first homograph. Equal classes
  // keep their order.
  if (homographs.size() > 1) std::ranges::stable_sort(homographs.all(), {}, CaseOf);
  return result;
}

// Asks the main dictionary directly, without the cache, the frequent words or the variants, and
// leaves the homographs unsorted.
SpEngineCode SpLookupAnywhere(std::string_view word, Session& session) {
  if (SpUserDictsCheck(word, session) == SP_ENG_FOUND) return SP_ENG_FOUND;
  return SpMainLookup(word, session);
}

}  // namespace qx::spell
