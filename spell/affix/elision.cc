/*
 * Handles the apostrophe between a short prefix and its stem, and guesses where one is missing or
 * stray. SpElisionSplit records the prefix in the session and looks the rest up; SpElisionAccept
 * or SpElisionRestMissing then judges it. RepairElision reads the prefix left there: with none it
 * tries to insert an apostrophe, and with a one-letter prefix it tries to remove it. The lookups
 * overwrite the session's match, so each test of classes must directly follow the lookup it
 * belongs to.
 */
#include "spell/affix/elision.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "spell/affix/clitic_accept.h"
#include "spell/characters.h"
#include "spell/dictionary/affix_table.h"
#include "spell/verify/french_capitals.h"
#include "spell/verify/main_lookup.h"

namespace qx::spell {
namespace {

constexpr std::string_view kElidingLetters = "cdjlmnstv";
constexpr size_t kOneLetterPrefix = 2;  // With its apostrophe.
constexpr size_t kMinRestToRepair = 2;

// Italian: a prefix with both of these may stand before a verb that has a pronoun attached.
constexpr uint16_t kPrefixOfVerbs = 0x0101;

bool ItalianElides(std::string_view rest, const Session& session) {
  const char first = CharAt(rest, 0);
  // Before "i" or a consonant the second letter decides: "l'italiano" passes, while "l'ieri" does
  // not, because its "i" stands before another vowel.
  if (first == 'i' || !BeginsWithVowelOrH(rest)) return !IsVowel(CharAt(rest, 1));
  if ((session.match.affixes.prefix_info & kPrefixNeedsI) != 0) return false;
  // "c'" passes only before a front vowel; the other prefixes that get this far pass before any
  // vowel or "h".
  return Is(CharClass::kFrontVowel, first) || session.prefix != "c'";
}

SpEngineCode SpElisionAccept(std::string_view rest, Session& session) {
  if (session.wordFlags.Has(SP_WORD_EXCLUDED)) return SP_ENG_NOT_FOUND;
  bool elides = true;
  if (session.Speaks(Language::kItalian)) elides = ItalianElides(rest, session);
  // TakesPrefix lets a user's word take any prefix, so for French the first letter is tested here
  // instead.
  if (session.Speaks(Language::kFrench) && session.lookupFlags.Has(SP_LOOKUP_USER_WORD)) {
    elides = BeginsWithVowelOrH(rest);
  }
  return elides ? SP_ENG_FOUND : Flag(SP_WORD_PREFIX_DISAGREES, session);
}

// Whether the main dictionary holds the word only so that it verifies. The repairs below guess at a
// missing or a stray apostrophe and propose what they find as the one correction, which such a word
// never is. Leaves the session's match as it was.
bool OnlyVerifies(std::string_view word, Session& session) {
  const MatchRecord match = session.match;
  const Flags<EntryFlag> flags = session.engine.entryFlags;
  const uint16_t entry_class = session.engine.entryClass;
  const PositionMask splits = session.splitMaskA;
  // One homograph without the flag makes the answer false, and so does a word that the main
  // dictionary lacks. The homographs have to be read before the old match is put back.
  const bool only = SpMainLookup(word, session) == SP_ENG_FOUND &&
                    std::ranges::all_of(session.match.homographs.all(), [](const Homograph& found) {
                      return found.flags.Has(EntryFlag::kOnlyVerifies);
                    });
  session.match = match;
  session.engine.entryFlags = flags;
  session.engine.entryClass = entry_class;
  session.splitMaskA = splits;
  return only;
}

std::string WithoutApostrophe(const Session& session) {
  // Counts on the apostrophe being the second character, so callers first make sure that the
  // prefix is one letter long.
  return std::string(session.word).erase(1, 1);
}

SpEngineCode CorrectToOneWord(Session& session) {
  // The prefix goes before the correction is set, so that it is not counted in the length:
  // "c'hose" gives "chose" with no prefix.
  SpClearAffix(session, AffixKind::kPrefix);
  session.wordFlags.Set(SP_WORD_ELISION_CHANGED);
  return SpSetCorrection(WithoutApostrophe(session), session);
}

Finding ItalianRestMissing(Session& session) {
  if ((session.match.affixes.prefix_info & kPrefixOfVerbs) == kPrefixOfVerbs) return std::nullopt;
  if (session.prefix.size() != kOneLetterPrefix ||
      SpMainLookup(WithoutApostrophe(session), session) != SP_ENG_FOUND ||
      OnlyVerifies(WithoutApostrophe(session), session)) {
    return SP_ENG_NOT_FOUND;
  }
  // SpElisionRestMissing may have set this flag, which has no meaning once the prefix is dropped.
  session.wordFlags.Clear(SP_WORD_PREFIX_DISAGREES);
  return CorrectToOneWord(session);
}

bool MayHideAccents(const Session& session) {
  return session.SpeaksFranceFrench() && session.match.capitals.any();
}

Finding SpElisionRestMissing(std::string_view rest, Session& session) {
  session.wordFlags.SetIf(!BeginsWithVowelOrH(rest), SP_WORD_PREFIX_DISAGREES);
  if (session.Speaks(Language::kItalian)) return ItalianRestMissing(session);
  if (MayHideAccents(session) && SpFrenchCapitals(rest, session) == SP_ENG_FOUND) {
    return SP_ENG_FOUND;
  }
  return std::nullopt;
}

bool ItalianWouldElide(std::string_view rest, const Session& session) {
  return (session.match.affixes.prefix_info & kPrefixNeedsI) == 0 && BeginsWithVowelOrH(rest) &&
         ItalianElides(rest, session);
}

SpEngineCode InsertApostrophe(Session& session) {
  // For "lhomme" the prefix tried is "l'" and the rest is "homme".
  const std::string rest = session.word.substr(1);
  const std::optional<Affix> prefix = FindPrefix(session.word.substr(0, 1) + '\'', session);
  if (!prefix || !IsKnown(rest, session)) return SP_ENG_NOT_FOUND;

  RecordPrefix(*prefix, session);
  // SpSetCorrection stands last in the chain because it stores its result; the tests before it
  // must all have passed. OnlyVerifies puts the match back as the lookup of `rest` left it.
  if (TakesPrefix(session) && SpCliticAccept(rest, session) &&
      (!session.Speaks(Language::kItalian) || ItalianWouldElide(rest, session)) &&
      !OnlyVerifies(rest, session) && SpSetCorrection(rest, session) == SP_ENG_CORRECTED) {
    session.wordFlags.Set(SP_WORD_ELISION_CHANGED);
    return SP_ENG_CORRECTED;
  }
  // Undoes the attempt. A user-word flag left behind would let TakesPrefix accept any prefix.
  session.lookupFlags.Clear(SP_LOOKUP_USER_WORD);
  SpClearAffix(session, AffixKind::kPrefix);
  return SP_ENG_NOT_FOUND;
}

}  // namespace

Finding SpApostropheWord(Session& session) {
  const bool known = IsKnown(session.word, session);
  // In Italian a known word with an apostrophe may also be a bare prefix, which is tested first
  // and gets flagged.
  if (known && !session.Speaks(Language::kItalian)) return SP_ENG_FOUND;
  if (const std::optional<Affix> prefix = FindPrefix(session.word, session)) {
    RecordPrefix(*prefix, session);
    return Flag(SP_WORD_FLAGGED, session);
  }
  if (known) return SP_ENG_FOUND;
  if (session.word.ends_with('\'')) {
    session.word.pop_back();
    --session.checkEnd;
  }
  return std::nullopt;
}

Finding SpElisionSplit(Session& session) {
  // This view points into the session's word, so nothing in the loop may change that word.
  const std::string_view word = session.word;
  Finding finding;
  // Goes from the longest possible prefix to the shortest, stopping only at lengths that end in an
  // apostrophe: for "l'homme" that is length 2, with "homme" as the rest. A shorter prefix that
  // matches later replaces both the recorded prefix and the finding.
  for (size_t length = std::min(word.size(), kMaxPrefixLength); length > 0; --length) {
    if (word[length - 1] != '\'') continue;
    const std::optional<Affix> prefix = FindPrefix(word.substr(0, length), session);
    if (!prefix) continue;

    const std::string_view rest = word.substr(length);
    // Nothing follows the prefix, so it is flagged but not recorded. A shorter prefix may still
    // give another finding.
    if (rest.empty()) {
      finding = Flag(SP_WORD_FLAGGED, session);
      continue;
    }
    RecordPrefix(*prefix, session);
    if (IsKnown(rest, session)) {
      finding = TakesPrefix(session) ? SpElisionAccept(rest, session)
                                     : Flag(SP_WORD_PREFIX_DISAGREES, session);
      continue;
    }
    finding = SpElisionRestMissing(rest, session);
    // Shorter prefixes are tried after an unknown rest only for Italian and for French capitals
    // that may hide accents.
    if (!session.Speaks(Language::kItalian) && !MayHideAccents(session)) break;
  }
  return finding;
}

SpEngineCode RepairElision(Session& session) {
  if (!session.Speaks(Language::kFrench) && !session.Speaks(Language::kItalian)) {
    return SP_ENG_NOT_FOUND;
  }
  const std::string& word = session.word;
  if (session.prefix.empty()) {
    // An abbreviation such as "tél." is a word with its period, which the lookup with the period
    // finds after this analysis: it is no elision without its apostrophe.
    if (session.trimFlags.trailingPeriod && IsKnown(word + '.', session)) return SP_ENG_NOT_FOUND;
    // The word needs the eliding letter and at least two more, so the shortest one tried has three
    // letters.
    const bool may_elide = word.size() > kMinRestToRepair && Contains(kElidingLetters, word[0]);
    return may_elide ? InsertApostrophe(session) : SP_ENG_NOT_FOUND;
  }
  // The length of the prefix is tested first, because WithoutApostrophe relies on it. "c'hose"
  // passes with six characters where four are the least.
  const bool is_one_word = session.prefix.size() == kOneLetterPrefix &&
                           word.size() >= kOneLetterPrefix + kMinRestToRepair &&
                           IsKnown(WithoutApostrophe(session), session) &&
                           !OnlyVerifies(WithoutApostrophe(session), session);
  return is_one_word ? CorrectToOneWord(session) : SP_ENG_NOT_FOUND;
}

}  // namespace qx::spell
