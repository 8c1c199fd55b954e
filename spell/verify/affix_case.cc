/*
 * Settles the capitals of a prefix, a stem and a suffix that were written as one word. Judge
 * compares the written classes in session.match.affixes with the capitals the dictionary lists for
 * the stem, and collects in a Rewrites the parts that must change. SpCheckAffixCase then writes
 * all three parts, each in its new capitals or else in those it was written in. One rewritten part
 * is enough to make the word a correction.
 */
#include "spell/verify/affix_case.h"

#include <algorithm>
#include <optional>

#include "spell/accents.h"
#include "spell/characters.h"

namespace qx::spell {
namespace {

using enum CaseClass;

// The new capitals of the parts that are wrong.
struct Rewrites {
  std::optional<CaseClass> prefix;
  std::optional<Capitals> stem;
  std::optional<CaseClass> suffix;

  bool any() const { return prefix || stem || suffix; }
};

// If the homographs are a capitalised one followed by a lower-case one, the lower-case one counts,
// so no capital is demanded.
Capitals ListedCapitals(const Homographs& homographs) {
  const bool also_in_lower_case = homographs.size() == 2 &&
                                  homographs[0].capitals.kind == kInitial &&
                                  homographs[1].capitals.kind == kLower;
  return also_in_lower_case ? Capitals{} : homographs[0].capitals;
}

// Gives nothing when the suffix may stay as it is. After a stem with an initial capital, a suffix
// in all capitals becomes kInitial if it may be capitalised, and kLower if not.
std::optional<CaseClass> SuffixAfterRightStem(const AffixAnalysis& word) {
  const CaseClass stem = word.stem.kind;
  const CaseClass suffix = word.suffix_case;
  if (suffix == kInitial && word.suffix_may_be_capitalised) return std::nullopt;
  if (stem == kAllCapitals) {
    return suffix == kAllCapitals ? std::nullopt : std::optional(kAllCapitals);
  }
  if (suffix == kLower) return std::nullopt;
  return word.suffix_may_be_capitalised ? kInitial : kLower;
}

void JudgeSuffix(const AffixAnalysis& word, Capitals listed, Rewrites& rewrites) {
  const CaseClass stem = word.stem.kind;
  // Equal masks, or a listed class below the written one, mean that the stem does not lack
  // capitals, so the suffix is judged by the stem as written.
  if (word.stem.mask == listed.mask || listed.kind < stem) {
    rewrites.suffix = SuffixAfterRightStem(word);
  } else if (stem == kMixed) {
    rewrites.stem = listed;
    if (word.suffix_case != kLower) rewrites.suffix = kLower;
  } else if (stem != kLower) {
    rewrites.suffix = stem == kAllCapitals ? kAllCapitals : kLower;
  }
}

void JudgeStem(const AffixAnalysis& word, Capitals listed, Rewrites& rewrites) {
  const CaseClass stem = word.stem.kind;
  // More capitals than listed are tolerated, as in a word in all capitals, unless the stem is
  // mixed and the listed form is not.
  const bool too_few = word.stem.mask != listed.mask && listed.kind > stem;
  if (!too_few && !(stem == kMixed && listed.kind != kMixed)) return;

  rewrites.stem = listed;
  // Set before JudgePrefix runs, which would otherwise choose kInitial for this prefix.
  if (word.prefix_case == kAllCapitals && listed.kind != kAllCapitals && stem != kAllCapitals) {
    rewrites.prefix = kLower;
  }
  if (word.prefix_case == kMixed) rewrites.prefix = kInitial;
}

void JudgePrefix(const AffixAnalysis& word, Capitals listed, Rewrites& rewrites) {
  const CaseClass stem = word.stem.kind;
  const bool too_many =
      word.prefix_case == kMixed || (word.prefix_case == kAllCapitals && stem != kAllCapitals);
  if (too_many && !rewrites.prefix) rewrites.prefix = kInitial;
  // JudgeStem lets two mixed forms with different masks pass. JudgeSuffix catches them when there
  // is a suffix, and this does when there is a prefix.
  if (stem == kMixed && listed.kind == kMixed && word.stem.mask != listed.mask) {
    rewrites.stem = listed;
  }
}

Rewrites Judge(const Session& session) {
  const AffixAnalysis& word = session.match.affixes;
  const Capitals listed = ListedCapitals(session.match.homographs);
  Rewrites rewrites;
  if (!session.suffix.empty()) JudgeSuffix(word, listed, rewrites);
  JudgeStem(word, listed, rewrites);
  if (!session.prefix.empty()) JudgePrefix(word, listed, rewrites);
  // A stem rewritten to lower case keeps a capital that was written on its first letter: "HOuse",
  // listed as "house", becomes "House".
  if (rewrites.stem && !rewrites.stem->any() && word.stem.mask.Has(0)) {
    rewrites.stem->kind = kInitial;
  }
  return rewrites;
}

// A correction includes the suffix, and so does a Spanish or Italian word.
std::string StemText(const Session& session) {
  std::string stem(session.HasCorrection() ? session.suggestions.correction() : session.word);
  if (session.HasCorrection() || session.Speaks(Language::kSpanish) ||
      session.Speaks(Language::kItalian)) {
    // The minimum keeps the size from wrapping round when the suffix is longer than the text; the
    // stem is then empty.
    stem.resize(stem.size() - std::min(stem.size(), session.suffix.size()));
  }
  return stem;
}

// Must follow the calls that apply the capitals, since it strips accents from capitals alone.
// "-LÀ" becomes "-LA", while "-là" stays.
void StripFrenchCapitals(std::string& stem, Session& session) {
  constexpr size_t kVowelOfLa = 2;  // In the suffix "-la" with a grave accent.
  SpStripAccents(stem, Strip::kCapitals, session.match.traits);
  if (CharAt(session.suffix, kVowelOfLa) == kCapitalAGrave) {
    SpStripAccents(session.suffix, Strip::kCapitals, session.match.traits);
  }
}

}  // namespace

// The mask covers the whole affix, and this makes a mixed class come out as all capitals.
void ApplyAffixCase(std::string& affix, CaseClass kind) {
  SpApplyCase(affix, {kind, PositionMask::First(affix.size())});
}

SpEngineCode SpCheckAffixCase(Session& session) {
  const AffixAnalysis& word = session.match.affixes;
  const Rewrites rewrites = Judge(session);
  const bool france = session.SpeaksFranceFrench();

  std::string stem = StemText(session);
  // The accented form that the variant search left as the correction is taken whole, without the
  // cut that StemText makes for the suffix.
  if (rewrites.stem && france && session.match.traits.Has(Trait::kFoundAsVariant)) {
    stem = session.suggestions.correction();
  }
  ApplyAffixCase(session.prefix, rewrites.prefix.value_or(word.prefix_case));
  SpApplyCase(stem, rewrites.stem.value_or(word.stem));
  ApplyAffixCase(session.suffix, rewrites.suffix.value_or(word.suffix_case));

  if (rewrites.any()) {
    if (france) StripFrenchCapitals(stem, session);
    session.SetCertainCorrection(stem);
    return SP_ENG_CORRECTED;
  }
  if (session.HasCorrection()) {
    session.suggestions.SetCorrection(stem);
  } else {
    session.word = stem;
  }
  return SP_ENG_FOUND;
}

}  // namespace qx::spell
