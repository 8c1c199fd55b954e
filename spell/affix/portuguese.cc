/*
 * Judges a Portuguese verb and its attached pronoun by setting the low bits of the suffix's info
 * against the verb flag of the stem. For a known stem, SpPortugueseEnclitic runs the rules of
 * Enclitic, which accept the pair, flag it, or rewrite stem and suffix into a correction.
 * RepairPortugueseStem starts from a stem that the pronoun may have clipped, such as "lavamo" in
 * "lavamo-nos", and looks up the fuller form. Both read the pronoun from the session, so the
 * suffix must be recorded first.
 */
#include "spell/affix/portuguese.h"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

#include "spell/affix/affixes.h"
#include "spell/characters.h"

namespace qx::spell {
namespace {

// The low seven bits of a suffix's info.
enum Pronoun : uint16_t {
  kFitsAnyVerb = 0x01,      // "-me"
  kDropsS = 0x02,           // "-nos"
  kFormInL = 0x04,          // "-lo"
  kFormInVowel = 0x08,      // "-o"
  kFormInN = 0x10,          // "-no"
  kInsideFuture = 0x20,     // "-me-ei"
  kInsideFutureInL = 0x40,  // "-lo-ei"
  kPronounMask = 0x7F,
};

// An entry has at most one of these verb flags.
enum Verb : uint16_t {
  kTakesNoPronoun = 0x0080,
  kEndsInS = 0x0100,
  kEndsInROrZ = 0x0200,
  kEndsInVowel = 0x0400,
  kEndsNasal = 0x0800,
};

constexpr char kAAcute = '\xE1';
constexpr char kEAcute = '\xE9';
constexpr char kECircumflex = '\xEA';
constexpr char kIAcute = '\xED';
constexpr char kOCircumflex = '\xF4';

struct Replacement {
  std::string_view written;
  std::string_view proposed;
};

constexpr Replacement kDropL[] = {{"-la", "-a"}, {"-las", "-as"}, {"-lo", "-o"}, {"-los", "-os"}};
constexpr Replacement kAddL[] = {{"-a", "-la"}, {"-as", "-las"}, {"-o", "-lo"}, {"-os", "-los"}};
constexpr Replacement kNasalToVowel[] = {{"-no", "-o"}, {"-na", "-a"}, {"-nas", "-as"}};
constexpr Replacement kNasalToL[] = {{"-no", "-lo"}, {"-na", "-la"}, {"-nas", "-las"}};

uint16_t PronounOf(const Session& session) {
  // The mask takes off kPronounSuffix and other high bits, which would keep the info from
  // equalling any single pronoun value.
  return session.match.affixes.suffix_info & kPronounMask;
}

bool EndsAsInfinitive(std::string_view stem) {
  return stem.ends_with('r') && Contains("aeio", CharAt(stem, stem.size() - 2));
}

SpEngineCode Disagree(Session& session) { return Flag(SP_WORD_SUFFIX_DISAGREES, session); }

void SpReplaceSuffix(std::string suffix, Session& session) {
  AffixAnalysis& affixes = session.match.affixes;
  // The suffix as written is kept because the word still ends in it, and NarrowToStem needs its
  // length to cut the word.
  affixes.written_suffix = std::exchange(session.suffix, std::move(suffix));
  affixes.written_suffix_info = affixes.suffix_info;
  session.caseFlags.Set(SP_CASE_SUFFIX_REPLACED);
}

// The rules for a known stem, which they rewrite on the way to a correction.
class Enclitic {
 public:
  Enclitic(std::string stem, Session& session)
      : stem_(std::move(stem)),
        verb_(session.match.classes.verb_flags),
        pronoun_(PronounOf(session)),
        session_(session) {}

  SpEngineCode Judge() {
    // This comes before the test for pronouns that fit any verb, so such a stem is flagged even
    // with "-me".
    if (verb_ == kTakesNoPronoun) return Disagree(session_);
    if ((pronoun_ & kFitsAnyVerb) != 0) return SP_ENG_FOUND;
    // The bits are compared as a whole: a combination of them, or none, ends as "not found".
    switch (pronoun_) {
      case kDropsS:
        return verb_ == kEndsInS ? CorrectWithoutLastLetter() : SP_ENG_FOUND;
      case kFormInL:
      case kInsideFutureInL:
        return JudgeFormInL();
      case kFormInVowel:
        return JudgeFormInVowel();
      case kFormInN:
        return JudgeFormInN();
      case kInsideFuture:
        // Inside the future the verb has to be a full infinitive, as "lavar" is in "lavar-me-ei".
        return verb_ == kEndsInROrZ && EndsAsInfinitive(stem_) ? SP_ENG_FOUND : Disagree(session_);
      default:
        return SP_ENG_NOT_FOUND;
    }
  }

