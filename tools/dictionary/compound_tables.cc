#include "tools/dictionary/compound_tables.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "spell/dictionary/compound_tables.h"
#include "spell/flags.h"

namespace qx::mkdict {
namespace {

bool BeginsCompounds(const Entry& entry) {
  const spell::Flags<spell::CompoundBit> bits(
      spell::Byte(spell::CharAt(entry.word.class_bytes, 0)));
  return bits.Has(spell::CompoundBit::kBeginsCompound);
}

spell::WordHash HashOf(std::string_view part) {
  spell::WordHash hash;
  for (const char c : part) spell::AddToPartHash(c, hash);
  return hash;
}

// The engine tries a beginning with an initial capital and then in lower case; in German only the
// former. A part in lower case goes in under its lower-case hash, unless that gives the byte 0:
// such a byte is found only in an empty slot, and a full index has none, so the part goes in
// under its capitalised hash, which the engine tries as well.
spell::WordHash PartHash(const Entry& entry, spell::Language language) {
  std::string part = entry.lowered;
  if (language != spell::Language::kGerman && !spell::IsCapital(entry.word.text[0])) {
    const spell::WordHash lower = HashOf(part);
    if (spell::IndexByte(lower) != std::byte{0}) return lower;
  }
  part[0] = spell::Raise(part[0]);
  return HashOf(part);
}

void WriteText(std::string_view text, size_t number, Bytes& table) {
  if (text.size() >= spell::kCompoundTextSize) throw Refusal(text, "has over 3 letters");
  std::ranges::copy(AsBytes(text), &table[number * spell::kCompoundTextSize]);
}

}  // namespace

Bytes CompoundIndex(const DictionarySource& source, std::span<Entry> entries) {
  if (source.links.empty()) return {};
  Bytes index(spell::kCompoundIndexSize);

  // The entries are sorted, so those that begin with a part follow it.
  std::vector<std::pair<size_t, Entry*>> parts;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!BeginsCompounds(entries[i])) continue;
    const std::string_view part = entries[i].lowered;
    size_t end = i + 1;
    for (size_t step = 1; end < entries.size() && entries[end].lowered.starts_with(part);
         step *= 2) {
      end = std::min(end + step, entries.size());
    }
    const auto begun =
        std::partition_point(entries.begin() + i + 1, entries.begin() + end,
                             [&](const Entry& e) { return e.lowered.starts_with(part); });
    parts.emplace_back(begun - entries.begin() - i, &entries[i]);
  }
  std::ranges::stable_sort(parts, std::greater(), &std::pair<size_t, Entry*>::first);

  // A part whose byte is 0 relies on a slot staying empty, so all are checked again at the end.
  for (const bool filling : {true, false}) {
    for (const auto& [begun, entry] : parts) {
      if (!BeginsCompounds(*entry)) continue;
      const spell::WordHash hash = PartHash(*entry, source.language);
      const std::optional<size_t> slot = spell::CompoundIndexSlot(index, hash);
      if (!slot) {
        constexpr auto kBegins = static_cast<uint8_t>(spell::CompoundBit::kBeginsCompound);
        char& bits = entry->word.class_bytes[0];
        bits = static_cast<char>(spell::Byte(bits) & ~kBegins);
      } else if (filling) {
        index[*slot] = spell::IndexByte(hash);
      }
    }
  }
  return index;
}

Bytes LinkTable(const DictionarySource& source) {
  Bytes table(source.links.empty() ? 0 : spell::kLinkClassCount * spell::kCompoundTextSize);
  for (const auto& [number, link] : source.links) WriteText(link.element, number, table);
  return table;
}

Bytes LinkClassTable(const DictionarySource& source) {
  Bytes table(source.links.empty() ? 0 : spell::kLinkClassCount);
  for (const auto& [number, link] : source.links) table[number] = std::byte{link.joins_directly};
  return table;
}

Bytes AlternativeTable(const DictionarySource& source) {
  if (source.links.empty()) return {};
  const size_t groups = source.alternatives.empty() ? 1 : source.alternatives.rbegin()->first + 1;
  Bytes table(groups * spell::kAlternativesPerGroup * spell::kCompoundTextSize);
  for (const auto& [group, texts] : source.alternatives) {
    for (size_t i = 0; i < texts.size(); ++i) {
      WriteText(texts[i], group * spell::kAlternativesPerGroup + i, table);
    }
  }
  return table;
}

}  // namespace qx::mkdict
