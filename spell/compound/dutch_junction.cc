/*
 * Judges the spot where a Dutch first part, with or without its linking vowel, meets what follows
 * it. SpDutchJunction works out that position and picks one of three checks: vowels that touch, a
 * hyphen, or a diaeresis. The checks share the session's word and the compound work area, and
 * answer with a verdict or a corrected text. With `tail_found` set, the check of touching vowels
 * reads `tail_start`, so the SpCompoundTail call that found the tail must come first.
 */
#include "spell/compound/dutch_junction.h"

#include <optional>
#include <string>
#include <string_view>

#include "spell/accents.h"
#include "spell/characters.h"
#include "spell/compound/parts.h"

namespace qx::spell {
namespace {

constexpr size_t kAlwaysVowelLink = 2;
constexpr size_t kOptionalVowelLink = 8;

// From this length on, a hyphen helps the reader even where nothing runs together.
constexpr size_t kLongWord = 19;

enum VowelPair : uint8_t { kMeet, kHyphen, kTrema };

// The vowel before the junction by the first of the tail, each in the order of kPairVowels.
constexpr std::string_view kPairVowels = "aeiou";
constexpr VowelPair DutchVowelPairTable[5][5] = {{kHyphen, kMeet, kMeet, kMeet, kHyphen},
                                                 {kMeet, kTrema, kTrema, kMeet, kHyphen},
                                                 {kMeet, kHyphen, kHyphen, kMeet, kMeet},
                                                 {kMeet, kHyphen, kMeet, kHyphen, kHyphen},
                                                 {kMeet, kMeet, kHyphen, kMeet, kHyphen}};

VowelPair SpVowelPairClass(char before, char after) {
  if (!Contains(kPairVowels, before) || !Contains(kPairVowels, after)) return kMeet;
  // For e before i the indexes are 1 and 2, which gives kTrema. The check above keeps npos out of
  // the indexes, which would reach far outside the table.
  return DutchVowelPairTable[kPairVowels.find(before)][kPairVowels.find(after)];
}

class Junction {
 public:
  Junction(size_t position, JoinPath path, Session& session)
      : position_(position),
        linked_(path == JoinPath::kLinked),
        before_(CharAt(session.word, position - 1)),
        area_(session.compound),
        session_(session) {}

  SpEngineCode JudgeMeetingVowels() {
    const char after = CharAt(session_.word, area_.tail_start);
    if (!IsVowel(before_) || !IsVowel(after)) return Accept();
    const VowelPair pair = SpVowelPairClass(before_, after);
    if (pair == kMeet) return SP_ENG_FOUND;

    area_.CompoundFlags.Set(CompoundFlag::kOtherSpelling);
    area_.CompoundFlags.Set(pair == kHyphen ? CompoundFlag::kInsertsHyphen
                                            : CompoundFlag::kDiffersByDiaeresis);
    session_.lookupFlags.Set(SP_LOOKUP_WORD_IS_SPLIT_FORM);
    // The mask names the letter before the break: a junction at position 3 sets bit 2.
    session_.splitMaskA.Set(position_ - 1);
    if (pair == kHyphen) return CorrectWithHyphen(session_.word);

    std::string marked = session_.word;
    marked[area_.tail_start] = WithAccent(CharClass::kDiaeresis, after);
    return CorrectTo(marked);
  }

  // Expects a hyphen at `position_`, so a tail can only begin one further on. If one does, the
  // hyphen is right between two vowels; elsewhere it stays only on the direct path, and there only
  // if MayKeepHyphen agrees.
  SpEngineCode JudgeHyphen() {
    const size_t tail_start = position_ + 1;
    if (SpCompoundTail(tail_start, session_)) {
      if (IsVowel(before_) && IsVowel(session_.word[tail_start])) return Accept();
      return !linked_ && MayKeepHyphen() ? SP_ENG_FOUND : DropHyphens();
    }
    // A tail that shows up only without its diaeresis carries both marks. After a vowel the hyphen
    // is enough, so the diaeresis goes.
    const std::optional<std::string> plain = FindTailUnderDiaeresis(tail_start);
    if (!plain) return SP_ENG_NOT_FOUND;
    return IsVowel(before_) || MayKeepHyphen() ? CorrectTo(*plain) : DropHyphens();
  }

