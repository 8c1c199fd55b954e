/*
 * Builds the hash table of a dictionary's affixes. AffixTable has CheckAffixes refuse what the
 * entry format cannot hold, and then lets Place try one table size after another until each affix
 * finds a slot.
 */
#include "tools/dictionary/affix_table.h"

#include <bit>
#include <optional>
#include <set>
#include <span>

#include "spell/dictionary/affix_table.h"

namespace qx::mkdict {
namespace {

using spell::AffixEntry;

// The entry holds a hash of the text and not the text itself, with one bit that tells prefixes
// from suffixes.
AffixEntry EntryOf(const SourceAffix& affix) {
  const uint16_t key = spell::SpWordHash(affix.text).remainder;
  return {affix.info, static_cast<uint16_t>(affix.is_prefix ? key | AffixEntry::kPrefixBit : key)};
}

void CheckAffixes(std::span<const SourceAffix> affixes) {
  std::set<uint16_t> keys;
  for (const SourceAffix& affix : affixes) {
    if (affix.text.size() > (affix.is_prefix ? spell::kMaxPrefixLength : spell::kMaxSuffixLength)) {
      throw Refusal(affix.text, "is too long: a prefix has up to 9 characters, a suffix 12");
    }
    if (affix.is_prefix && !affix.text.ends_with('\'')) {
      throw Refusal(affix.text, "is a prefix without an apostrophe");
    }
    if (EntryOf(affix).empty()) throw Refusal(affix.text, "would read as an empty entry");
    // With only keys in the table, two affixes with the same key could not be told apart.
    if (!keys.insert(EntryOf(affix).key()).second) {
      throw Refusal(affix.text, "has the same key as another affix");
    }
  }
}

// Each slot is sought in the table as filled so far. One affix without a slot spoils the whole
// attempt, and the caller starts afresh with a larger table.
std::optional<Bytes> Place(std::span<const SourceAffix> affixes, size_t slot_count) {
  Bytes table(slot_count * AffixEntry::kSize);
  for (const SourceAffix& affix : affixes) {
    const std::optional<size_t> slot = spell::AffixSlot(table, affix.text);
    if (!slot) return std::nullopt;
    const AffixEntry entry = EntryOf(affix);
    WriteBe<uint16_t>(table, *slot * AffixEntry::kSize, entry.info);
    WriteBe<uint16_t>(table, *slot * AffixEntry::kSize + sizeof(entry.info), entry.tagged_key);
  }
  return table;
}

}  // namespace

Bytes AffixTable(const DictionarySource& source) {
  if (source.affixes.empty()) return {};
  CheckAffixes(source.affixes);
  // Sizes are powers of two from the first that can hold all affixes: 5 affixes try 8 slots, then
  // 16, then 32.
  for (size_t slot_count = std::bit_ceil(source.affixes.size());
       slot_count * AffixEntry::kSize <= spell::kMaxTableSize; slot_count *= 2) {
    if (std::optional<Bytes> table = Place(source.affixes, slot_count)) return std::move(*table);
  }
  throw Refusal("there are too many affixes for each to lie within 8 probes");
}

}  // namespace qx::mkdict
