/*
 * Splits a word into a stem and a clitic suffix, trying the longest suffix first, and has each
 * split judged by the rules of the session's language. Every suffix found is recorded in the
 * session before its stem is looked up, because the judging code reads it there. A known stem goes
 * to SpSuffixAccept and an unknown one to SpStemRepair; the resulting Step says whether a shorter
 * suffix is still worth trying. French and Italian also remember a longer suffix, to return to it
 * when the shorter ones fail.
 */
#include "spell/affix/suffixes.h"

#include <algorithm>
#include <optional>
#include <string>

#include "spell/affix/clitic_accept.h"
#include "spell/affix/portuguese.h"
#include "spell/affix/spanish.h"
#include "spell/characters.h"
#include "spell/verify/french_capitals.h"
#include "spell/verify/main_lookup.h"

namespace qx::spell {
namespace {

constexpr size_t kLongestJoinedSuffix = 6;  // In Italian and Spanish.

// An Italian suffix of this length may be the end of a verb and a shorter suffix.
constexpr size_t kAmbiguousSuffixLength = 3;

class SuffixSearch {
 public:
  SuffixSearch(std::string_view word, Session& session) : word_(word), session_(session) {}

  Finding Run() {
    const bool hyphenates = Speaks(Language::kFrench) || Speaks(Language::kPortuguese);
    // In these languages a suffix begins with a hyphen, so a word without one needs no search.
    if (hyphenates && session_.hyphenMask.first_word() == 0) return std::nullopt;

    const bool joins = Speaks(Language::kItalian) || Speaks(Language::kSpanish);
    const size_t longest = joins ? std::min(word_.size(), kLongestJoinedSuffix) : word_.size();
    // At least 1, so the unsigned `length` ends the loop before it can wrap below zero.
    const size_t shortest = Speaks(Language::kPortuguese) ? 1 : 2;
    Step step;
    for (size_t length = longest; length >= shortest && !step.is_final; --length) {
      const size_t start = word_.size() - length;
      // A step that is not final is replaced by the next one tried, so only the last one's finding
      // counts.
      if (!hyphenates || word_[start] == '-') step = TrySuffixAt(start);
    }
    if (step.finding || !remembered_ || !Speaks(Language::kFrench)) return step.finding;

    // The stem is misspelt, and its corrections will get the suffix back.
    RecordSuffix(*remembered_, session_);
    return SP_ENG_NOT_FOUND;
  }

 private:
  struct Step {
    Finding finding;
    bool is_final = false;  // Otherwise a shorter suffix is tried.
  };

  static Step Final(Finding finding) { return {finding, true}; }
  static Step FinalIfAny(Finding finding) { return {finding, finding.has_value()}; }

  bool Speaks(Language language) const { return session_.Speaks(language); }

  Step TrySuffixAt(size_t start) {
    const std::optional<Affix> suffix = FindSuffix(word_.substr(start), session_);
    if (!suffix) return {};
    // A stem of a single letter is refused before the suffix is recorded, but shorter suffixes are
    // still tried.
    if (start == 1 && !Speaks(Language::kFrench)) return {SP_ENG_NOT_FOUND};

    RecordSuffix(*suffix, session_);
    // The first suffix found is the longest, and later ones do not replace it.
    if (Speaks(Language::kFrench) && !remembered_) remembered_ = suffix;
    const std::string stem(word_.substr(0, start));
    if (stem.empty()) return Final(FlagLoneSuffix());
    if (!IsKnown(stem, session_) || (Speaks(Language::kPortuguese) && IsClippedVerb(session_))) {
      return SpStemRepair(stem);
    }
    const Finding finding = SpSuffixAccept(stem);
    // RefuseItalianStem may have set remembered_ in the call above, so this test must follow it.
    // In French remembered_ is set by now, so only an accepted or flagged word ends the search.
    return {finding, !remembered_ || finding == SP_ENG_FOUND || finding == SP_ENG_FLAGGED};
  }

  SpEngineCode FlagLoneSuffix() {
    if (Speaks(Language::kPortuguese)) {
      session_.wordFlags.Set(SP_WORD_PREFIX_DISAGREES);
    } else {
      session_.checkEnd = static_cast<int>(session_.suffix.size());
    }
    return Flag(SP_WORD_FLAGGED, session_);
  }