 private:
  bool InFuture() const { return pronoun_ == kInsideFutureInL; }

  SpEngineCode JudgeFormInL() {
    if (verb_ == kEndsInS) return InFuture() ? Disagree(session_) : CorrectWithoutLastLetter();
    if (verb_ == kEndsInROrZ) return CorrectInfinitiveBeforeL();
    if (verb_ == kEndsInVowel) return JudgeVowelBeforeL();
    return InFuture() ? Disagree(session_) : SpPortugueseDropL();
  }

  SpEngineCode CorrectInfinitiveBeforeL() {
    // "quer" is no infinitive, but a form of "querer" with an open vowel.
    if (stem_.ends_with("er") && IsKnown(stem_ + "er", session_)) {
      // "quer-lo" becomes "qué-lo". The general rule below would put a circumflex on it.
      DropLastLetter();
      PutAccent(kEAcute);
      return Correct();
    }
    const char dropped = LastChar(stem_);
    // A dropped "r" or "z" leaves an accent on the vowel before it: "comer-lo" gives "comê-lo",
    // and "faz-lo" gives "fá-lo". Inside the future only "r" may be dropped, so "faz-lo-ei" is
    // flagged.
    const bool takes_accent = dropped == 'r' || (dropped == 'z' && !InFuture());
    if (!takes_accent && InFuture()) return Disagree(session_);

    DropLastLetter();
    if (takes_accent) SpPortugueseAccent();
    // SpPortugueseAccent does nothing for an "i", so "cair-lo" gets its accent here and becomes
    // "caí-lo".
    if (dropped == 'r' && (stem_.ends_with("ai") || stem_.ends_with("oi"))) PutAccent(kIAcute);
    return Correct();
  }

  // The stem is a form of its own, and may also be another that has lost its last letter.
  SpEngineCode JudgeVowelBeforeL() {
    const char last = LastChar(stem_);
    if (last == kECircumflex || last == kOCircumflex || last == kIAcute || last == kAAcute) {
      // The accent suggests a clipped infinitive: "comê" gives "comer", and when that is known the
      // pair is right as written. Otherwise the "l" is what has to go.
      const std::string infinitive = stem_.substr(0, stem_.size() - 1) + WithoutAccent(last) + 'r';
      return IsKnown(infinitive, session_) ? SP_ENG_FOUND : SpPortugueseDropL();
    }
    // "come-lo" is taken for a clipped "comer" and becomes "comê-lo". In "parti-lo" the "i" takes
    // no accent, so it stands as written.
    if (IsKnown(stem_ + 'r', session_)) return SpPortugueseAccent() ? Correct() : SP_ENG_FOUND;
    if (InFuture()) return Disagree(session_);
    if (!IsKnown(stem_ + 'z', session_)) return SpPortugueseDropL();
    SpPortugueseAccent();
    return Correct();
  }

  SpEngineCode JudgeFormInVowel() {
    if (verb_ == kEndsInVowel) return SP_ENG_FOUND;
    if (verb_ == kEndsInS || verb_ == kEndsInROrZ) {
      const char dropped = DropLastLetter();
      // "comer-o" becomes "comê-lo", with an accent, but "comemos-o" becomes "comemo-lo" without
      // one, as a dropped "s" leaves none.
      if (verb_ == kEndsInROrZ && (dropped == 'r' || dropped == 'z')) SpPortugueseAccent();
    } else if (verb_ != kEndsNasal) {
      return SP_ENG_NOT_FOUND;
    }
    return SpPortugueseAddL();
  }

  SpEngineCode JudgeFormInN() {
    if (verb_ == kEndsInVowel) return CorrectSuffixOrFlag(kNasalToVowel);
    if (verb_ != kEndsInS && verb_ != kEndsInROrZ) return SP_ENG_FOUND;

    // The last letter goes before the suffix is replaced, because CorrectSuffix builds its
    // correction from the stem as it then stands: "comer-no" gives "comê-lo".
    const char dropped = DropLastLetter();
    const bool accented = verb_ == kEndsInROrZ && dropped != 's' && SpPortugueseAccent();
    if (const Finding corrected = CorrectSuffix(kNasalToL)) return *corrected;
    // The suffix has no row in the table, so only a new accent makes a correction worth offering.
    return accented ? Correct() : Disagree(session_);
  }

  SpEngineCode SpPortugueseDropL() { return CorrectSuffixOrFlag(kDropL); }
  SpEngineCode SpPortugueseAddL() { return CorrectSuffixOrFlag(kAddL); }

  SpEngineCode CorrectSuffixOrFlag(std::span<const Replacement> table) {
    const Finding corrected = CorrectSuffix(table);
    return corrected ? *corrected : Disagree(session_);
  }

