/*
 * Judges a word by its form: a number with an ordinal ending, capitals with periods between them,
 * or parts joined by hyphens. Each check gives SP_ENG_NOT_FOUND when the form or the lookups do
 * not bear it out, and otherwise leaves its flags, and a correction or suggestion where it has
 * one, in the session. The ordinals need no dictionary; the other two go through the lookups,
 * which work on session.match.
 */
#include "spell/verify/retries.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "spell/characters.h"
#include "spell/verify/check_case.h"
#include "spell/verify/lookup.h"

namespace qx::spell {
namespace {

// The teens must be tested before the single digits: 112 takes "th", though 102 takes "nd".
std::string_view OrdinalEnding(std::string_view digits) {
  if (digits.ends_with("11") || digits.ends_with("12") || digits.ends_with("13")) return "th";
  if (digits.ends_with('1')) return "st";
  if (digits.ends_with('2')) return "nd";
  if (digits.ends_with('3')) return "rd";
  return "th";
}

// Whether `text`, in the word's capitals, is capitals with a period after each.
bool IsDottedCapitals(std::string_view text, PositionMask capitals) {
  // An even length also keeps text[i + 1] in range; "u.s." passes with capitals at 0 and 2, "u.s"
  // does not.
  if (text.empty() || text.size() % 2 != 0) return false;
  for (size_t i = 0; i < text.size(); i += 2) {
    if (!capitals.Has(i) || text[i + 1] != '.') return false;
  }
  return true;
}

// The homograph that writes its first `letters` letters as capitals.
std::optional<Capitals> AbbreviationCapitals(const Homographs& homographs, size_t letters) {
  // Only the letters before the ending must be capitals, so UFOs serves with `letters` at 3. The
  // list must not be empty, as its first entry is read at once.
  if (homographs[0].capitals.mask.Covers(PositionMask::First(letters))) {
    return homographs[0].capitals;
  }
  for (const Homograph& homograph : homographs.all()) {
    if (homograph.capitals.kind == CaseClass::kAllCapitals) return homograph.capitals;
  }
  return std::nullopt;
}

bool OfferAbbreviation(const std::string& letters, std::string_view ending, Session& session) {
  std::string undotted = letters + std::string(ending);
  if (SpLookupAnywhere(undotted, session) != SP_ENG_FOUND) return false;
  const auto capitals = AbbreviationCapitals(session.match.homographs, letters.size());
  if (!capitals) return false;

  SpApplyCase(undotted, *capitals);
  // Earlier suggestions are dropped only now, so a failed try leaves them in place.
  session.suggestions.Clear();
  return session.suggestions.SpAddSuggestion(undotted);
}

// The class of a word so far and of its next part, taken together.
CaseClass Combine(CaseClass so_far, CaseClass part) {
  // Jean-paul stays initial, but Jean-Paul becomes mixed, as does any lower part followed by a
  // capital one.
  if (so_far <= CaseClass::kInitial && part == CaseClass::kLower) return so_far;
  if (so_far == CaseClass::kAllCapitals && part == so_far) return so_far;
  return CaseClass::kMixed;
}

// Looks up each part of the checked part, in its own capitals.
SpEngineCode SpCheckParts(char separator, Session& session) {
  const std::string_view text = session.CheckedPart();
  const Capitals whole = session.match.capitals;
  std::optional<CaseClass> combined;
  // The bound includes text.size(), so a separator at the end yields one more, empty part. After
  // the last part, `start` lies past the end and the loop stops.
  for (size_t start = 0; start <= text.size();) {
    const std::string_view part = text.substr(start, text.find(separator, start) - start);
    start += part.size() + 1;

    const Capitals capitals = SpCaseClass(part);
    // The lookup compares homographs with the session's capitals, so the part's own are lent to it
    // and the whole word's put back before any return.
    session.match.capitals = capitals;
    const SpEngineCode found = SpLookupWord(SpLowerCopy(part), session);
    session.match.capitals = whole;
    if (found == SP_ENG_NOT_FOUND) return found;
    combined = combined ? Combine(*combined, capitals.kind) : capitals.kind;
  }
  session.match.capitals.kind = combined.value_or(whole.kind);
  return SpCheckCase(session);
}

}  // namespace

SpEngineCode SpCheckOrdinal(Session& session) {
  const std::string text = SpLowerCopy(session.CheckedPart());
  const auto digits_end =
      std::ranges::find_if_not(text, [](char c) { return Is(CharClass::kDigit, c); });
  const std::string digits(text.begin(), digits_end);
  const std::string_view ending(digits_end, text.end());
  // The ending must be all that follows the digits, so neither "21" nor "st" alone goes further.
  if (digits.empty() || (ending != "st" && ending != "nd" && ending != "rd" && ending != "th")) {
    return SP_ENG_NOT_FOUND;
  }

  session.match.traits.Set(Trait::kOrdinal);
  session.prevWord.clear();
  // 21st is found as it stands; 22th is corrected to 22nd.
  if (ending == OrdinalEnding(digits)) return SP_ENG_FOUND;
  session.suggestions.SetCorrection(digits + std::string(OrdinalEnding(digits)));
  session.wordFlags.Set(SP_WORD_WRONG_ORDINAL);
  session.match.route.Set(Route::kCorrection);
  return SP_ENG_CORRECTED;
}

SpEngineCode CheckDottedAbbreviation(Session& session) {
  std::string_view dotted = session.word;
  std::string_view ending;
  // The longer ending is tested first, since "'s" also ends in "s".
  if (dotted.ends_with('s')) ending = dotted.ends_with("'s") ? "'s" : "s";
  dotted.remove_suffix(ending.size());
  if (!IsDottedCapitals(dotted, session.match.capitals.mask)) return SP_ENG_NOT_FOUND;

  // The first dialect writes the plural of an abbreviation without an apostrophe.
  const std::string letters = Without(dotted, '.');
  // C.D.'s is tried as CDs first, and as CD's only if that fails.
  const bool as_plural =
      ending == "'s" && session.InFirstDialect() && OfferAbbreviation(letters, "s", session);
  if (!as_plural && !OfferAbbreviation(letters, ending, session)) return SP_ENG_NOT_FOUND;

  session.match.route.Set(Route::kCorrection);
  session.lookupFlags.Set(SP_LOOKUP_ABBREVIATION);
  // The form without periods remains a suggestion, not a certain correction.
  session.wordFlags.Clear(SP_WORD_CORRECTION_CERTAIN);
  session.prevWord.clear();
  return SP_ENG_CORRECTED;
}

SpEngineCode SpCheckHyphenParts(Session& session) {
  const std::string joined = Without(session.word, '-');
  // The joined form comes first, so to-day can suggest today before its parts are tried.
  if (SpLookupWord(joined, session) != SP_ENG_NOT_FOUND) {
    session.suggestions.SpAddSuggestion(joined);
    session.match.route.Set(Route::kCorrection);
    session.lookupFlags.Set(SP_LOOKUP_HYPHEN_PARTS);
    // The result is not used: once the joined form is known, the outcome is SP_ENG_CORRECTED.
    SpCheckCase(session);
    return SP_ENG_CORRECTED;
  }
  if (SpCheckParts('-', session) == SP_ENG_NOT_FOUND) return SP_ENG_NOT_FOUND;
  session.lookupFlags.Set(SP_LOOKUP_HYPHEN_PARTS);
  // Even when every part is known, the word is flagged rather than found.
  return SP_ENG_FLAGGED;
}

}  // namespace qx::spell
