/*
 * Judges a Spanish word made of a verb and a joined pronoun: where the written accent must stand,
 * and whether the verb's last "s" must go. Known and repaired stems both end in SpSpanishEnclitic,
 * which accepts the word, refuses it or stores a corrected stem. Data passes through the session:
 * the suffix must be recorded beforehand, and match.classes must belong to the entry being judged,
 * since the accent's position is read from there.
 */
#include "spell/affix/spanish.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "spell/characters.h"
#include "spell/suggest/accent_search.h"
#include "spell/verify/main_lookup.h"

namespace qx::spell {
namespace {

// Bits of a suffix's info.
constexpr uint16_t kDropsFinalS = 0x0001;
constexpr uint16_t kMayLeaveUnaccented = 0x0002;

struct CliticFlags {
  bool drops_s = false;     // The verb's last "s" goes before this pronoun.
  bool s_appended = false;  // The word has dropped it already.
  bool repaired = false;    // The verb is not what the word has.
};

struct Variant {
  std::string text;
  AffixClasses classes;
};

bool IsAcute(char c) { return Is(CharClass::kAcute, c); }

bool SuffixHas(uint16_t bit, const Session& session) {
  return (session.match.affixes.suffix_info & bit) != 0;
}

// The class counts from the end of the whole verb: 4 for the five letters of "vamos" gives 5 - 4 =
// 1, the "a". Zero, or a count longer than the stem, gives no position.
std::optional<size_t> StressedPosition(std::string_view stem, const Session& session) {
  const size_t from_end = session.match.classes.affix_class;
  if (from_end == 0 || from_end > stem.size()) return std::nullopt;
  return stem.size() - from_end;
}

// With drops_s, `stem` must still end in the "s" that is removed here.
SpEngineCode Correct(std::string stem, CliticFlags flags, Session& session) {
  if (flags.drops_s) {
    stem.pop_back();
    session.wordFlags.SetIf(!flags.s_appended, SP_WORD_STEM_CHANGED);
  }
  return SpSetCorrection(stem, session);
}

// Old acutes go first, so that none is left beside the new one. `stressed` counts with the final
// "s" in place, so Correct may shorten the stem only afterwards.
SpEngineCode CorrectStress(std::string stem, size_t stressed, CliticFlags flags, Session& session) {
  for (char& c : stem) {
    if (IsAcute(c)) c = WithoutAccent(c);
  }
  stem[stressed] = WithAccent(CharClass::kAcute, stem[stressed]);
  session.wordFlags.Set(SP_WORD_ACCENT_ADDED);
  return Correct(stem, flags, session);
}

// Judges the accents that the word itself has.
SpEngineCode SpSpanishStress(CliticFlags flags, Session& session) {
  std::string stem = session.word.substr(0, session.word.size() - session.suffix.size());
  // The position is counted from the end of the full verb, so the "s" must be back before it is
  // worked out.
  if (flags.s_appended) stem += 's';
  const std::optional<size_t> stressed = StressedPosition(stem, session);
  if (!stressed) return SP_ENG_NOT_FOUND;
  if (!IsAcute(stem[*stressed])) return CorrectStress(stem, *stressed, flags, session);
  return flags.drops_s && !flags.s_appended ? Correct(stem, flags, session) : SP_ENG_FOUND;
}

// `verb` is as the dictionary has it.
SpEngineCode SpSpanishEnclitic(const std::string& verb, CliticFlags flags, Session& session) {
  if (session.match.classes.verb_flags == 0) {
    // A repaired stem is only a guess, so SP_ENG_NOT_FOUND lets JudgeVariants go on to the next
    // variant.
    return flags.repaired ? SP_ENG_NOT_FOUND : Flag(SP_WORD_SUFFIX_DISAGREES, session);
  }
  if (std::ranges::any_of(verb, IsAcute)) {
    if (!flags.drops_s && !flags.repaired) return SP_ENG_FOUND;
    session.wordFlags.SetIf(flags.repaired, SP_WORD_ACCENT_ADDED);
    return Correct(verb, flags, session);
  }
  if (SuffixHas(kMayLeaveUnaccented, session) &&
      session.engine.entryFlags.Has(EntryFlag::kKeepsStress)) {
    if (!flags.repaired) return SP_ENG_FOUND;
    session.wordFlags.Set(SP_WORD_ACCENT_ADDED);
    return SpSetCorrection(verb, session);
  }
  // A repaired stem is judged by the accents in the word, not by those of the entry. A known stem
  // that gets past this line has no acute, so it needs one.
  if (flags.repaired) return SpSpanishStress(flags, session);
  const std::optional<size_t> stressed = StressedPosition(verb, session);
  return stressed ? CorrectStress(verb, *stressed, flags, session) : SP_ENG_NOT_FOUND;
}

// The entries that differ from `stem` only in their accents.
std::vector<Variant> FindVariants(std::string_view stem, Session& session) {
  // The search fills variant_classes and the suggestions in step, so one rank serves both. The
  // suggestions are only borrowed, and are emptied before and after.
  std::vector<AffixClasses>& classes = session.match.variant_classes;
  classes.clear();
  session.suggestions.Clear();
  SpAccentSearch(stem, session);

  std::vector<Variant> variants;
  for (size_t rank = 0; rank < classes.size(); ++rank) {
    variants.push_back({SpLowerCopy(session.suggestions[rank]), classes[rank]});
  }
  session.suggestions.Clear();
  return variants;
}

Finding JudgeVariants(const std::vector<Variant>& variants, CliticFlags flags, Session& session) {
  for (const Variant& variant : variants) {
    // SpSpanishEnclitic and StressedPosition read the classes from the session, so they must
    // change with each variant.
    session.match.classes = variant.classes;
    const SpEngineCode result = SpSpanishEnclitic(variant.text, flags, session);
    if (result != SP_ENG_NOT_FOUND) return result;
  }
  return std::nullopt;
}

bool DropsS(std::string_view verb, const Session& session) {
  return SuffixHas(kDropsFinalS, session) && verb.ends_with('s');
}

}  // namespace

Finding SpSpanishAccents(Session& session) {
  const auto is_wrong = [](char c) { return IsAccented(c) && !IsAcute(c); };
  Flags<Trait>& traits = session.match.traits;
  traits.SetIf(std::ranges::any_of(session.word, is_wrong), Trait::kWrongAccent);
  traits.SetIf(std::ranges::count_if(session.word, IsAcute) > 1, Trait::kSeveralAcutes);
  if (traits.HasAny(Trait::kWrongAccent, Trait::kSeveralAcutes)) return SP_ENG_NOT_FOUND;
  return std::nullopt;
}

SpEngineCode AcceptSpanishStem(const std::string& stem, Session& session) {
  return SpSpanishEnclitic(stem, {.drops_s = DropsS(stem, session)}, session);
}

Finding RepairSpanishStem(const std::string& stem, Session& session) {
  std::vector<Variant> variants = FindVariants(stem, session);
  if (!variants.empty()) {
    // Variants differ only in accents, so the first one's final letter speaks for all of them.
    const CliticFlags flags = {.drops_s = DropsS(variants[0].text, session), .repaired = true};
    return JudgeVariants(variants, flags, session);
  }
  if (!SuffixHas(kDropsFinalS, session)) return std::nullopt;

  // For "vámonos" with the suffix "nos", "vámo" becomes "vámos", whose variant is "vamos". With
  // class 4 the stress falls on position 1, where the word has its acute, and the word is
  // accepted. "vamonos" gets the correction "vámo".
  const std::string restored = stem + 's';
  const CliticFlags flags = {.drops_s = true, .s_appended = true, .repaired = true};
  if (SpMainLookup(restored, session) == SP_ENG_FOUND) {
    return SpSpanishEnclitic(restored, flags, session);
  }
  variants = FindVariants(restored, session);
  if (variants.empty()) return std::nullopt;
  return JudgeVariants(variants, flags, session).value_or(SP_ENG_NOT_FOUND);
}

}  // namespace qx::spell
