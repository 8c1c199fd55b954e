/*
 * Splits a word into a first part and a tail and decides how the two may be joined.
 * SpCompoundSplit walks through the candidate parts and gives them one by one to a Joiner, until
 * one returns an answer. An empty Attempt means go on, while one that holds SP_ENG_NOT_FOUND ends
 * the search with that result. A Joiner tries the linking element first and the direct join after
 * it, and leaves lengths, flags and corrections in the session's work area.
 */
#include "spell/compound/split.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "spell/characters.h"
#include "spell/compound/dutch_junction.h"
#include "spell/compound/junction.h"
#include "spell/compound/parts.h"

namespace qx::spell {
namespace {

// Linking classes whose parts may stand before a hyphen although they need their linking element.
constexpr size_t kDutchBareBeforeHyphen = 4;
constexpr size_t kSwedishBareBeforeHyphen = 12;

// An answer for the word, or nothing when the next way of splitting it is to be tried.
using Attempt = std::optional<SpEngineCode>;

// Keeps a failed join from ending the search. Where the search is meant to end, the methods below
// return the code itself.
Attempt UnlessNotFound(SpEngineCode code) {
  return code == SP_ENG_NOT_FOUND ? std::nullopt : Attempt(code);
}

// The ways in which one first part can be joined to the rest of the word.
class Joiner {
 public:
  Joiner(const SplitRecord& record, bool is_only_record, Session& session)
      : record_(record),
        is_only_record_(is_only_record),
        dutch_(session.Speaks(Language::kDutch)),
        flags_(session.compound.CompoundFlags),
        session_(session) {}

  Attempt Try() {
    session_.compound.part_length = record_.length;
    // The Dutch junction reads the part's flags from the work area, so this must be filled in
    // before any attempt.
    session_.compound.part = record_.part;
    // A part as long as the word leaves no tail, and only a hyphen trimmed off the end can justify
    // it.
    if (record_.length == session_.word.size()) return TryPartBeforeHyphen();

    if (!record_.link.empty()) {
      link_matched_ = TextFrom(session_.word, record_.length).starts_with(record_.link);
      if (const Attempt attempt = link_matched_ ? TryLinked() : TryWithLinkMissing())
        return attempt;
    }
    return record_.joins_directly ? TryDirect() : std::nullopt;
  }

 private:
  Attempt TryPartBeforeHyphen() {
    if (!session_.trimFlags.trailingHyphen) return std::nullopt;
    if (record_.part.case_class == CaseClass::kAllCapitals || record_.joins_directly ||
        (dutch_ && record_.link_class == kDutchBareBeforeHyphen) ||
        (session_.Speaks(Language::kSwedish) && record_.link_class == kSwedishBareBeforeHyphen)) {
      return AcceptBeforeHyphen();
    }
    session_.splitMaskA = {};
    // The flag survives because a code is returned and not an empty attempt: the search stops
    // here, whereas one that runs out of parts clears the flags.
    flags_.Set(CompoundFlag::kNotBeforeHyphen);
    return SP_ENG_NOT_FOUND;
  }

  SpEngineCode AcceptBeforeHyphen() {
    flags_.Set(CompoundFlag::kPartBeforeHyphen);
    ForgetOtherSpelling(session_);
    return SP_ENG_FOUND;
  }

  Attempt TryLinked() {
    const size_t link_length = record_.link.size();
    const size_t tail_start = record_.length + link_length;
    if (tail_start == session_.word.size() && session_.trimFlags.trailingHyphen) {
      // The homographs may stem from a lookup made after this part's, so the case class comes from
      // the record.
      session_.match.homographs[0].capitals.kind = record_.part.case_class;
      return AcceptBeforeHyphen();
    }

    const bool tail_found = SpCompoundTail(tail_start, session_);
    if (tail_found) {
      if (const Attempt attempt = TryAlternative(link_length)) return attempt;
    }
    if (dutch_ && LinksWithVowel(record_)) {
      const SpEngineCode code = SpDutchJunction(record_, tail_found, JoinPath::kLinked, session_);
      // Only a mend made without a tail goes on to RetryCorrected; with a tail the junction's
      // answer stands.
      if (code != SP_ENG_CORRECTED || tail_found) return UnlessNotFound(code);
      return RetryCorrected(link_length).value_or(code);
    }
    if (!tail_found) return std::nullopt;
    flags_.Set(CompoundFlag::kJoined);
    return SP_ENG_FOUND;
  }