  // Gives nothing when the table has no row for the suffix, and SP_ENG_NOT_FOUND when the new pair
  // is too long. Callers treat only the first as a case left open.
  Finding CorrectSuffix(std::span<const Replacement> table) {
    const auto row = std::ranges::find(table, session_.suffix, &Replacement::written);
    if (row == table.end()) return std::nullopt;

    std::string suffix(row->proposed);
    // After a nasal the pronoun begins with "n". In "-lo" the "l" is replaced, and in "-o" the "n"
    // is put in, so both become "-no".
    if (verb_ == kEndsNasal) suffix.replace(1, suffix[1] == 'l' ? 1 : 0, "n");
    // Tested before the session is touched, so a pair that is too long leaves the written suffix
    // in place.
    if (stem_.size() + suffix.size() > kMaxWordLength) return SP_ENG_NOT_FOUND;
    SpReplaceSuffix(std::move(suffix), session_);
    return Correct();
  }

  char DropLastLetter() {
    const char last = LastChar(stem_);
    stem_.pop_back();
    session_.wordFlags.Set(SP_WORD_STEM_CHANGED);
    return last;
  }

  void PutAccent(char accented) {
    stem_.back() = accented;
    session_.wordFlags.Set(SP_WORD_ACCENT_ADDED);
  }

  // Says whether the last letter is one that takes an accent.
  bool SpPortugueseAccent() {
    // Only "a", "e" and "o" find a match, and the stem stays as it is after any other letter.
    for (const char accented : {kAAcute, kECircumflex, kOCircumflex}) {
      if (LastChar(stem_) != WithoutAccent(accented)) continue;
      PutAccent(accented);
      return true;
    }
    return false;
  }

  SpEngineCode CorrectWithoutLastLetter() {
    DropLastLetter();
    return Correct();
  }

  SpEngineCode Correct() { return SpSetCorrection(stem_, session_); }

  std::string stem_;
  // Copied on construction, since each later IsKnown may put the classes of another word into the
  // match.
  uint16_t verb_;
  uint16_t pronoun_;
  Session& session_;
};

SpEngineCode FoundIf(bool found) { return found ? SP_ENG_FOUND : SP_ENG_NOT_FOUND; }

SpEngineCode RepairBeforeL(std::string stem, Session& session) {
  const char last = LastChar(stem);
  if (last == kECircumflex || last == kOCircumflex || last == kAAcute || last == kEAcute) {
    stem.back() = WithoutAccent(last);
  }
  // Only forms like "qué" have this accent: the stem is now "que", and adding "rer" gives
  // "querer".
  if (last == kEAcute) return FoundIf(IsKnown(stem + "rer", session));
  if (IsKnown(stem + 'r', session)) return SP_ENG_FOUND;

  const uint16_t& verb = session.match.classes.verb_flags;  // Of whatever was found last.
  // A dropped "s" is looked for only outside the future: "comemo-lo" leads to "comemos". That word
  // must also carry a flag that allows the loss of its ending.
  if (PronounOf(session) == kFormInL && IsKnown(stem + 's', session)) {
    return verb == kEndsInS || verb == kEndsInROrZ ? SP_ENG_FOUND : Disagree(session);
  }
  if (IsKnown(stem + 'z', session)) return SP_ENG_FOUND;
  return verb == kTakesNoPronoun ? Disagree(session) : SP_ENG_NOT_FOUND;
}

}  // namespace

// An entry has at most one verb flag, so the flags can be compared as a whole.
bool IsClippedVerb(const Session& session) {
  return session.match.classes.verb_flags == kTakesNoPronoun &&
         (PronounOf(session) & (kFormInL | kInsideFutureInL)) != 0;
}

SpEngineCode SpPortugueseEnclitic(std::string stem, Session& session) {
  return Enclitic(std::move(stem), session).Judge();
}

SpEngineCode RepairPortugueseStem(std::string stem, Session& session) {
  switch (PronounOf(session)) {
    case kDropsS:
      // The lookup has to come first, because it supplies the verb flag tested after it.
      return FoundIf(IsKnown(stem + 's', session) && session.match.classes.verb_flags == kEndsInS);
    case kFormInL:
    case kInsideFutureInL:
      return RepairBeforeL(std::move(stem), session);
    case kInsideFuture:
      if (!stem.ends_with('r')) return SP_ENG_NOT_FOUND;
      // Some futures are built on a shortened stem: "far" in "far-me-ei" leads to "faz", and that
      // is the form looked up.
      stem.back() = 'z';
      return FoundIf(IsKnown(stem, session));
    default:
      return SP_ENG_NOT_FOUND;
  }
}

bool PortuguesePronounFits(std::string_view stem, uint16_t suffix_info) {
  if ((suffix_info & kInsideFuture) != 0) return EndsAsInfinitive(stem);
  return Contains("i\xEA\xE0\xF4\xEC", LastChar(stem));
}

}  // namespace qx::spell
