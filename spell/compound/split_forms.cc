#include "spell/compound/split_forms.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "spell/characters.h"
#include "spell/compound/parts.h"
#include "spell/user/user_words.h"

namespace qx::spell {
namespace {

constexpr size_t kMaxLinkPiece = 4;

using Respelling = std::optional<std::string>;

bool SpCompoundCandidate(std::string_view text, Session& session) {
  return SpUserDictsVerify(text, session.match.capitals, session).verdict !=
             UserVerdict::kExcluded &&
         TryEntry(text, session);
}

std::string Edited(std::string_view text, size_t position, size_t removed, char added = '\0') {
  return std::string(text).replace(position, removed, added != '\0' ? 1 : 0, added);
}

// The room for one respelt form at a time, which serves again for the next. A word of
// ordinary length is written on the stack; only a longer one takes memory, once.
class Candidate {
 public:
  Candidate() = default;
  Candidate(const Candidate&) = delete;
  Candidate& operator=(const Candidate&) = delete;

  std::string_view view() const { return {data_, size_}; }

  // Writes `text` so edited, and says that there is a form.
  bool Edit(std::string_view text, size_t position, size_t removed, char added) {
    const size_t kept = text.size() - position - removed;
    size_ = text.size() - removed + (added != '\0' ? 1 : 0);
    if (size_ > room_.size() && size_ > longer_.size()) longer_.resize(size_);
    data_ = size_ <= room_.size() ? room_.data() : longer_.data();
    std::copy_n(text.data(), position, data_);
    char* rest = data_ + position;
    if (added != '\0') *rest++ = added;
    std::copy_n(text.data() + position + removed, kept, rest);
    return true;
  }

