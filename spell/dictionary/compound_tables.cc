/*
 * Splits the link and alternative texts into strings once, keeps the index and link classes as
 * views, and answers lookups of first parts and alternatives from them.
 */
#include "spell/dictionary/compound_tables.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace qx::spell {
namespace {

std::optional<std::vector<std::string>> ParseTexts(ByteView table) {
  std::vector<std::string> texts;
  for (size_t offset = 0; offset < table.size(); offset += kCompoundTextSize) {
    const std::string_view record = AsText(table).substr(offset, kCompoundTextSize);
    if (!Contains(record, '\0')) return std::nullopt;
    texts.emplace_back(record.substr(0, record.find('\0')));
  }
  return texts;
}

}  // namespace

std::optional<CompoundTables> CompoundTables::Parse(ByteView index, ByteView links,
                                                    ByteView link_classes, ByteView alternatives) {
  auto link_texts = ParseTexts(links);
  auto alternative_texts = ParseTexts(alternatives);
  // An empty index passes, so a dictionary without compounds still loads.
  const bool index_is_short = !index.empty() && index.size() < kCompoundIndexSize;
  if (index_is_short || !link_texts || !alternative_texts) return std::nullopt;
  return CompoundTables{index, std::move(*link_texts), link_classes, std::move(*alternative_texts)};
}

bool CompoundTables::MayBeFirstPart(WordHash hash) const {
  const std::optional<size_t> slot = CompoundIndexSlot(CompoundIndex, hash);
  // The probe also stops at an empty slot, so the byte is compared again. Different hashes can
  // share a byte, so a match is no proof.
  return slot && CompoundIndex[*slot] == IndexByte(hash);
}

std::optional<std::span<const std::string>> CompoundTables::Alternatives(size_t group) const {
  if (group == kNoAlternatives) return std::span<const std::string>();
  const size_t first = group * kAlternativesPerGroup;
  if (first >= AlternativeTable.size()) return std::nullopt;

  const std::span<const std::string> rest = std::span(AlternativeTable).subspan(first);
  // The search can run past the group, hence the cap: group 2 starts at text 6 and gives texts 6
  // to 8, or fewer if an empty one comes sooner.
  const size_t listed = std::ranges::find(rest, std::string()) - rest.begin();
  return rest.first(std::min(listed, kAlternativesPerGroup));
}

}  // namespace qx::spell
