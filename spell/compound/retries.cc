/*
 * Gives a word another reading: with a sharp s for its ss, without leading digits, as two words,
 * or without its hyphen. SpCompoundRetries runs the first three in that order, and leading digits
 * rule out the two-word reading. The hyphen belongs to SpHyphenatedCompound, which the sharp s try
 * also calls. Trial words stand in the session only within a ScopedWord, and what is found for
 * them is then fitted to the written spelling.
 */
#include "spell/compound/retries.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "spell/characters.h"
#include "spell/compound/parts.h"
#include "spell/compound/split.h"

namespace qx::spell {
namespace {

constexpr size_t kNowhere = std::string::npos;

bool IsListedInCapitals(std::string first_part, Session& session) {
  // The dictionary is asked with this copy, while the case class comes from the part as written.
  // The part opens the word, so the session's capital positions fit it unshifted.
  const std::string lowered = first_part;
  SpApplyCase(first_part, session.match.capitals);
  const auto in_capitals = [](const Homograph& homograph) {
    return homograph.capitals.kind == CaseClass::kAllCapitals;
  };
  return TryEntry(lowered, SpCaseClass(first_part), session) &&
         std::ranges::any_of(session.match.homographs.all(), in_capitals);
}

bool AcceptAfterAbbreviation(size_t hyphen, Session& session) {
  CompoundWorkArea& area = session.compound;
  Homographs& homographs = session.match.homographs;
  if (!IsListedInCapitals(session.word.substr(0, hyphen), session)) return false;
  // Has to be read now, since the tail's lookup replaces the homographs.
  const CaseClass part_class = homographs[0].capitals.kind;
  const std::string tail = session.word.substr(hyphen + 1);
  if (!TryEntry(tail, Capitals::Uniform(CaseClass::kInitial, tail.size()), session)) return false;

  // Counted from the tail's start, these split points belong to the tail and must not stay behind
  // as those of the whole word.
  const PositionMask tail_splits = std::exchange(session.splitMaskA, {});
  if (!homographs[0].flags.Has(EntryFlag::kEndsCompound) &&
      !homographs[1].flags.Has(EntryFlag::kEndsCompound)) {
    return false;
  }
  const bool second_is_noun = homographs[1].capitals.kind == CaseClass::kInitial;
  area.part_length = hyphen;
  area.tail_start = hyphen + 1;
  area.part = {.case_class = part_class};
  area.tail = {homographs[0].capitals.kind, homographs[second_is_noun ? 1 : 0].flags, tail_splits};

  Capitals capitals = {CaseClass::kMixed, PositionMask::First(hyphen)};
  // With the hyphen at 3, German adds index 4, the first letter of the noun behind it.
  if (session.Speaks(Language::kGerman)) capitals.mask.Set(hyphen + 1);
  homographs.SetOnly({capitals, homographs[0].flags});
  session.engine.entryFlags = {};
  session.match.route.Set(Route::kCompound);
  return true;
}

// The split leaves its findings in the work area, with positions counted in `word`, while the
// session gets its own word back.
SpEngineCode SplitInstead(std::string word, Session& session) {
  const ScopedWord other(std::move(word), session);
  return SpCompoundSplit(session);
}

// `joined` is the word without its hyphen, and `result` what splitting that has given.
void ProposeJoined(const std::string& joined, SpEngineCode result, Session& session) {
  CompoundWorkArea& area = session.compound;
  Flags<CompoundFlag>& flags = area.CompoundFlags;
  if (result == SP_ENG_FOUND) {
    session.suggestions.SetCorrection(joined);
  } else if (flags.Has(CompoundFlag::kOtherSpelling)) {
    // The joined word can stand as it is here, so it becomes the suggestion, and what the split
    // has built is kept as its other spelling.
    session.suggestions.SetCorrection(joined);
    session.altWord = area.correction;
    session.lookupFlags.Set(SP_LOOKUP_HAS_ALT_WORD);
    // Three letters mark the joined word as the broken form, like schifffahrt beside schiffahrt.
    session.lookupFlags.SetIf(flags.Has(CompoundFlag::kHasThreeLetters),
                              SP_LOOKUP_WORD_IS_SPLIT_FORM);
  } else {
    session.suggestions.SetCorrection(area.correction);
  }

  const CaseClass kind =
      session.Speaks(Language::kGerman) ? CaseClass::kInitial : CaseClass::kLower;
  Homographs& homographs = session.match.homographs;
  homographs.SetOnly({Capitals::Uniform(kind, joined.size()), homographs[0].flags});
  session.engine.entryFlags = {};

  flags.Clear(CompoundFlag::kJoined);
  flags.Set(CompoundFlag::kHyphenDropped);
  session.wordFlags.Set(SP_WORD_COMPOUND_CORRECTED);
  session.match.route.Set(Route::kCorrection);
  session.match.route.SetIf(result == SP_ENG_FOUND || flags.Has(CompoundFlag::kAlternative),
                            Route::kCompound);
  // With `insert_end` still 0 no correction has set a range, so it becomes the stretch between
  // part and tail: a part of 4 letters with a one-letter link gives 4 to 5.
  if (area.insert_end == 0) {
    area.insert_position = area.part_length;
    area.insert_end = area.tail_start;
  }
}

// A sharp s is one character, so the text grows by one for each.
std::string WithDoubleS(std::string_view text) {
  std::string spelt;
  for (const char c : text) spelt += c == kSharpS ? "ss" : std::string(1, c);
  return spelt;
}

// The word with a sharp s at `position` is listed; its split points must fit the longer spelling.
SpEngineCode AcceptWithDoubleS(size_t position, Session& session) {
  session.match.route.Set(Route::kMainDictionary);
  // The written ss is one letter longer than the sharp s that was looked up, so split points
  // behind it move up by one. This must come before the comparison with the soft hyphens below,
  // which are counted in the written word.
  session.splitMaskA = session.splitMaskA.WithGapAt(position);
  if (session.lookupFlags.Has(SP_LOOKUP_HAS_ALT_WORD)) {
    session.altWord = WithDoubleS(session.altWord);
    session.splitMaskB = session.splitMaskB.WithGapAt(position - 1);
  }
  const PositionMask soft = session.match.soft_hyphens;
  session.wordFlags.SetIf(session.hyphenMode != 0 && !soft.empty() && soft != session.splitMaskA,
                          SP_WORD_BAD_SOFT_HYPHEN);
  return SP_ENG_FOUND;
}

SpEngineCode CorrectWithDoubleS(size_t position, Session& session) {
  CompoundWorkArea& area = session.compound;
  // An ss ahead of the insertion pushes it one on: with `position` 2, a range of 5 to 6 becomes 6
  // to 7. kNowhere is the largest value of its type, so it shifts nothing.
  if (position < area.insert_position) {
    ++area.insert_position;
    ++area.insert_end;
  }
  if (session.wordFlags.Has(SP_WORD_COMPOUND_CORRECTED)) {
    session.suggestions.SetCorrection(WithDoubleS(session.suggestions.correction()));
  }
  return SetCompoundCorrection(WithDoubleS(area.correction), session);
}

// Tries the word with its "ss" at `position` as a sharp s, or for kNowhere as it is.
SpEngineCode TrySharpS(size_t position, Session& session) {
  const ScopedWord copy(session.word, session);
  if (position != kNowhere) session.word.replace(position, 2, 1, kSharpS);
  if (TryEntry(session.word, session)) return AcceptWithDoubleS(position, session);

  SpEngineCode result = SpCompoundSplit(session);
  if (result == SP_ENG_NOT_FOUND && !session.hyphenMask.empty()) {
    result = SpHyphenatedCompound(session);
    if (result == SP_ENG_FOUND) session.match.homographs[0].capitals.kind = CaseClass::kLower;
  }
  session.match.route.SetIf(result != SP_ENG_NOT_FOUND, Route::kCompound);
  return result == SP_ENG_CORRECTED ? CorrectWithDoubleS(position, session) : result;
}

SpEngineCode RetryWithSharpS(Session& session) {
  SpEngineCode result = SP_ENG_NOT_FOUND;
  for (size_t position = 0; position != kNowhere && result == SP_ENG_NOT_FOUND;) {
    // The search begins at index 1, so an ss that opens the word is left alone. It goes on one
    // letter later each time, so the sss in a word is tried at both places. When no ss is left,
    // kNowhere makes one last try with the word unchanged and ends the loop.
    position = session.word.find("ss", position + 1);
    result = TrySharpS(position, session);
  }
  return result;
}

SpEngineCode RetryAfterDigits(size_t digits, Session& session) {
  if (!TryEntry(session.word.substr(digits), session) ||
      !session.engine.entryFlags.Has(EntryFlag::kFlaggedLowerCase)) {
    session.splitMaskA = {};
    return SP_ENG_NOT_FOUND;
  }
  session.match.route.Set(Route::kMainDictionary);
  if (session.lookupFlags.Has(SP_LOOKUP_HAS_ALT_WORD)) {
    // The alternative was found without the digits, so they go back in front: if the word begins
    // with 100, so does its alternative.
    session.altWord.insert(0, session.word, 0, digits);
  }
  return SP_ENG_FOUND;
}

void SuggestTwoWords(size_t last_of_first, Session& session) {
  const Capitals written = session.match.capitals;
  std::string text = session.word;
  // The split point is the last letter of the first word: for radfahren split at 2, the space goes
  // in at 3 and gives rad fahren.
  text.insert(std::min(last_of_first + 1, text.size()), " ");
  if (written.kind != CaseClass::kMixed) {
    SpApplyCase(text, written);
  } else if (written.mask.Has(0)) {
    // The capital positions of a mixed word would be off by one behind the new space, so only a
    // capital at the start is carried over.
    SpApplyCase(text, {CaseClass::kInitial, {}});
  }
  session.suggestions.Clear();
  session.suggestions.SpAddSuggestion(text);
}

// A second homograph is a noun, which is one word but needs its capital.
SpEngineCode CorrectToTwoWords(Session& session) {
  if (const std::optional<size_t> split = session.splitMaskA.Lowest()) {
    const Capitals written = session.match.capitals;
    const bool has_noun = session.match.homographs.size() > 1;
    const bool begins_small =
        !written.any() || (written.kind == CaseClass::kMixed && !written.mask.Has(0));
    // Written with a capital, the word passes as the noun, and the two-word marks are withdrawn so
    // that they do not contradict the acceptance.
    if (has_noun && !begins_small) {
      session.lookupFlags.Clear(SP_LOOKUP_TWO_WORDS);
      session.engine.entryFlags.Clear(EntryFlag::kTwoWords);
      return SP_ENG_FOUND;
    }
    SuggestTwoWords(*split, session);
    // A small radfahren with a noun homograph is thus offered both rad fahren and Radfahren.
    if (has_noun)
      session.suggestions.SpAddSuggestion(Raise(session.word[0]) + session.word.substr(1));
  }
  session.match.route.Set(Route::kCorrection);
  return SP_ENG_CORRECTED;
}

}  // namespace

SpEngineCode SpHyphenatedCompound(Session& session) {
  const size_t hyphen = session.word.find('-');
  if (hyphen == kNowhere) return SP_ENG_NOT_FOUND;
  if (AcceptAfterAbbreviation(hyphen, session)) return SP_ENG_FOUND;

  // Only the first hyphen is taken out; a second one stays in the word that is split.
  const std::string joined = std::string(session.word).erase(hyphen, 1);
  const SpEngineCode result = SplitInstead(joined, session);
  if (result == SP_ENG_NOT_FOUND) {
    session.splitMaskA = {};
    return result;
  }
  ProposeJoined(joined, result, session);
  return SP_ENG_CORRECTED;
}

SpEngineCode SpCompoundRetries(Session& session) {
  if (session.match.traits.Has(Trait::kDoubleS)) {
    const SpEngineCode result = RetryWithSharpS(session);
    if (result != SP_ENG_NOT_FOUND) return result;
  }
  size_t digits = 0;
  while (Is(CharClass::kDigit, CharAt(session.word, digits))) ++digits;
  if (digits > 0) return RetryAfterDigits(digits, session);

  const SpEngineCode result =
      session.lookupFlags.Has(SP_LOOKUP_TWO_WORDS) ? CorrectToTwoWords(session) : SP_ENG_NOT_FOUND;
  // CorrectToTwoWords reads this mask, so it may be cleared only after that call.
  session.splitMaskA = {};
  session.match.traits.Clear(Trait::kDoubleS);
  return result;
}

}  // namespace qx::spell