 private:
  std::array<char, 2 * kMaxWordLength> room_;
  std::string longer_;
  char* data_ = room_.data();
  size_t size_ = 0;
};

bool EditInto(Candidate& out, std::string_view text, size_t position, size_t removed,
              char added = '\0') {
  return out.Edit(text, position, removed, added);
}

// The next four write into `out` the spelling that `text` may have on the other side of a break
// near `i`, and say whether there is one.

bool UnbrokenDutch(std::string_view text, size_t i, Candidate& out) {
  const char next = CharAt(text, i + 1);
  if (IsVowel(next)) return EditInto(out, text, i + 1, 1, WithAccent(CharClass::kDiaeresis, next));
  if (IsVowel(text[i])) return EditInto(out, text, i, 0, text[i]);
  return false;
}

bool Unbroken(std::string_view text, size_t i, bool german, Candidate& out) {
  if (german && text.substr(i - 1, 2) == "kk") return EditInto(out, text, i - 1, 1, 'c');
  if (text[i - 1] == text[i] && text[i] == CharAt(text, i + 1)) return EditInto(out, text, i, 1);
  return false;
}

bool BrokenDutch(std::string_view text, size_t i, Candidate& out) {
  if (IsVowel(text[i - 1]) && CharAt(text, i - 2) == text[i - 1]) {
    return EditInto(out, text, i - 1, 1);
  }
  return false;
}

bool Broken(std::string_view text, size_t i, bool german, Candidate& out) {
  if (german && text.substr(i - 1, 2) == "ck") return EditInto(out, text, i - 1, 1, 'k');
  const bool is_pair =
      text[i - 1] == text[i] && CharAt(text, i - 2) != text[i] && CharAt(text, i + 1) != text[i];
  return is_pair && EditInto(out, text, i, 0, text[i]);
}

// Dutch has many words that differ by a vowel, so only an entry with a split point will do.
bool IsBrokenDutchEntry(std::string_view candidate, Session& session) {
  const PositionMask splits = session.splitMaskA;
  const Homographs homographs = session.match.homographs;
  if (!SpCompoundCandidate(candidate, session)) return false;
  if (session.engine.entryFlags.Has(EntryFlag::kHasSplitPoint)) return true;
  session.splitMaskA = splits;
  session.match.homographs = homographs;
  return false;
}

// Whether FindBrokenDutch below can make a form of `text` at all: only at a letter with a
// diaeresis, or after a vowel written twice. One pass over the word, without the checks of each
// form, settles the many words that have neither.
bool MayBeBrokenDutch(std::string_view text) {
  for (size_t i = 1; i < text.size(); ++i) {
    if (text[i] == text[i - 1] || Is(CharClass::kDiaeresis, text[i])) return true;
  }
  return false;
}

// A candidate that no block read so far can hold with a split point is not looked up: the lookup
// would leave nothing behind that counts.
template <typename Accepts>
Respelling FindBrokenDutch(std::string_view text, Session& session, Accepts accepts) {
  if (!MayBeBrokenDutch(text)) return std::nullopt;
  Candidate candidate;
  const auto listed = [&] {
    return session.dictionary().MayHold(candidate.view(), Dictionary::Respelt::kSplitPoint) &&
           accepts(candidate.view());
  };
  for (size_t i = 1; i < text.size(); ++i) {
    if (Is(CharClass::kDiaeresis, text[i]) &&
        EditInto(candidate, text, i, 1, WithoutAccent(text[i])) && listed()) {
      return std::string(candidate.view());
    }
    if (BrokenDutch(text, i, candidate) && listed()) return std::string(candidate.view());
  }
  return std::nullopt;
}

// The listed spelling of `text` when unbroken if it has `splits`, and when broken if it has none:
// the first respelt form that may be listed and that `accepts`.
template <typename Accepts>
Respelling FindRespelling(std::string_view text, std::optional<PositionMask> splits,
                          Session& session, Accepts accepts) {
  const bool dutch = session.Speaks(Language::kDutch);
  const bool german = session.Speaks(Language::kGerman);
  if (!splits && session.match.route.Has(Route::kCompound)) return std::nullopt;
  if (!splits && dutch) return FindBrokenDutch(text, session, accepts);
  // Unbroken, a word has a letter written twice where its broken form has it three times, or a
  // German "ck" where that has "kk"; without either there is nothing to try.
  // Beyond a German "ck", every form tried is the word with a pair written three times, which the
  // dictionary can rule out for the whole word at once.
  const bool has_pair = std::ranges::adjacent_find(text) != text.end();
  const bool has_ck = german && text.find("ck") != std::string_view::npos;
  if (!splits && !has_ck && (!has_pair || !session.dictionary().MayBeUnbroken(text))) {
    return std::nullopt;
  }

  Candidate candidate;
  for (size_t i = 1; i < text.size(); ++i) {
    // Without split points only a letter written twice, or a German "ck", can be respelt.
    const bool ck = german && text[i - 1] == 'c' && text[i] == 'k';
    if (!splits && text[i - 1] != text[i] && !ck) continue;
    bool made = false;
    if (!dutch) {
      made = splits ? Unbroken(text, i, german, candidate) : Broken(text, i, german, candidate);
    } else if (splits->Has(i)) {
      made = UnbrokenDutch(text, i, candidate);
    }
    if (!made) continue;
    // A letter written three times is found only in the blocks that have such words. A pair
    // written out once more always has one; a German "kk" for "ck" only after another "k".
    const std::string_view respelt = candidate.view();
    const bool unlisted =
        !splits && (!ck || HasTripleLetter(respelt)) &&
        !session.dictionary().MayHold(respelt, Dictionary::Respelt::kTripleLetter);
    if (!unlisted && accepts(respelt)) return std::string(respelt);
  }
  return std::nullopt;
}

Respelling SpRespellAtSplits(std::string_view text, std::optional<PositionMask> splits,
                             Session& session) {
  if (!splits && session.Speaks(Language::kDutch)) {
    return FindRespelling(text, splits, session, [&session](std::string_view candidate) {
      return IsBrokenDutchEntry(candidate, session);
    });
  }
  return FindRespelling(text, splits, session, [&session](std::string_view candidate) {
    return SpCompoundCandidate(candidate, session);
  });
}

// Whether SpRespellAtSplits can find anything: whether it would look any form up. Most words have
// no form that may be listed, and are settled without one lookup or anything to undo.
bool MayRespell(std::string_view text, std::optional<PositionMask> splits, Session& session) {
  return FindRespelling(text, splits, session, [](std::string_view) { return true; }).has_value();
}

struct Pieces {
  std::string first;
  std::string link;
  std::string last;
  size_t last_start = 0;

