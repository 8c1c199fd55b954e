// A checking session as the engine sees it.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quarrix/spelling.h"
#include "spell/compound/work_area.h"
#include "spell/dictionary/dictionary.h"
#include "spell/flags.h"
#include "spell/languages.h"
#include "spell/match.h"
#include "spell/position_mask.h"
#include "spell/suggest/matchers.h"
#include "spell/suggestions.h"
#include "spell/user/user_dict.h"
#include "spell/verify/word_cache.h"

namespace qx::spell {

// The part of a text that punctuation frames.
struct Trimmed {
  size_t start = 0;
  size_t end = 0;  // The last index kept.
  Flags<TrimFlag> flags;

  size_t length() const { return end - start + 1; }
};

// The fields of the host's IcBuffer, for the length of one call. `wordLength` is word.size().
struct WorkingCopy {
  int op = 0;
  Language languageId{};
  uint16_t dialect = 0;
  Flags<SpOpenStatus> openStatus;
  Flags<SpDictOption> dictOptions;
  Flags<SpLookupFlag> lookupFlags;
  Flags<SpWordFlag> wordFlags;
  Flags<SpCaseFlag> caseFlags;
  int lastCode = 0;
  uint16_t hyphenMode = 0;
  uint16_t trimPunctuation = 0;
  PositionMask splitMaskA;
  PositionMask splitMaskB;
  char hyphenChar = '\0';
  std::string word;
  std::string altWord;
  SpTrimFlags trimFlags{};
  std::string prefix;
  std::string suffix;
  std::string prevWord;
  int checkStart = 0;
  int checkEnd = 0;
  PositionMask slashMask;
  PositionMask hyphenMask;
  PositionMask dashMask;
  PositionMask ellipsisMask;
  Suggestions suggestions;

  // The host can write to its block, so a text without a terminator is cut to fit.
  void CopyIn(const IcBuffer& block);
  void CopyOut(IcBuffer& block) const;

  bool Speaks(Language language) const { return languageId == language; }
  bool InFirstDialect() const { return (dialect & kFirstDialect) != 0; }
  bool SpeaksFranceFrench() const { return Speaks(Language::kFrench) && InFirstDialect(); }
  bool IsCorrecting() const { return op >= SP_OP_PREPARE_CORRECTION; }
  bool HasAffix() const { return !prefix.empty() || !suffix.empty(); }
};

// How far the correction of the current word has come.
struct StrategyProgress {
  size_t next = 0;             // The strategy to run next.
  std::optional<size_t> last;  // Known once a strategy has found something.
  bool delivered_once = false;
  RuleCandidates rule_candidates;
  Effort effort;

  // As when nothing has run, without building a whole one to move from.
  void Clear() {
    next = 0;
    last.reset();
    delivered_once = false;
    rule_candidates.clear();
    effort = {};
  }
};

struct EngineState {
  std::unique_ptr<Dictionary> dictionary;  // Null while closed.
  WordCache cache;
  Flags<EntryFlag> entryFlags;  // Of the entry matched last, as is the class.
  uint16_t entryClass = 0;
  StrategyProgress strategies;
};

struct Session : WorkingCopy {
  std::string dictPath;
  bool is_external = false;  // Served by the external program, with no dictionary of its own.
  EngineState engine;
  MatchRecord match;
  CompoundWorkArea compound;
  std::array<std::optional<UserDictRecord>, 2> userDicts;

  // The caller's word in the internal character set and without soft hyphens. `checkStart` and
  // `checkEnd` count in it.
  std::string written;

  // How the preparation trimmed `written` before it took anything out, when it did.
  std::optional<Trimmed> written_trim;

  // What OURREADUSERDICT has yet to deliver, last word first.
  std::vector<std::string> listing;

  Dictionary& dictionary() const { return *engine.dictionary; }
  std::string_view CheckedPart() const;

  bool HasCorrection() const { return match.route.Has(Route::kCorrection); }

  // Makes `text` the correction, and vouches for it.
  void SetCertainCorrection(std::string_view text);
};

// Writes as much of `text` as fits, and a terminator.
void CopyText(std::string_view text, std::span<char> buffer);

}  // namespace qx::spell
