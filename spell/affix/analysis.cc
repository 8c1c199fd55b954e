/*
 * Judges a word as it stands, then in parts, and at the end cuts the session down to the stem.
 * Prefix, suffix, word and checked range all live in the Session, where each step leaves its
 * result for the next. JudgeInParts keeps the word whole, because the elision repairs and the
 * recording of capitals count positions from its beginning. NarrowToStem therefore comes last, and
 * is skipped when the word was settled as written.
 */
#include "spell/affix/analysis.h"

#include <string>

#include "spell/affix/affixes.h"
#include "spell/affix/elision.h"
#include "spell/affix/spanish.h"
#include "spell/affix/suffixes.h"
#include "spell/characters.h"
#include "spell/verify/lookup.h"

namespace qx::spell {
namespace {

// A pronoun that has come adrift of its verb.
Finding SpHyphenClitic(Session& session) {
  // The hyphen was trimmed off the word, but the pronoun suffixes are listed with theirs.
  const std::optional<Affix> suffix = FindSuffix('-' + session.word, session);
  if (!suffix) return std::nullopt;
  RecordSuffix(*suffix, session);
  ++session.checkEnd;
  return Flag(SP_WORD_FLAGGED, session);
}

Finding JudgeAsWritten(Session& session) {
  if (session.trimFlags.trailingApostrophe) {
    if (const Finding finding = SpApostropheWord(session)) return finding;
  }
  if (session.trimFlags.leadingHyphen) {
    if (const Finding finding = SpHyphenClitic(session)) return finding;
  }
  if (SpLookupWord(session.word, session) != SP_ENG_NOT_FOUND) return SP_ENG_FOUND;
  return std::nullopt;
}

// The word stays whole meanwhile: `stem_start` says how much of it the prefix has taken.
SpEngineCode JudgeInParts(size_t& stem_start, Session& session) {
  if (session.Speaks(Language::kSpanish)) {
    if (const Finding finding = SpSpanishAccents(session)) return *finding;
  } else if (!session.Speaks(Language::kPortuguese)) {
    const Finding finding = SpElisionSplit(session);
    stem_start = session.prefix.size();
    // A plain "not found" does not end the analysis, since the rest may still be a stem with a
    // suffix.
    if (finding && finding != SP_ENG_NOT_FOUND) return *finding;
  }
  const std::string rest = session.word.substr(stem_start);
  if (const Finding finding = SpSuffixAnalysis(rest, session)) return *finding;

  // SpSetCorrection appends whatever suffix is recorded, so one left by the failed analysis would
  // end up in the repaired word.
  SpClearAffix(session, AffixKind::kSuffix);
  const SpEngineCode repaired = RepairElision(session);
  // The repair drops the prefix when it joins the word, as in "c'hose" to "chose". The stem then
  // begins at the first letter again.
  if (session.prefix.empty()) stem_start = 0;
  return repaired;
}

bool IsCourtesyPronoun(const Session& session) {
  const std::string& suffix = session.suffix;
  return session.Speaks(Language::kItalian) && (suffix == "la" || suffix == "le" || suffix == "vi");
}

// On its own a single capital is an initial, but not in a word that has nothing else: "VAS-Y".
Capitals CapitalsOfPart(std::string_view part, const MatchRecord& match) {
  Capitals capitals = SpCaseClass(part);
  if (match.capitals.kind == CaseClass::kAllCapitals) capitals.kind = CaseClass::kAllCapitals;
  return capitals;
}

void RecordCapitals(size_t stem_start, size_t stem_end, Session& session) {
  MatchRecord& match = session.match;
  std::string written = session.word;
  // The mask counts positions in the whole word, so the capitals go back on before the word is cut
  // into parts.
  SpApplyCase(written, {CaseClass::kMixed, match.capitals.mask});

  // A prefix that has taken nothing of the word is its first letter, which lacks the apostrophe.
  if (stem_start == 0 && !session.prefix.empty()) stem_start = 1;
  AffixAnalysis& affixes = match.affixes;
  affixes.prefix_case = CapitalsOfPart(written.substr(0, stem_start), match).kind;
  affixes.stem = CapitalsOfPart(written.substr(stem_start, stem_end - stem_start), match);
  affixes.suffix_case = CapitalsOfPart(written.substr(stem_end), match).kind;
  affixes.suffix_may_be_capitalised =
      IsCourtesyPronoun(session) && affixes.stem.kind != CaseClass::kAllCapitals;
}

void NarrowToStem(size_t stem_start, SpEngineCode result, Session& session) {
  const std::string& replaced = session.match.affixes.written_suffix;
  // The length to cut is that of the suffix as written, not of its replacement. When "comemos-o"
  // is corrected with "-lo", two characters go and "comemos" is left; the length of "-lo" would
  // take a letter of the stem too.
  const size_t suffix_length = (replaced.empty() ? session.suffix : replaced).size();
  RecordCapitals(stem_start, session.word.size() - suffix_length, session);

  const bool keeps_suffix = result != SP_ENG_NOT_FOUND && (session.Speaks(Language::kItalian) ||
                                                           session.Speaks(Language::kSpanish));
  if (!keeps_suffix) {
    session.word.resize(session.word.size() - suffix_length);
    session.checkEnd -= static_cast<int>(suffix_length);
  }
  // Whatever comes off the front of the word also moves `checkStart`, as the cut at the end moved
  // `checkEnd`, so that the range goes on matching the word.
  session.word.erase(0, stem_start);
  session.checkStart += static_cast<int>(stem_start);
}

}  // namespace

SpEngineCode SpAnalyseAffixes(Session& session) {
  if (const Finding finding = JudgeAsWritten(session)) return *finding;

  // The search for French capitals may have left its candidates.
  session.suggestions.Clear();
  size_t stem_start = 0;
  const SpEngineCode result = JudgeInParts(stem_start, session);
  // A repair or suffix rule that failed may have left suggestions behind, and they must not go out
  // with a "not found".
  if (result == SP_ENG_NOT_FOUND) session.suggestions.Clear();

  // Here the whole word is an affix, so there is no stem to narrow to.
  const bool only_an_affix = session.wordFlags.Has(SP_WORD_FLAGGED);
  if (session.HasAffix() && !only_an_affix) NarrowToStem(stem_start, result, session);
  return result;
}

}  // namespace qx::spell
