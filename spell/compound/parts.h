// Finding the first parts and tails of a word, and putting a corrected compound together.

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "spell/compound/work_area.h"
#include "spell/session.h"

namespace qx::spell {

// Looks `text` up in the main dictionary as if written with `capitals`. A miss leaves the
// homographs as they were.
bool TryEntry(std::string_view text, Capitals capitals, Session& session);
bool TryEntry(std::string_view text, Session& session);

// At most 16, shortest first; those with a capital come before those without. A part whose classes
// lie outside the tables is left out.
std::vector<SplitRecord> SpCompoundSplitPoints(Session& session);

// Whether the word from `first` on may end a compound. If so it becomes the tail, and the word's
// only homograph.
bool SpCompoundTail(size_t first, Session& session);

// The text that makes a listed word when it takes the place of the `link_length` letters after the
// part. That word becomes the only homograph.
std::optional<std::string_view> SpCompoundAlternative(const SplitRecord& record, size_t link_length,
                                                      Session& session);

// Both give SP_ENG_CORRECTED, or SP_ENG_NOT_FOUND when the correction is too long for a word. The
// first puts `insert` in the place of `replaced` letters at `position`.
SpEngineCode SpCompoundBuild(size_t position, std::string_view insert, size_t replaced,
                             Session& session);
SpEngineCode SetCompoundCorrection(std::string text, Session& session);

// Withdraws what `altWord` holds.
void ForgetOtherSpelling(Session& session);

// Notes a soft hyphen that is missing at the first split point of a piece. The piece begins at
// `offset` of a text of `count` letters.
void SpCheckSoftHyphens(size_t count, PositionMask splits, size_t offset, Session& session);

// Puts another word in the place of the session's, until the end of the scope.
class ScopedWord {
 public:
  ScopedWord(std::string word, Session& session) : other_(std::move(word)), session_(session) {
    session_.word.swap(other_);
  }
  ScopedWord(const ScopedWord&) = delete;
  ScopedWord& operator=(const ScopedWord&) = delete;
  ~ScopedWord() { session_.word.swap(other_); }

 private:
  std::string other_;
  Session& session_;
};

}  // namespace qx::spell
