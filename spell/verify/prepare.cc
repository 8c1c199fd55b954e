#include "spell/verify/prepare.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "spell/affix/analysis.h"
#include "spell/capitals.h"
#include "spell/characters.h"

namespace qx::spell {
namespace {

constexpr int kMinLetters = 2;
constexpr size_t kEllipsisLength = 3;

bool IsWildcard(char c) { return c == '?' || c == '*'; }

void TrimEnd(std::string_view text, Trimmed& trimmed) {
  for (; trimmed.end > 0 && Is(CharClass::kTrimmable, text[trimmed.end]); --trimmed.end) {
    const char c = text[trimmed.end];
    trimmed.flags.SetIf(!Is(CharClass::kClosing, c) && !Is(CharClass::kSentenceEnd, c),
                        TrimFlag::kOddPunctuation);
  }
  if (trimmed.end + 1 == text.size()) return;
  const std::string_view after = text.substr(trimmed.end + 1);
  trimmed.flags.SetIf(after.starts_with('.'), TrimFlag::kTrailingPeriod);
  trimmed.flags.SetIf(after.starts_with('\''), TrimFlag::kTrailingApostrophe);
  trimmed.flags.SetIf(after.starts_with('-') && !after.starts_with("--"),
                      TrimFlag::kTrailingHyphen);
}

void TrimStart(std::string_view text, Trimmed& trimmed) {
  while (trimmed.start < trimmed.end && Is(CharClass::kTrimmable, text[trimmed.start])) {
    trimmed.flags.SetIf(!Is(CharClass::kOpening, text[trimmed.start++]), TrimFlag::kOddPunctuation);
  }
  if (trimmed.start == 0) return;
  const std::string_view before = text.substr(0, trimmed.start);
  trimmed.flags.SetIf(before.ends_with('\''), TrimFlag::kLeadingApostrophe);
  trimmed.flags.SetIf(before.ends_with('-') && !before.ends_with("--"), TrimFlag::kLeadingHyphen);
}

// Settles a word of one character where that takes no more thought, and says whether it did.
bool SettleSingleCharacter(const Trimmed& trimmed, Session& session) {
  const char c = session.written[trimmed.start];
  if (IsWildcard(c)) return false;
  if (trimmed.flags.Has(TrimFlag::kTrailingPeriod)) return true;
  if (c == 'i' && session.Speaks(Language::kEnglish)) {
    session.word = "i";
    session.suggestions.SpAddSuggestion("I");
    session.wordFlags.Set(SP_WORD_CORRECTION_CERTAIN);
    return true;
  }
  return session.written.size() == 1;
}

bool KeepsTrailingApostrophe(const Session& session) {
  switch (session.languageId) {
    case Language::kEnglish:
    case Language::kSpanish:
      return false;
    case Language::kFrench:
    case Language::kItalian:
      return true;
    default:
      const char last = Lower(session.written[session.checkEnd]);
      return last == 'z' || last == 'x' || (last == 's' && session.dictionary().has_compounds());
  }
}

void RecordTrimFlags(Flags<TrimFlag> flags, Session& session) {
  SpTrimFlags& beside = session.trimFlags;
  beside.trailingPeriod = flags.Has(TrimFlag::kTrailingPeriod);
  beside.trailingHyphen = flags.Has(TrimFlag::kTrailingHyphen);
  beside.leadingHyphen = flags.Has(TrimFlag::kLeadingHyphen);
  session.caseFlags.SetIf(flags.Has(TrimFlag::kOddPunctuation), SP_CASE_ODD_PUNCTUATION);

  // Apostrophes on both sides are quotes.
  const bool leading = flags.Has(TrimFlag::kLeadingApostrophe);
  const bool trailing = flags.Has(TrimFlag::kTrailingApostrophe);
  if (trailing && !leading && KeepsTrailingApostrophe(session)) {
    beside.trailingApostrophe = true;
    ++session.checkEnd;
  }
  if (leading && !trailing) {
    beside.leadingApostrophe =
        session.Speaks(Language::kEnglish) || session.Speaks(Language::kDutch);
  }
}

void RemoveSoftHyphens(Session& session) {
  const char hyphen = session.hyphenChar;
  while (session.CheckedPart().starts_with(hyphen)) {
    ++session.checkStart;
    session.wordFlags.SetIf(session.hyphenMode != 0, SP_WORD_BAD_SOFT_HYPHEN);
  }
  while (session.CheckedPart().ends_with(hyphen)) --session.checkEnd;

  for (size_t position = 0;
       (position = session.CheckedPart().find(hyphen)) != std::string_view::npos;) {
    session.match.soft_hyphens.Set(position);
    session.written.erase(session.checkStart + position, 1);
    --session.checkEnd;
  }
}

bool IsIj(char c) { return c == kSmallIj || c == kCapitalIj; }

// Both forms of the letter ij lie above 0x7F, so eight bytes below 0x80 are passed in one look.
bool HasIj(std::string_view text) {
  static_assert((kSmallIj & 0x80) != 0 && (kCapitalIj & 0x80) != 0);
  constexpr uint64_t kHigh = 0x8080808080808080;
  size_t i = 0;
  for (uint64_t bytes = 0; i + sizeof bytes <= text.size(); i += sizeof bytes) {
    std::memcpy(&bytes, text.data() + i, sizeof bytes);
    if ((bytes & kHigh) != 0) break;
  }
  return std::ranges::any_of(text.substr(i), IsIj);
}

std::string SpellOutIj(std::string_view text) {
  std::string spelt;
  for (const char c : text) {
    if (c == kSmallIj) {
      spelt += "ij";
    } else if (c == kCapitalIj) {
      spelt += "IJ";
    } else {
      spelt += c;
    }
  }
  return spelt;
}

bool IsMarked(char c) { return c == '/' || c == '-' || c == '.' || c == kLongDash; }

// What the walk over a word needs to know of a byte, in one look. The last three are of the byte
// once it is lowered.
enum ByteTrait : uint8_t {
  kCapitalByte = 0x01,
  kSmallByte = 0x02,
  kApostropheByte = 0x04,
  kAccentedCapitalByte = 0x08,
  kMarkedByte = 0x10,
  kWildcardByte = 0x20,
  kLetterByte = 0x40,
};

const std::array<uint8_t, 256>& ByteTraits() {
  static const std::array<uint8_t, 256> traits = [] {
    std::array<uint8_t, 256> table{};
    for (size_t byte = 0; byte < table.size(); ++byte) {
      const char c = static_cast<char>(byte);
      const char lowered = Lower(c);
      table[byte] =
          (IsCapital(c) ? kCapitalByte : 0) | (IsSmall(c) ? kSmallByte : 0) |
          (c == '\'' ? kApostropheByte : 0) | (IsAccentedCapital(c) ? kAccentedCapitalByte : 0) |
          (IsMarked(lowered) ? kMarkedByte : 0) | (IsWildcard(lowered) ? kWildcardByte : 0) |
          (IsLetter(lowered) ? kLetterByte : 0);
    }
    return table;
  }();
  return traits;
}

// The traits of the small letters a to z, where they all have the same and none is a capital;
// otherwise none.
uint8_t PlainSmallTrait() {
  static const uint8_t trait = [] {
    const std::array<uint8_t, 256>& traits = ByteTraits();
    const uint8_t first = traits[Byte('a')];
    for (char c = 'a'; c <= 'z'; ++c) {
      if (traits[Byte(c)] != first) return uint8_t{0};
    }
    return (first & kCapitalByte) != 0 ? uint8_t{0} : first;
  }();
  return trait;
}

constexpr size_t kStride = sizeof(uint64_t);

// Whether the eight bytes at `text` are all small letters from a to z: each below 0x80, so that
// no sum below carries into the next byte, at least 'a' and below '{'.
bool ArePlainSmall(const char* text) {
  constexpr uint64_t kOnes = 0x0101010101010101;
  constexpr uint64_t kHigh = kOnes * 0x80;
  uint64_t bytes = 0;
  std::memcpy(&bytes, text, kStride);
  const uint64_t from_a = bytes + kOnes * (0x80 - 'a');
  const uint64_t past_z = bytes + kOnes * (0x80 - 'z' - 1);
  return ((bytes | ~from_a | past_z) & kHigh) == 0;
}

// What lowering a word has seen on the way.
struct WordCounts {
  size_t letters = 0;
  size_t wildcards = 0;
  bool has_marks = false;  // Of SpMarkPositions.
};

// Takes session.word in the caller's capitals, and records them.
WordCounts LowerWord(Session& session) {
  const std::array<uint8_t, 256>& traits = ByteTraits();
  CaseTally capitals;
  uint8_t seen = 0;
  uint8_t everywhere = 0xFF;
  char* const word = session.word.data();
  const size_t size = session.word.size();
  // Eight small letters a to z at a time are taken in one look: they change nothing but what has
  // been seen.
  const uint8_t plain = PlainSmallTrait();
  for (size_t i = 0; i < size;) {
    if (plain != 0 && i + kStride <= size && ArePlainSmall(word + i)) {
      seen |= plain;
      everywhere &= plain;
      i += kStride;
      continue;
    }
    for (const size_t end = std::min(size, i + kStride); i < end; ++i) {
      const uint8_t trait = traits[Byte(word[i])];
      seen |= trait;
      everywhere &= trait;
      if ((trait & kCapitalByte) != 0) {
        // The tally learns of small letters only where it tells them from capitals: before each
        // capital, and at the end.
        if ((seen & kSmallByte) != 0) capitals.AddSmall();
        capitals.AddCapital(i);
        word[i] = static_cast<char>(word[i] + kCaseDistance);
      }
    }
  }
  if ((seen & kSmallByte) != 0) capitals.AddSmall();

  // Most words are letters only. Lowering keeps a letter a letter and a wildcard a wildcard, so
  // the others are counted on the lowered word.
  WordCounts counts = {.letters = size};
  if ((everywhere & kLetterByte) == 0) {
    counts.letters = 0;
    for (size_t i = 0; i < size; ++i) {
      const uint8_t trait = traits[Byte(word[i])];
      counts.letters += (trait & kLetterByte) != 0;
      counts.wildcards += (trait & kWildcardByte) != 0;
    }
  }
  MatchRecord& match = session.match;
  match.capitals = capitals.result();
  match.traits.SetIf((seen & kApostropheByte) != 0, Trait::kApostrophe);
  match.traits.SetIf((seen & kAccentedCapitalByte) != 0, Trait::kAccentedCapital);
  counts.has_marks = (seen & kMarkedByte) != 0;
  return counts;
}

// The masks are clear when a word begins.
void SpMarkPositions(Session& session) {
  const std::string_view word = session.word;
  if (std::ranges::none_of(word, IsMarked)) return;
  for (size_t start = 0, end = 0; start < word.size(); start = end) {
    const char c = word[start];
    while (end < word.size() && word[end] == c) ++end;

    PositionMask* mask = nullptr;
    if (c == '/') mask = &session.slashMask;
    if (c == '-') mask = end - start == 1 ? &session.hyphenMask : &session.dashMask;
    if (c == kLongDash) mask = &session.dashMask;
    if (c == '.' && end - start >= kEllipsisLength) mask = &session.ellipsisMask;
    for (size_t position = start; mask != nullptr && position < end; ++position) {
      mask->Set(position);
    }
  }
}

// Only a word in capitals may write "ss" for the sharp s.
void NoteDoubleS(Session& session) {
  if (session.word.find("ss") == std::string::npos) return;
  Capitals& capitals = session.match.capitals;
  if (capitals.kind != CaseClass::kAllCapitals) {
    const PositionMask not_small = capitals.mask | session.hyphenMask;
    if (!not_small.Covers(PositionMask::First(session.word.size()))) return;
    capitals = {CaseClass::kAllCapitals, not_small};
  }
  session.match.traits.Set(Trait::kDoubleS);
}

bool AnalysesAffixes(const Session& session) {
  const bool refused_anyway =
      session.SpeaksFranceFrench() && session.match.traits.Has(Trait::kAccentedCapital);
  return session.dictionary().has_affixes() && !session.IsCorrecting() && !refused_anyway;
}

SpEngineCode JudgePreparedWord(const WordCounts& counts, Session& session) {
  const size_t wildcards = counts.wildcards;
  const bool too_short = counts.letters < kMinLetters;
  if (wildcards > 0 && wildcards == session.word.size() && !session.IsCorrecting()) {
    return SP_ENG_WILDCARD;
  }

  const SpEngineCode result =
      wildcards == 0 && AnalysesAffixes(session) ? SpAnalyseAffixes(session) : SP_ENG_NOT_FOUND;
  if (result == SP_ENG_NOT_FOUND && wildcards == 0 && too_short &&
      !session.wordFlags.Has(SP_WORD_FLAGGED)) {
    return SP_ENG_ACCEPTED;
  }
  session.lookupFlags.SetIf(!session.match.soft_hyphens.empty(), SP_LOOKUP_SOFT_HYPHENS);
  return result;
}

// Narrows `trimmed`, which holds the whole text, in place: the preparation of a word keeps the
// result, and reading back a record that two calls have just written piece by piece stalls.
void Trim(std::string_view text, Trimmed& trimmed) {
  TrimEnd(text, trimmed);
  TrimStart(text, trimmed);
}

}  // namespace

Trimmed SpTrimPunctuation(std::string_view text) {
  Trimmed trimmed = {.end = text.size() - 1};
  Trim(text, trimmed);
  return trimmed;
}

SpEngineCode SpPrepareWord(Session& session) {
  session.word.clear();
  session.lookupFlags = {};
  session.trimFlags = {};

  const bool trims = session.trimPunctuation != 0;
  session.written_trim.reset();
  Trimmed untrimmed;
  Trimmed& trimmed = trims ? session.written_trim.emplace() : untrimmed;
  trimmed.end = session.written.size() - 1;
  if (trims) Trim(session.written, trimmed);
  session.checkStart = static_cast<int>(trimmed.start);
  session.checkEnd = static_cast<int>(trimmed.end);
  if (trims && trimmed.length() == 1 && SettleSingleCharacter(trimmed, session)) {
    return SP_ENG_ACCEPTED;
  }

  RecordTrimFlags(trimmed.flags, session);
  if (session.trimFlags.leadingHyphen && session.trimFlags.trailingHyphen &&
      !session.dictionary().has_affixes()) {
    return SP_ENG_NOT_FOUND;
  }
  if (session.hyphenChar != '\0') RemoveSoftHyphens(session);

  session.word.append(session.CheckedPart());  // Emptied above.
  if (session.Speaks(Language::kDutch) && HasIj(session.word)) {
    session.word = SpellOutIj(session.word);
  }
  if (session.word.size() > kMaxWordLength) {
    session.word.clear();
    return SP_ENG_NOT_FOUND;
  }
  const WordCounts counts = LowerWord(session);
  if (counts.has_marks) SpMarkPositions(session);
  if (session.Speaks(Language::kGerman) && session.InFirstDialect()) NoteDoubleS(session);
  return JudgePreparedWord(counts, session);
}

}  // namespace qx::spell
