/*
 * Finds where a word may be broken at the end of a line. SpHyphenate runs one operation on a
 * request, which keeps the open patterns from call to call, so opening must come before
 * hyphenating. Hyphenating sets aside affixes, scans the rest by patterns and adds the word's own
 * hyphens. BreakWord then splits the stored word at a chosen position, where position p means
 * after the character with index p.
 */
#include "spell/hyphen/hyphenate.h"

#include <algorithm>
#include <new>
#include <utility>

#include "spell/capitals.h"
#include "spell/hyphen/elision.h"
#include "spell/hyphen/scan.h"

namespace qx::spell::hyphen {
namespace {

using enum Language;

constexpr size_t kNowhere = std::string_view::npos;
constexpr size_t kMinLength = 3;
constexpr size_t kShortPrefix = 2;

Outcome SpHyOpen(HyphenRequest& request) {
  // An open request is left as it is, whatever its path and language now say; to change them,
  // close it first.
  if (request.state) return Outcome::kDone;
  // Set ahead of the checks so that both failures report it, and cleared again on success.
  request.status.Set(RequestStatus::kNotOpen);
  if (request.path.empty()) return Outcome::kFailed;
  auto patterns = PatternFile::Open(request.path, request.language, request.errors);
  if (!patterns) return Outcome::kFailed;
  request.state = std::make_shared<State>(State{std::move(*patterns), request.language});
  request.status = {};
  return Outcome::kDone;
}

Outcome SpHyClose(HyphenRequest& request) {
  // The state leaves the request even if closing fails, so the request can be opened again.
  // Closing one that is not open succeeds.
  const std::shared_ptr<State> state = std::exchange(request.state, nullptr);
  if (!state || state->patterns.Close()) return Outcome::kDone;
  request.errors.Set(Error::kCloseFailed);
  return Outcome::kFailed;
}

size_t PrefixLength(std::string_view word, Language language) {
  if (language != kFrench && language != kItalian) return 0;
  // Tries each apostrophe from the left and takes the first that ends a known affix: "l'ami" gives
  // 2, "jusqu'ici" gives 6.
  for (size_t length = 1; length <= word.size(); ++length) {
    if (word[length - 1] == '\'' && SpHyElision(word.substr(0, length))) return length;
  }
  return 0;
}

size_t SuffixStart(std::string_view word, Language language) {
  // Only the last hyphen counts: "donne-le-moi" gives 8, and "donne-le" is left to be scanned as
  // two runs.
  const size_t hyphen = word.rfind('-');
  const bool has_suffix = (language == kFrench || language == kPortuguese) && hyphen != kNowhere &&
                          SpHyElision(word.substr(hyphen));
  return has_suffix ? hyphen : word.size();
}

// Scans each run of letters between hyphens and slashes, from `start` of `part` on.
bool AddScannedBreaks(std::string_view part, size_t start, HyphenRequest& request) {
  while (start < part.size()) {
    const size_t end = std::min(part.find_first_of("-/", start), part.size());
    const auto breaks = FindBreaks(part.substr(start, end - start), *request.state, request.errors);
    if (!breaks) return false;
    // The scanner counts from the start of its run, so its positions are shifted back into `part`.
    // In "week-end" the second run starts at 5.
    for (size_t position = start; position < end; ++position) {
      if (breaks->all.Has(position - start)) request.breaks.Set(position);
      if (breaks->respelt.Has(position - start)) request.respelt.Set(position);
    }
    request.by_exception = request.by_exception || breaks->by_exception;
    start = end + 1;
  }
  return true;
}

Outcome BreakByPatterns(std::string_view word, HyphenRequest& request) {
  const Language language = request.state->language;
  const size_t start = PrefixLength(word, language);
  const size_t end = SuffixStart(word, language);
  std::string_view part = word.substr(0, end);
  if (part.ends_with("'s")) part.remove_suffix(2);
  if (!AddScannedBreaks(part, start, request)) {
    // Runs scanned before the failure may already have set breaks.
    request.breaks = request.respelt = {};
    return Outcome::kFailed;
  }

  // The scanner never sees the hyphens, so they are added here.
  request.breaks = request.breaks | request.hyphens;
  // No break at the hyphen before a suffix that begins with a vowel or y: "va-t-il" loses the one
  // at 4 and keeps the one at 2.
  if (language == kFrench && IsVowelOrY(CharAt(word, end + 1))) request.breaks.Clear(end);
  // `start` is the first letter after the prefix, so this forbids leaving "l'a" of "l'ami" at the
  // end of a line. A longer French prefix, such as "jusqu'", allows it.
  if (start == kShortPrefix || (start > 0 && language == kItalian)) request.breaks.Clear(start);
  // Keeps `respelt` a subset of `breaks` after the removals above.
  request.respelt = request.respelt & request.breaks;
  return Outcome::kDone;
}

Outcome Hyphenate(std::string_view written, HyphenRequest& request) {
  // Cleared before the checks, so a refused word does not show the breaks of the one before.
  request.breaks = request.respelt = request.hyphens = request.capitals = {};
  request.by_exception = false;
  if (!request.state || written.size() > kMaxWordLength) {
    request.status.Set(request.state ? RequestStatus::kWordTooLong : RequestStatus::kNotOpen);
    return Outcome::kFailed;
  }
  const std::string word = SpLowerCopy(written);
  request.capitals = SpCaseClass(written).mask;
  // Kept as written, because BreakWord must return the original capitals while the scan uses the
  // lowered copy.
  request.word = std::string(written);
  if (word.size() < kMinLength) return Outcome::kDone;

  for (size_t position = 0; position < word.size(); ++position) {
    // A colon or period ends the work successfully, without breaks.
    if (Contains(":.", word[position])) {
      request.word_status.Set(WordStatus::kStopped);
      return Outcome::kDone;
    }
    if (word[position] == '-') request.hyphens.Set(position);
    request.word_status.SetIf(word[position] == '/', WordStatus::kHasSlash);
  }
  if (request.state->patterns.breaks_only_at_hyphens()) {
    // In this mode a slash rules out every break, even at hyphens. A word with neither slash nor
    // hyphen still goes to the patterns.
    if (request.word_status.Has(WordStatus::kHasSlash)) return Outcome::kDone;
    if (!request.hyphens.empty()) {
      request.breaks = request.hyphens;
      request.word_status.Set(WordStatus::kOwnHyphensOnly);
      return Outcome::kDone;
    }
  }
  return BreakByPatterns(word, request);
}

Outcome Run(std::string_view word, HyphenRequest& request) {
  if (request.operation == Operation::kOpen) return SpHyOpen(request);
  if (request.operation == Operation::kClose) return SpHyClose(request);
  return request.operation == Operation::kHyphenate ? Hyphenate(word, request) : Outcome::kFailed;
}

}  // namespace

Outcome SpHyphenate(std::string_view word, HyphenRequest& request) {
  request.status = {};
  request.word_status = {};
  request.errors = {};
  try {
    request.result = Run(word, request);
  } catch (const std::bad_alloc&) {
    request.errors.Set(Error::kNoMemory);
    request.result = Outcome::kFailed;
  }
  return request.result;
}

// `position` must lie within the stored word and should be one of its breaks.
BrokenWord BreakWord(const HyphenRequest& request, size_t position) {
  BrokenWord broken = {request.word.substr(0, position + 1),
                       std::string(TextFrom(request.word, position + 1))};
  if (!request.respelt.Has(position)) return broken;

  char& first = broken.after[0];
  if (Lower(broken.before.back()) == 'c' && Lower(first) == 'k') {
    // Copying the letter keeps its case: "Zucker" broken at 2 gives "Zuk" and "ker", "ZUCKER"
    // gives "ZUK" and "KER".
    broken.before.back() = first;
  } else if (Is(CharClass::kDiaeresis, first)) {
    // The break already separates the vowels: "reëel" broken at 1 gives "re" and "eel".
    first = WithoutAccent(first);
  } else {
    // Restores a dropped letter: "Schiffahrt" broken at 4 gives "Schiff" and "fahrt".
    broken.before += first;
  }
  return broken;
}

}  // namespace qx::spell::hyphen
