#include "tools/dictionary/compound_tables.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "spell/dictionary/compound_tables.h"
#include "spell/flags.h"

namespace qx::mkdict {
namespace {

bool BeginsCompounds(const Entry& entry) {
  const spell::Flags<spell::CompoundBit> bits(
      spell::Byte(spell::CharAt(entry.word.class_bytes, 0)));
  return bits.Has(spell::CompoundBit::kBeginsCompound);
}

// The engine tries a beginning in lower case and with an initial capital; in German only the
// latter.
spell::WordHash PartHash(const Entry& entry, spell::Language language) {
  std::string part = entry.lowered;
  if (language == spell::Language::kGerman || spell::IsCapital(entry.word.text[0])) {
    part[0] = spell::Raise(part[0]);
  }
  spell::WordHash hash;
  for (const char c : part) spell::AddToPartHash(c, hash);
  return hash;
}

void WriteText(std::string_view text, size_t number, Bytes& table) {
  if (text.size() >= spell::kCompoundTextSize) throw Refusal(text, "has over 3 letters");
  std::ranges::copy(AsBytes(text), &table[number * spell::kCompoundTextSize]);
}

}  // namespace

Bytes CompoundIndex(const DictionarySource& source, std::span<const Entry> entries) {
  if (source.links.empty()) return {};
  Bytes index(spell::kCompoundIndexSize);

  // A part whose byte is 0 relies on a slot staying empty, so all are checked again at the end.
  for (const bool filling : {true, false}) {
    for (const Entry& entry : entries) {
      if (!BeginsCompounds(entry)) continue;
      const spell::WordHash hash = PartHash(entry, source.language);
      const std::optional<size_t> slot = spell::CompoundIndexSlot(index, hash);
      if (!slot) throw Refusal(entry.word.text, "finds no room within 50 probes of the index");
      if (filling) index[*slot] = spell::IndexByte(hash);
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
