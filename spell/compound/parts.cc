/*
 * Looks up pieces of a word in the main dictionary and turns them into first parts, tails and
 * corrected compounds. SpCompoundSplitPoints gathers candidate parts, SpCompoundTail settles the
 * rest of the word, and SpCompoundAlternative looks for the whole word with another link. These go
 * through TryEntry, which leaves its findings in the session, so they must be picked up before the
 * next lookup. SpCompoundBuild and SetCompoundCorrection write the answer into the work area.
 */
#include "spell/compound/parts.h"

#include "spell/characters.h"
#include "spell/dictionary/compound_tables.h"
#include "spell/verify/main_lookup.h"

namespace qx::spell {
namespace {

constexpr size_t kMaxSplitRecords = 16;

// The fields of an entry class.
constexpr uint16_t kJoinTypeMask = 0x03;
constexpr int kAlternativesShift = 2;
constexpr uint16_t kAlternativesMask = 0x1F;
constexpr uint16_t kLinkedOnly = 0x80;
constexpr int kLinkClassShift = 8;

// For the entry just found, which has `length` letters.
std::optional<SplitRecord> MakeRecord(size_t length, const Session& session) {
  const CompoundTables& tables = session.dictionary().compounds();
  // Taken apart, 0x0286 gives join type 2, alternatives 1, the linked-only bit set and link class
  // 2.
  const uint16_t entry_class = session.engine.entryClass;
  const size_t link_class = entry_class >> kLinkClassShift;
  const auto alternatives =
      tables.Alternatives(entry_class >> kAlternativesShift & kAlternativesMask);
  // Both tables are indexed with `link_class` below, so a class beyond either has to be turned
  // away first.
  if (!session.engine.entryFlags.Has(EntryFlag::kBeginsCompound) || !alternatives ||
      link_class >= tables.LinkTable.size() || link_class >= tables.LinkClassTable.size()) {
    return std::nullopt;
  }

  // An entry with kLinkedOnly is neither direct nor blocked; `join_blocked` is left for parts
  // whose entry would join but whose link class forbids it.
  const bool entry_joins = (entry_class & kLinkedOnly) == 0;
  const bool class_joins = tables.LinkClassTable[link_class] != std::byte{0};
  const CaseClass case_class = session.match.homographs.all().back().capitals.kind;
  return SplitRecord{.length = length,
                     .part = {case_class, session.engine.entryFlags, session.splitMaskA},
                     .link_class = link_class,
                     .link = tables.LinkTable[link_class],
                     .alternatives = *alternatives,
                     .join = static_cast<JoinType>(entry_class & kJoinTypeMask),
                     .joins_directly = entry_joins && class_joins,
                     .join_blocked = entry_joins && !class_joins};
}

void AddSplitPoints(CaseClass case_class, std::vector<SplitRecord>& records, Session& session) {
  const std::string_view word = session.word;
  WordHash hash;
  // The limit counts the records of both passes together, so the capitalised pass can leave the
  // second one less room.
  for (size_t length = 1; length <= word.size() && records.size() < kMaxSplitRecords; ++length) {
    const char c = word[length - 1];
    const bool raised = length == 1 && case_class == CaseClass::kInitial;
    // The hash grows by one letter per step, so the letter is added before anything can skip the
    // rest. MayBeFirstPart then spares the dictionary lookup when it says no.
    AddToPartHash(raised ? Raise(c) : c, hash);
    if (!session.dictionary().compounds().MayBeFirstPart(hash) ||
        !TryEntry(word.substr(0, length), Capitals::Uniform(case_class, length), session)) {
      continue;
    }
    if (const std::optional<SplitRecord> record = MakeRecord(length, session)) {
      records.push_back(*record);
    }
  }
}

}  // namespace

// The capitals are lent to the session for the lookup and swapped back whatever it gives. A miss
// restores only the homographs here, not the split mask or the engine's fields.
bool TryEntry(std::string_view text, Capitals capitals, Session& session) {
  MatchRecord& match = session.match;
  const Homographs homographs = match.homographs;
  std::swap(match.capitals, capitals);
  const bool found = SpMainLookup(text, session) == SP_ENG_FOUND;
  std::swap(match.capitals, capitals);
  if (!found) match.homographs = homographs;
  return found;
}

bool TryEntry(std::string_view text, Session& session) {
  return TryEntry(text, session.match.capitals, session);
}

std::vector<SplitRecord> SpCompoundSplitPoints(Session& session) {
  std::vector<SplitRecord> records;
  AddSplitPoints(CaseClass::kInitial, records, session);
  if (!session.Speaks(Language::kGerman)) AddSplitPoints(CaseClass::kLower, records, session);
  return records;
}

bool SpCompoundTail(size_t first, Session& session) {
  if (first >= session.word.size()) return false;
  const std::string_view text = std::string_view(session.word).substr(first);
  // German tails are tried as nouns, with a capital that does not show inside the compound.
  const Capitals capitals = session.Speaks(Language::kGerman)
                                ? Capitals::Uniform(CaseClass::kInitial, text.size())
                                : session.match.capitals;
  Homographs& homographs = session.match.homographs;
  const Homographs before = homographs;
  if (!TryEntry(text, capitals, session)) return false;

  std::optional<Homograph> tail;
  for (const Homograph& homograph : homographs.all()) {
    // With several fitting homographs the last one wins.
    if (homograph.flags.Has(EntryFlag::kEndsCompound)) tail = homograph;
  }
  if (!tail) {
    homographs = before;
    return false;
  }
  homographs.SetOnly(*tail);
  // The exchange moves the tail's split points out of `splitMaskA`, where they would pass for
  // positions in the whole word.
  session.compound.tail = {tail->capitals.kind, tail->flags, std::exchange(session.splitMaskA, {})};
  session.compound.tail_start = first;
  return true;
}

std::optional<std::string_view> SpCompoundAlternative(const SplitRecord& record, size_t link_length,
                                                      Session& session) {
  const auto is_listed_with = [&](std::string_view text) {
    // With a part of 4 letters and `link_length` 1, partstail and the text "en" are looked up as
    // partentail.
    if (!TryEntry(std::string(session.word).replace(record.length, link_length, text), session)) {
      return false;
    }
    session.match.homographs.SetOnly(session.match.homographs[0]);
    return true;
  };
  if (link_length > 0 && record.join_blocked && is_listed_with("")) {
    const std::vector<std::string>& texts = session.dictionary().compounds().AlternativeTable;
    return texts.empty() ? std::string_view() : texts.front();
  }
  for (const std::string& text : record.alternatives) {
    if (is_listed_with(text)) return text;
  }
  return std::nullopt;
}

SpEngineCode SpCompoundBuild(size_t position, std::string_view insert, size_t replaced,
                             Session& session) {
  CompoundWorkArea& area = session.compound;
  area.insert_position = position;
  area.insert_end = position + insert.size();

  size_t rest = position + replaced;
  if (area.tail.has_split_point() && session.lookupFlags.Has(SP_LOOKUP_HAS_ALT_WORD)) {
    // Here `tail_start` overrides `replaced`, so the copy resumes at the tail itself.
    rest = area.tail_start;
    const std::optional<size_t> split = area.tail.split_mask.Lowest();
    // The tail counts its split points from its own start: split 2 in a tail that starts at 6
    // needs a soft hyphen at 8.
    session.wordFlags.SetIf(split && session.lookupFlags.Has(SP_LOOKUP_RESPELT_AT_SPLIT) &&
                                !session.match.soft_hyphens.Has(area.tail_start + *split),
                            SP_WORD_BAD_SOFT_HYPHEN);
  }
  const std::string_view word = session.word;
  return SetCompoundCorrection(
      std::string(word.substr(0, position)).append(insert).append(TextFrom(word, rest)), session);
}

SpEngineCode SetCompoundCorrection(std::string text, Session& session) {
  const bool fits = text.size() <= kMaxWordLength;
  // An overlong text empties the correction, so that no earlier one is left standing beside
  // SP_ENG_NOT_FOUND.
  session.compound.correction = fits ? std::move(text) : "";
  return fits ? SP_ENG_CORRECTED : SP_ENG_NOT_FOUND;
}

void ForgetOtherSpelling(Session& session) {
  session.lookupFlags.Clear(SP_LOOKUP_WORD_IS_SPLIT_FORM);
  session.lookupFlags.Clear(SP_LOOKUP_ALT_IS_SPLIT_FORM);
  session.lookupFlags.Clear(SP_LOOKUP_HAS_ALT_WORD);
}

void SpCheckSoftHyphens(size_t count, PositionMask splits, size_t offset, Session& session) {
  const PositionMask soft = session.match.soft_hyphens;
  const std::optional<size_t> split = splits.Lowest();
  // A piece at offset 6 with its first split at 2 is checked at 8, and only if `count` is above 8.
  const bool missed = split && *split + offset < count && !soft.Has(*split + offset);
  session.wordFlags.SetIf(soft.first_word() == 0 || missed, SP_WORD_BAD_SOFT_HYPHEN);
}

}  // namespace qx::spell