  // The mirror of JudgeMeetingVowels: the word already has the mark, so for a kTrema pair the
  // plain spelling becomes the other one, noted in `splitMaskB` instead of `splitMaskA`.
  SpEngineCode JudgeDiaeresis() {
    if (!IsVowel(before_)) return SP_ENG_NOT_FOUND;
    const std::optional<std::string> plain = FindTailUnderDiaeresis(position_);
    if (!plain) return SP_ENG_NOT_FOUND;

    const char after = (*plain)[position_];
    if (SpVowelPairClass(before_, after) == kTrema) {
      session_.lookupFlags.Set(SP_LOOKUP_ALT_IS_SPLIT_FORM);
      session_.splitMaskB.Set(position_ - 1);
      area_.CompoundFlags.Set(CompoundFlag::kOtherSpelling);
      area_.CompoundFlags.Set(CompoundFlag::kDiffersByDiaeresis);
      return CorrectTo(*plain);
    }
    // For the other pairs the mark comes off. On the linked path a plain a or o may then follow
    // directly; otherwise a hyphen takes over.
    return linked_ && Contains("ao", after) ? CorrectTo(*plain) : CorrectWithHyphen(*plain);
  }

 private:
  SpEngineCode Accept() {
    area_.CompoundFlags.Set(CompoundFlag::kJoined);
    return SP_ENG_FOUND;
  }

  bool MayKeepHyphen() const {
    return session_.word.size() >= kLongWord || area_.part.flags.Has(EntryFlag::kKeepsHyphen) ||
           area_.tail.flags.Has(EntryFlag::kKeepsHyphen);
  }

  // The word without a diaeresis at `tail_start`, if that reveals a tail.
  std::optional<std::string> FindTailUnderDiaeresis(size_t tail_start) {
    if (!Is(CharClass::kDiaeresis, CharAt(session_.word, tail_start))) return std::nullopt;
    // The accent is stripped from a copy that is the session's word only until the return. The
    // returned string is made before the scope ends, so the caller gets the plain spelling while
    // the session has the written one back.
    const ScopedWord copy(session_.word, session_);
    SpStripAccents(session_.word, Strip::kTailStart, session_.match.traits, tail_start);
    if (SpCompoundTail(tail_start, session_)) return session_.word;
    // The written word returns with its diaeresis, so the trait must not outlast the failed try.
    session_.match.traits.Clear(Trait::kAccentsRemoved);
    return std::nullopt;
  }

  SpEngineCode CorrectTo(const std::string& text) {
    area_.insert_end = area_.tail_start;
    return SetCompoundCorrection(text, session_);
  }

  SpEngineCode CorrectWithHyphen(std::string text) {
    area_.insert_end = position_ + 1;
    return SetCompoundCorrection(text.insert(position_, "-"), session_);
  }

  SpEngineCode DropHyphens() {
    // This runs only with a hyphen at `position_`, so rfind has one to find.
    area_.insert_end = session_.word.rfind('-');
    area_.CompoundFlags.Set(CompoundFlag::kHyphenDropped);
    session_.match.route = {};
    session_.match.route.Set(Route::kCorrection);
    return SetCompoundCorrection(Without(session_.word, '-'), session_);
  }

  const size_t position_;  // Of the first character after the part and its linking element.
  const bool linked_;
  const char before_;
  CompoundWorkArea& area_;
  Session& session_;
};

}  // namespace

bool LinksWithVowel(const SplitRecord& record) {
  return record.link_class == kAlwaysVowelLink || record.link_class == kOptionalVowelLink;
}

SpEngineCode SpDutchJunction(const SplitRecord& record, bool tail_found, JoinPath path,
                             Session& session) {
  // Class 2 moves the junction one letter on for both paths, class 8 only for the linked one: a
  // part of 4 letters in class 8 gives position 4 when direct and 5 when linked.
  const bool after_link = record.link_class == kAlwaysVowelLink ||
                          (record.link_class == kOptionalVowelLink && path == JoinPath::kLinked);
  const size_t position = record.length + (after_link ? 1 : 0);
  Junction junction(position, path, session);
  if (tail_found) return junction.JudgeMeetingVowels();
  return CharAt(session.word, position) == '-' ? junction.JudgeHyphen() : junction.JudgeDiaeresis();
}

}  // namespace qx::spell