  Attempt TryWithLinkMissing() {
    const bool tail_found = SpCompoundTail(record_.length, session_);
    if (tail_found) {
      if (const Attempt attempt = TryAlternative(0)) return attempt;
      // The part may do without its link and the tail stands, so the junction's code is final,
      // even when it is SP_ENG_NOT_FOUND.
      if (record_.joins_directly) {
        const SpEngineCode code = JudgeJunction(tail_found);
        flags_.Set(CompoundFlag::kJoined);
        return code;
      }
    } else if (const Attempt attempt = TryMendingJunction()) {
      return attempt;
    }
    // While other records exist, one of them may still fit. A lone Dutch part with a tail gets its
    // link put in: 4 letters and the link "s" turn parttail into partstail.
    if (!is_only_record_) return std::nullopt;
    return tail_found && dutch_ ? InsertLink() : SP_ENG_NOT_FOUND;
  }

  Attempt TryMendingJunction() {
    const SpEngineCode code = JudgeJunction(false);
    if (code != SP_ENG_CORRECTED || !dutch_) return UnlessNotFound(code);
    if (const Attempt attempt = RetryCorrected(0)) {
      flags_.Set(CompoundFlag::kHyphenDropped);
      return attempt;
    }
    if (record_.joins_directly) return code;

    // The junction is mended, but the part still lacks its linking element.
    session_.suggestions.SetCorrection("");
    session_.compound.correction.clear();
    session_.match.route.Clear(Route::kCorrection);
    return std::nullopt;
  }

  SpEngineCode InsertLink() {
    flags_.Set(CompoundFlag::kInsertsLink);
    flags_.Set(CompoundFlag::kLinkWasMissing);
    return SpCompoundBuild(record_.length, record_.link, 0, session_);
  }

  Attempt TryDirect() {
    if (SpCompoundTail(record_.length, session_)) {
      if (const Attempt attempt = TryAlternative(0)) return attempt;
      const SpEngineCode code = JudgeJunction(true);
      flags_.SetIf(code == SP_ENG_FOUND, CompoundFlag::kJoined);
      return code;
    }
    // TryLinked has already judged these letters as the link, so they are not taken for a faulty
    // junction as well.
    if (dutch_ && link_matched_) return std::nullopt;
    const SpEngineCode code = JudgeJunction(false);
    // The junction's own correction stands when no listed alternative turns up.
    if (dutch_ && code == SP_ENG_CORRECTED) return RetryCorrected(0).value_or(code);
    return UnlessNotFound(code);
  }

  SpEngineCode JudgeJunction(bool tail_found) {
    return dutch_ ? SpDutchJunction(record_, tail_found, JoinPath::kDirect, session_)
                  : SpJunctionRules(record_, tail_found, session_);
  }

  // The dictionary may list the compound with another linking element, which is then the right one.
  Attempt TryAlternative(size_t link_length) {
    const auto text = SpCompoundAlternative(record_, link_length, session_);
    if (!text) return std::nullopt;
    flags_.Set(CompoundFlag::kAlternative);
    // An alternative that makes the word too long still ends the search, because the attempt then
    // holds SP_ENG_NOT_FOUND.
    return SpCompoundBuild(record_.length, *text, link_length, session_);
  }

  // The same for what a Dutch junction has made of the word, which then stays the word.
  Attempt RetryCorrected(size_t link_length) {
    std::string corrected = session_.compound.correction;
    // TryAlternative replaces letters from the part's end on, and std::string::replace throws when
    // that lies beyond the text.
    if (corrected.size() < record_.length) return std::nullopt;
    session_.suggestions.SetCorrection(session_.word);
    session_.word.swap(corrected);
    const Attempt attempt = TryAlternative(link_length);
    // An empty attempt also differs from SP_ENG_CORRECTED, so the written word comes back unless
    // an alternative was built.
    if (attempt != SP_ENG_CORRECTED) session_.word.swap(corrected);
    return attempt;
  }

  const SplitRecord& record_;
  const bool is_only_record_;
  const bool dutch_;
  bool link_matched_ = false;
  Flags<CompoundFlag>& flags_;
  Session& session_;
};

}  // namespace

SpEngineCode SpCompoundSplit(Session& session) {
  CompoundWorkArea& area = session.compound;
  // Positions, part, tail and correction start afresh, but flags that are already set stay.
  area = {.CompoundFlags = area.CompoundFlags};
  if (session.trimFlags.leadingHyphen && SpCompoundTail(0, session)) {
    area.CompoundFlags.Set(CompoundFlag::kTailAfterHyphen);
    return SP_ENG_FOUND;
  }

  const std::vector<SplitRecord> records = SpCompoundSplitPoints(session);
  if (records.empty()) return SP_ENG_NOT_FOUND;
  // Lengths rise within each pass of the list, so walking it backwards tries longer parts first,
  // and small-letter parts before those with a capital.
  for (auto record = records.rbegin(); record != records.rend(); ++record) {
    if (const Attempt attempt = Joiner(*record, records.size() == 1, session).Try())
      return *attempt;
  }
  // Failed attempts may have left flags and split points behind, which must not describe a word
  // that was not split.
  area.CompoundFlags = {};
  session.splitMaskA = {};
  return SP_ENG_NOT_FOUND;
}

}  // namespace qx::spell