  Finding SpSuffixAccept(const std::string& stem) {
    if (session_.wordFlags.Has(SP_WORD_EXCLUDED)) return SP_ENG_NOT_FOUND;
    const SpEngineCode so_far = session_.prefix.empty() || TakesPrefix(session_)
                                    ? SP_ENG_FOUND
                                    : Flag(SP_WORD_PREFIX_DISAGREES, session_);
    switch (session_.languageId) {
      case Language::kFrench:
        return SpFrenchInversion(stem, so_far, session_);
      case Language::kItalian:
        return session_.match.classes.verb_flags != 0 ? AcceptItalianVerb(stem, so_far)
                                                      : RefuseItalianStem();
      case Language::kSpanish:
        return AcceptSpanishStem(stem, session_);
      case Language::kPortuguese:
        return SpPortugueseEnclitic(stem, session_);
      default:
        return so_far;
    }
  }

  // Without a finding, French and Spanish go on to a shorter suffix, while Portuguese and the
  // default case stop here.
  Step SpStemRepair(const std::string& stem) {
    switch (session_.languageId) {
      case Language::kFrench:
        return FinalIfAny(RepairFrenchStem(stem));
      case Language::kItalian:
        return RepairItalianStem(stem);
      case Language::kSpanish:
        return FinalIfAny(RepairSpanishStem(stem, session_));
      case Language::kPortuguese:
        return Final(RepairPortugueseStem(stem, session_));
      default:
        return Final(std::nullopt);
    }
  }

  Finding RepairFrenchStem(std::string_view stem) {
    const bool found = session_.InFirstDialect() && session_.match.capitals.any() &&
                       SpFrenchCapitals(stem, session_) == SP_ENG_FOUND;
    return found ? Finding(SP_ENG_FOUND) : std::nullopt;
  }

  // An infinitive loses its last letter before a pronoun.
  SpEngineCode AcceptItalianVerb(std::string_view stem, SpEngineCode so_far) {
    if (stem.ends_with("re")) {
      session_.wordFlags.Set(SP_WORD_STEM_CHANGED);
      return SpSetCorrection(stem.substr(0, stem.size() - 1), session_);
    }
    return session_.prefix.empty() ? so_far : Flag(SP_WORD_PREFIX_DISAGREES, session_);
  }

  Finding RefuseItalianStem() {
    // A suffix of one or two letters is flagged at once. A longer one is only remembered, and the
    // empty finding sends the search on to a shorter suffix that may leave a verb.
    if (session_.suffix.size() < kAmbiguousSuffixLength) return FlagItalianSuffix();
    remembered_ = Affix{session_.suffix, session_.match.affixes.suffix_info};
    return std::nullopt;
  }

  Step RepairItalianStem(const std::string& stem) {
    // The shorter suffix has left an unknown stem, so the blame goes back to the longer one, whose
    // stem was at least known.
    if (remembered_) return Final(FlagItalianSuffix());
    if (!stem.ends_with('r')) return {};
    // The lookup must come first, as the verb flags tested are those of the entry it finds.
    const bool is_infinitive = SpMainLookup(stem + 'e', session_) == SP_ENG_FOUND &&
                               session_.match.classes.verb_flags != 0;
    return Final(is_infinitive ? Finding(SP_ENG_FOUND) : std::nullopt);
  }

  SpEngineCode FlagItalianSuffix() {
    // The session holds the shorter suffix by now. Recording the remembered one again makes the
    // size below right: with 3 letters of 8, the first 5 become the correction.
    if (remembered_) {
      RecordSuffix(*remembered_, session_);
      session_.suggestions.SetCorrection(word_.substr(0, word_.size() - session_.suffix.size()));
    }
    return Flag(SP_WORD_SUFFIX_DISAGREES, session_);
  }

  std::string_view word_;
  Session& session_;

  // French: the longest suffix. Italian: one that follows a known stem which is no verb.
  std::optional<Affix> remembered_;
};

}  // namespace

Finding SpSuffixAnalysis(std::string_view word, Session& session) {
  return SuffixSearch(word, session).Run();
}

}  // namespace qx::spell