  size_t length() const { return last_start + last.size(); }
};

Pieces CutIntoPieces(const Session& session) {
  const CompoundWorkArea& area = session.compound;
  const bool corrected = session.HasCorrection();
  const std::string_view text = corrected ? session.suggestions.correction() : session.word;
  size_t last_start = text.size();
  if (area.tail_start != 0) {
    last_start = std::min(corrected ? area.insert_end : area.tail_start, text.size());
  }
  const std::string_view front = text.substr(0, last_start);
  const std::string_view first = area.part_length == 0 ? front : front.substr(0, area.part_length);
  return {std::string(first), std::string(front.substr(first.size(), kMaxLinkPiece)),
          std::string(text.substr(last_start)), last_start};
}

// The other spelling has one letter more or less at the junction, and the same tail.
void RespellTailOfAltWord(const Pieces& pieces, Session& session) {
  const Flags<CompoundFlag> flags = session.compound.CompoundFlags;
  if (!session.lookupFlags.Has(SP_LOOKUP_HAS_ALT_WORD) ||
      !flags.HasAny(CompoundFlag::kHasTwoLetters, CompoundFlag::kHasThreeLetters)) {
    return;
  }
  const size_t start =
      flags.Has(CompoundFlag::kHasTwoLetters) ? pieces.last_start + 1 : pieces.last_start - 1;
  const std::string respelt = session.altWord.substr(0, start) + pieces.last;
  if (respelt.size() <= kMaxWordLength) session.altWord = respelt;
}

void RespellPieces(Pieces& pieces, Session& session) {
  const CompoundWorkArea& area = session.compound;
  const auto respell = [&session](std::string& piece, PositionMask splits) {
    const Homographs of_compound = session.match.homographs;
    if (Respelling unbroken = SpRespellAtSplits(piece, splits, session)) piece = *unbroken;
    session.match.homographs = of_compound;
  };
  if (area.part.has_split_point()) respell(pieces.first, area.part.split_mask);
  if (area.tail.has_split_point()) {
    respell(pieces.last, area.tail.split_mask);
    RespellTailOfAltWord(pieces, session);
  }
}

void ForgetSplitPoint(CompoundPiece& piece, const Session& session) {
  piece.split_mask = {};
  piece.flags.Clear(EntryFlag::kHasSplitPoint);
  if (!session.engine.entryFlags.Has(EntryFlag::kKeepsHyphen)) {
    piece.flags.Clear(EntryFlag::kKeepsHyphen);
  }
}

// With soft hyphens in force, only a "kk" that ends a German first part is put back.
void SettlePieces(Pieces& pieces, Session& session) {
  CompoundWorkArea& area = session.compound;
  if (area.part.has_split_point()) {
    std::string& first = pieces.first;
    const size_t pair = first.size() - 2;
    if (session.Speaks(Language::kGerman) && first.size() >= 2 &&
        Contains(first.substr(pair), 'k') && TryEntry(Edited(first, pair, 1, 'c'), session)) {
      first[pair] = 'c';
    }
    ForgetSplitPoint(area.part, session);
    if (!pieces.link.empty()) TryEntry(first, session);
  }
  if (area.tail.has_split_point()) {
    session.match.homographs.SetOnly(session.match.homographs[0]);
    ForgetSplitPoint(area.tail, session);
  }
}

}  // namespace

SpEngineCode SpCompoundHyphenForm(Session& session) {
  const CompoundWorkArea& area = session.compound;
  const bool has_split_point = area.has_split_point();
  if (session.hyphenMode == 0 && !has_split_point) return SP_ENG_FOUND;

  session.match.route.Set(Route::kCompound);
  Pieces pieces = CutIntoPieces(session);
  if (area.part.has_split_point()) {
    SpCheckSoftHyphens(pieces.first.size(), area.part.split_mask, 0, session);
  }
  if (area.tail.has_split_point()) {
    SpCheckSoftHyphens(pieces.length(), area.tail.split_mask, pieces.last_start, session);
  }
  if (session.hyphenMode == 0) {
    RespellPieces(pieces, session);
  } else {
    SettlePieces(pieces, session);
    ForgetOtherSpelling(session);
  }
  if (!has_split_point) return SP_ENG_FOUND;

  const std::string text = pieces.first + pieces.link + pieces.last;
  if (text.size() > kMaxWordLength) return SP_ENG_NOT_FOUND;
  session.lookupFlags.Set(SP_LOOKUP_RESPELT_AT_SPLIT);
  session.suggestions.SetCorrection(text);
  session.match.route.Set(Route::kCorrection);
  return SP_ENG_CORRECTED;
}

bool SpCompoundSuggest(Session& session) {
  MatchRecord& match = session.match;
  if (session.hyphenMode != 0 && match.traits.Has(Trait::kDoubleS)) return false;

  // The lookups below may write the suggestion text, so the word is held apart from it.
  const std::string_view correction = session.suggestions.correction();
  const std::string_view source = correction.empty() ? session.word : correction;
  const Flags<EntryFlag> flags = session.engine.entryFlags;
  const bool is_broken = flags.Has(EntryFlag::kHasSplitPoint);
  const std::optional<PositionMask> splits =
      is_broken ? std::optional(session.splitMaskA) : std::nullopt;
  if (!MayRespell(source, splits, session)) return false;

  CompoundWorkArea::SearchInVain search;
  std::string longer;
  const bool held = source.size() <= search.text.size();
  if (held) search.length = static_cast<uint8_t>(source.copy(search.text.data(), source.size()));
  const std::string_view text = held ? search.word() : (longer = source);
  const Capitals capitals = match.homographs[0].capitals;

  // The verification of a Norwegian word asks twice. A search that found nothing finds nothing
  // again from the same start, and has left nothing to undo. Each verification with compound
  // tables begins with a clean work area, so the search is never taken for one of another word,
  // nor for one made before a user dictionary changed.
  const bool asks_again =
      held && session.Speaks(Language::kNorwegian) && session.dictionary().has_compounds();
  if (asks_again) {
    search.flags = flags.bits();
    search.first = capitals;
    search.written = match.capitals;
    search.splits = session.splitMaskA;
    search.route = match.route.bits();
    search.traits = match.traits.bits();
    search.hyphen_mode = session.hyphenMode;
    std::optional<CompoundWorkArea::SearchInVain>& earlier = session.compound.search_in_vain;
    const bool again = earlier && *earlier == search;
    earlier.reset();
    if (again) return false;
  }

  const Respelling other = SpRespellAtSplits(text, splits, session);

  if (other) {
    session.altWord = *other;
    session.lookupFlags.Set(SP_LOOKUP_HAS_ALT_WORD);
    session.lookupFlags.Set(is_broken ? SP_LOOKUP_WORD_IS_SPLIT_FORM : SP_LOOKUP_ALT_IS_SPLIT_FORM);
    session.engine.entryFlags.SetIf(is_broken, EntryFlag::kHasSplitPoint);
    if (!is_broken) session.splitMaskB = std::exchange(session.splitMaskA, {});
  }
  if (!other || match.homographs.size() == 2) {
    session.engine.entryFlags = flags;
    match.homographs[0].capitals = capitals;
  }
  if (!other && asks_again) session.compound.search_in_vain = search;
  return other.has_value();
}

}  // namespace qx::spell
