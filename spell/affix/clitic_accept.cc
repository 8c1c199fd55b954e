/*
 * Decides from the letters at the join and from the info bits whether a stem agrees with the
 * affixes recorded in the session. SpCliticAccept screens a stem and changes nothing, while
 * SpFrenchInversion judges a known one and may set a flag. Both use the table of French endings
 * through Inverts. The affix info must be in the match beforehand, and for SpFrenchInversion the
 * classes of the stem as well.
 */
#include "spell/affix/clitic_accept.h"

#include <algorithm>
#include <array>
#include <string>

#include "spell/affix/portuguese.h"
#include "spell/characters.h"

namespace qx::spell {
namespace {

constexpr uint16_t kFrenchVerbsTakingLa = 0x1A00;

// The pronouns that may follow a French verb with one of these endings.
struct Inversion {
  std::array<std::string_view, 3> endings;
  std::array<std::string_view, 3> pronouns;
};

constexpr Inversion kInversions[] = {
    {{"a", "c", "e"}, {"-t-il", "-t-elle", "-t-on"}},
    {{"d", "t"}, {"-il", "-elle", "-on"}},
    {{"nt"}, {"-ils", "-elles"}},
    {{"ai", "\xE9"}, {"-je"}},
    {{"s", "x"}, {"-je", "-tu"}},
    {{"s", "z"}, {"-y", "-en", "-y-en"}},
};

bool Inverts(std::string_view stem, std::string_view pronoun) {
  const auto ends_stem = [stem](std::string_view end) {
    // Rows with fewer than three endings are filled up with empty texts, and every stem ends with
    // an empty text.
    return !end.empty() && stem.ends_with(end);
  };
  // One row has to fit on both sides: "parle" with "-t-il" passes by the first row, but "parle"
  // with "-il" fails, as the row with "-il" wants a "d" or a "t".
  return std::ranges::any_of(kInversions, [&](const Inversion& inversion) {
    return std::ranges::any_of(inversion.endings, ends_stem) &&
           std::ranges::count(inversion.pronouns, pronoun) > 0;
  });
}

bool ItalianPrefixFits(std::string_view stem, const Session& session) {
  const char first = CharAt(stem, 0);
  if ((session.match.affixes.prefix_info & kPrefixNeedsI) != 0 && first != 'i' &&
      IsVowel(CharAt(stem, 1))) {
    return false;
  }
  return SpLowerCopy(session.prefix) != "c'" || Is(CharClass::kFrontVowel, first);
}

}  // namespace

bool SpCliticAccept(std::string_view stem, const Session& session) {
  if (!session.prefix.empty()) {
    if (!BeginsWithVowelOrH(stem)) return false;
    // For an Italian word with a prefix the answer rests on the prefix alone; the suffix is not
    // looked at.
    if (session.Speaks(Language::kItalian)) return ItalianPrefixFits(stem, session);
  }
  const uint16_t suffix_info = session.match.affixes.suffix_info;
  // A suffix that is no pronoun puts no condition on the sound of the stem.
  if (session.suffix.empty() || (suffix_info & kPronounSuffix) == 0) return true;
  if (session.Speaks(Language::kFrench)) return Inverts(stem, SpLowerCopy(session.suffix));
  return !session.Speaks(Language::kPortuguese) || PortuguesePronounFits(stem, suffix_info);
}

SpEngineCode SpFrenchInversion(std::string_view stem, SpEngineCode so_far, Session& session) {
  const uint16_t info = session.match.affixes.suffix_info;
  // The suffix and the verb must share at least one bit. A user's word is let through to the test
  // of its ending.
  if ((info & session.match.classes.verb_flags) == 0 &&
      !session.lookupFlags.Has(SP_LOOKUP_USER_WORD)) {
    const bool is_la = session.suffix.starts_with("-la") && MayBePronounLa(session);
    return is_la ? SP_ENG_FOUND : Flag(SP_WORD_SUFFIX_DISAGREES, session);
  }
  if ((info & kPronounSuffix) == 0 || Inverts(stem, session.suffix)) return so_far;
  return Flag(SP_WORD_SUFFIX_DISAGREES, session);
}

bool MayBePronounLa(const Session& session) {
  return session.SpeaksFranceFrench() && session.match.capitals.kind == CaseClass::kAllCapitals &&
         (session.match.classes.verb_flags & kFrenchVerbsTakingLa) != 0;
}

}  // namespace qx::spell
