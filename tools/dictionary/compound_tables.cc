#include "tools/dictionary/compound_tables.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <queue>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "spell/dictionary/compound_tables.h"
#include "spell/flags.h"
#include "spell/probe.h"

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

struct IndexedPart {
  size_t begun;  // How many entries begin with the part.
  spell::WordHash hash;
  Entry* entry;
};

bool IsRaised(const IndexedPart& part) {
  return !spell::IsCapital(part.entry->word.text[0]) &&
         part.hash.remainder != HashOf(part.entry->lowered).remainder;
}

// A part in lower case that went in under its capitalised hash is found only by the lookup with
// an initial capital, which ends on a homograph spelt with one where there is such ("kristen" and
// the name "Kristen"), and that homograph's classes decide: so it begins compounds as the part
// does. The entries are sorted, so the homographs follow the part.
void ShareWithCapitalisedHomographs(const IndexedPart& part, std::span<Entry> entries) {
  const auto first = entries.begin() + (part.entry - entries.data()) + 1;
  for (auto homograph = first;
       homograph != entries.end() && homograph->lowered == part.entry->lowered; ++homograph) {
    if (homograph->case_class == spell::CaseClass::kInitial && !BeginsCompounds(*homograph)) {
      homograph->word.class_bytes = part.entry->word.class_bytes;
    }
  }
}

bool IsHeld(ByteView index, spell::WordHash hash) {
  const std::optional<size_t> slot = spell::CompoundIndexSlot(index, hash);
  return slot && index[*slot] == spell::IndexByte(hash);
}

size_t Held(ByteView index, std::span<const IndexedPart> parts) {
  return std::ranges::count_if(parts, [&](const IndexedPart& p) { return IsHeld(index, p.hash); });
}

// A part counts once, and once more for each entry that it begins.
size_t HeldWeight(ByteView index, std::span<const IndexedPart> parts) {
  size_t weight = 0;
  for (const IndexedPart& part : parts) weight += IsHeld(index, part.hash) ? part.begun + 1 : 0;
  return weight;
}

// Each part in turn takes the first slot on its probe path that holds its byte or is empty. While
// there is room this holds every part and leaves the rest of the index empty, which ends the
// probing of most beginnings that are no part at once.
Bytes FirstFitIndex(std::span<const IndexedPart> parts) {
  Bytes index(spell::kCompoundIndexSize);
  for (const IndexedPart& part : parts) {
    const std::optional<size_t> slot = spell::CompoundIndexSlot(index, part.hash);
    if (slot) index[*slot] = spell::IndexByte(part.hash);
  }
  return index;
}

// The slots on a part's probe path, in probing order.
std::vector<uint16_t> ProbePath(spell::WordHash hash) {
  std::vector<uint16_t> path;
  const auto wanted = static_cast<size_t>(spell::IndexByte(hash));
  for (spell::Probe probe(hash.remainder, wanted, spell::kCompoundIndexSize);
       probe.count() < spell::kMaxCompoundProbes; probe.Next()) {
    path.push_back(static_cast<uint16_t>(probe.slot()));
  }
  return path;
}

// Once the index is full, a part is held wherever its byte lies anywhere on its probe path, and
// one byte serves every part of that byte whose path passes its slot. So, greedily, each slot
// gets the byte that holds the most weight not yet held, until no slot holds more; a slot that a
// held part passes on its way is then filled, since an empty one would end its probing.
Bytes CoveringIndex(std::span<const IndexedPart> parts) {
  constexpr size_t kValues = 256;
  std::vector<std::vector<uint16_t>> paths;
  std::unordered_map<uint32_t, std::vector<uint32_t>> wanting;  // Slot and byte: the parts.
  for (uint32_t i = 0; i < parts.size(); ++i) {
    paths.push_back(ProbePath(parts[i].hash));
    const auto byte = static_cast<uint32_t>(spell::IndexByte(parts[i].hash));
    if (byte == 0) continue;  // Held only by an empty slot.
    for (const uint16_t slot : paths.back()) {
      std::vector<uint32_t>& list = wanting[slot * kValues + byte];
      if (list.empty() || list.back() != i) list.push_back(i);
    }
  }

  std::vector<bool> held(parts.size());
  const auto gain = [&](uint32_t key) {
    size_t sum = 0;
    for (const uint32_t i : wanting[key]) sum += held[i] ? 0 : parts[i].begun + 1;
    return sum;
  };
  std::priority_queue<std::pair<size_t, uint32_t>> queue;
  for (const auto& [key, list] : wanting) queue.emplace(gain(key), key);

  Bytes index(spell::kCompoundIndexSize);
  while (!queue.empty()) {
    const auto [promised, key] = queue.top();
    queue.pop();
    const size_t slot = key / kValues;
    if (index[slot] != std::byte{0}) continue;
    const size_t now = gain(key);
    if (now == 0) continue;
    if (now < promised) {
      queue.emplace(now, key);
      continue;
    }
    index[slot] = static_cast<std::byte>(key % kValues);
    for (const uint32_t i : wanting[key]) held[i] = true;
  }

  for (uint32_t i = 0; i < parts.size(); ++i) {
    if (!held[i]) continue;
    const std::byte byte = spell::IndexByte(parts[i].hash);
    for (const uint16_t slot : paths[i]) {
      if (index[slot] == byte) break;
      if (index[slot] == std::byte{0}) index[slot] = std::byte{0xFF};
    }
  }
  return index;
}

}  // namespace

Bytes CompoundIndex(const DictionarySource& source, std::span<Entry> entries) {
  if (source.links.empty()) return {};

  // The entries are sorted, so those that begin with a part follow it.
  std::vector<IndexedPart> parts;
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
    parts.push_back({static_cast<size_t>(begun - entries.begin()) - i,
                     PartHash(entries[i], source.language), &entries[i]});
  }
  std::ranges::stable_sort(parts, std::greater(), &IndexedPart::begun);

  Bytes index = FirstFitIndex(parts);
  if (source.shares_index_bytes && Held(index, parts) < parts.size()) {
    Bytes covering = CoveringIndex(parts);
    if (HeldWeight(covering, parts) > HeldWeight(index, parts)) index = std::move(covering);
  }
  std::cerr << "mkdict: the compound index holds " << Held(index, parts) << " of " << parts.size()
            << " first parts\n";
  for (const IndexedPart& part : parts) {
    if (IsHeld(index, part.hash)) {
      if (IsRaised(part)) ShareWithCapitalisedHomographs(part, entries);
      continue;
    }
    constexpr auto kBegins = static_cast<uint8_t>(spell::CompoundBit::kBeginsCompound);
    char& bits = part.entry->word.class_bytes[0];
    bits = static_cast<char>(spell::Byte(bits) & ~kBegins);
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
