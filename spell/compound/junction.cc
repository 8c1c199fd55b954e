/*
 * Decides what happens where the last letter of a first part equals the first of the tail, by the
 * part's join type. With a tail found, it accepts the word, puts a hyphen in or offers the
 * spelling with one letter less. Without one, it looks for a tail behind a hyphen or one that
 * shares the part's last letter. Other spellings are noted in the session's split masks and lookup
 * flags, and corrections pass through SpCompoundBuild into the work area.
 */
#include "spell/compound/junction.h"

#include <string>

#include "spell/characters.h"
#include "spell/compound/parts.h"

namespace qx::spell {
namespace {

// In each of these the first part has `length` letters.

// German writes all three letters when one of these follows them.
bool KeepsThreeBefore(size_t position, const Session& session) {
  return session.Speaks(Language::kGerman) && Contains("lr", CharAt(session.word, position));
}

bool IsKnownAsBroken(const Session& session) {
  return session.lookupFlags.Has(SP_LOOKUP_HAS_ALT_WORD) &&
         session.lookupFlags.Has(SP_LOOKUP_WORD_IS_SPLIT_FORM);
}

// Hands its result to the suggestions before the caller's next SpCompoundBuild puts another text
// in the work area. The last flag is set after the build here, for that later build to read.
void ProposeWithoutLetter(size_t position, Session& session) {
  SpCompoundBuild(position, "", 1, session);
  session.suggestions.SetCorrection(session.compound.correction);
  session.match.route.Set(Route::kCorrection);
  session.lookupFlags.Set(SP_LOOKUP_RESPELT_AT_SPLIT);
}

// For schiffahrt with a part of 6 letters, the f at index 5 is written once more there, which
// gives schifffahrt.
SpEngineCode WriteThirdLetter(size_t length, Session& session) {
  return SpCompoundBuild(length - 1, session.word.substr(length - 1, 1), 0, session);
}

SpEngineCode InsertHyphen(size_t length, Session& session) {
  session.compound.CompoundFlags.Set(CompoundFlag::kInsertsHyphen);
  Capitals& capitals = session.match.homographs[0].capitals;
  capitals.kind = CaseClass::kMixed;
  // Index `length` goes to the hyphen, so the tail's capital lies one further on.
  capitals.mask.Set(length + 1);
  return SpCompoundBuild(length, "-", 0, session);
}

// Three letters are the spelling of a word that is broken there.
SpEngineCode OfferTwoLetters(size_t length, Session& session) {
  session.compound.CompoundFlags.Set(CompoundFlag::kHasThreeLetters);
  session.compound.CompoundFlags.Set(CompoundFlag::kOtherSpelling);
  // The written word is the broken form here, so its own mask takes the split; OfferThreeLetters
  // uses `splitMaskB` for the reverse case.
  session.splitMaskA = PositionMask::At(length - 1);
  if (IsKnownAsBroken(session)) ProposeWithoutLetter(length, session);
  return SpCompoundBuild(length - 1, "", 1, session);
}

SpEngineCode OfferThreeLetters(size_t length, Session& session) {
  CompoundWorkArea& area = session.compound;
  area.CompoundFlags.Set(CompoundFlag::kHasTwoLetters);
  area.CompoundFlags.Set(CompoundFlag::kOtherSpelling);
  if (IsKnownAsBroken(session)) {
    ProposeWithoutLetter(length - 1, session);
    session.lookupFlags.Clear(SP_LOOKUP_WORD_IS_SPLIT_FORM);
  }
  session.lookupFlags.Set(SP_LOOKUP_ALT_IS_SPLIT_FORM);
  session.splitMaskB = PositionMask::At(length - 1);
  // The shared letter is counted with the tail: in schiffahrt the part shrinks from 6 letters to
  // 5.
  area.part_length = area.tail_start;
  return WriteThirdLetter(length, session);
}

SpEngineCode JudgeMeetingLetters(const SplitRecord& record, Session& session) {
  const size_t length = record.length;
  if (session.word[length - 1] == session.word[length]) {
    if (record.join == JoinType::kHyphen) return InsertHyphen(length, session);
    // In schifffahrt an a follows the third f, so the two-letter spelling is offered. In
    // sauerstoffflasche an l follows, and German accepts the three letters as they stand.
    if (record.join == JoinType::kTripleLetter && !KeepsThreeBefore(length + 1, session)) {
      return OfferTwoLetters(length, session);
    }
  }
  session.compound.CompoundFlags.Set(CompoundFlag::kJoined);
  return SP_ENG_FOUND;
}

SpEngineCode TryTailAfterHyphen(size_t length, Session& session) {
  const std::string& word = session.word;
  // The letters on both sides of the hyphen must be equal, since this join type asks for a hyphen
  // only between equal letters.
  if (word[length] != '-' || CharAt(word, length + 1) != word[length - 1]) return SP_ENG_NOT_FOUND;
  session.compound.CompoundFlags.Set(CompoundFlag::kJoined);
  if (!SpCompoundTail(length + 1, session)) return SP_ENG_NOT_FOUND;
  session.match.capital_split = length + 1;
  return SP_ENG_FOUND;
}

SpEngineCode TryTailSharingLetter(size_t length, Session& session) {
  if (!SpCompoundTail(length - 1, session)) return SP_ENG_NOT_FOUND;
  if (!KeepsThreeBefore(length, session)) return OfferThreeLetters(length, session);
  session.compound.CompoundFlags.Set(CompoundFlag::kInsertsThirdLetter);
  return WriteThirdLetter(length, session);
}

}  // namespace

SpEngineCode SpJunctionRules(const SplitRecord& record, bool tail_found, Session& session) {
  if (!record.joins_directly) return SP_ENG_NOT_FOUND;
  if (tail_found) return JudgeMeetingLetters(record, session);
  if (record.join == JoinType::kHyphen) return TryTailAfterHyphen(record.length, session);
  if (record.join == JoinType::kTripleLetter) return TryTailSharingLetter(record.length, session);
  return SP_ENG_NOT_FOUND;
}

}  // namespace qx::spell
