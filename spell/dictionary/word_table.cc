#include "spell/dictionary/word_table.h"

#include <bit>
#include <utility>

#include "spell/characters.h"
#include "spell/dictionary/dictionary.h"

namespace qx::spell {
namespace {

constexpr size_t kMaxEntriesPerBlock = size_t{1} << 16;

size_t HashOf(std::string_view word) {
  uint32_t hash = 2166136261u;
  for (const char c : word) hash = (hash ^ Byte(c)) * 16777619u;
  return hash;
}

}  // namespace

WordTable::WordTable(std::span<const std::shared_ptr<const DecodedBlock>> blocks, size_t words)
    : blocks_(blocks), slots_(std::bit_ceil(2 * words), kEmpty), mask_(slots_.size() - 1) {}

std::unique_ptr<const WordTable> WordTable::Build(
    std::span<const std::shared_ptr<const DecodedBlock>> blocks, size_t key_length,
    const FindBlocks& find_blocks) {
  if (blocks.empty() || blocks.size() > kMaxBlocks) return nullptr;
  size_t entry_count = 0;
  for (const std::shared_ptr<const DecodedBlock>& block : blocks) {
    if (!block || !block->in_order() || block->entries().size() > kMaxEntriesPerBlock) {
      return nullptr;
    }
    entry_count += block->entries().size();
  }

  // Words that share the beginning that the block keys hold are searched in the same blocks.
  std::string_view searched_for;
  BlockRange searched;
  const auto searched_whole = [&](std::string_view word, size_t first_block, size_t last_block) {
    const std::string_view beginning = word.substr(0, key_length);
    if (searched_for.data() == nullptr || beginning != searched_for) {
      searched = find_blocks(word);
      searched_for = beginning;
    }
    return searched.first <= first_block && last_block <= searched.last;
  };

  // A block in order need only be compared with the block before it.
  std::unique_ptr<WordTable> table(new WordTable(blocks, entry_count));
  std::string_view word;
  size_t first_block = 0;
  size_t last_block = 0;
  bool any = false;
  for (size_t number = 0; number < blocks.size(); ++number) {
    const std::span<const DictEntry> entries = blocks[number]->entries();
    for (size_t i = 0; i < entries.size(); ++i) {
      const std::string_view text = entries[i].text();
      if (any && text.size() == word.size() && text == word) {
        last_block = number;
        continue;
      }
      if (any && ((i == 0 && text < word) || !searched_whole(word, first_block, last_block))) {
        return nullptr;
      }
      table->Insert(text, static_cast<Slot>(number << 16 | i));
      word = text;
      first_block = last_block = number;
      any = true;
    }
  }
  if (!any || !searched_whole(word, first_block, last_block)) return nullptr;
  return table;
}

void WordTable::Insert(std::string_view word, Slot slot) {
  size_t at = HashOf(word) & mask_;
  while (slots_[at] != kEmpty) at = (at + 1) & mask_;
  slots_[at] = slot;
}

WordEntries WordTable::Find(std::string_view word) const {
  for (size_t at = HashOf(word) & mask_; slots_[at] != kEmpty; at = (at + 1) & mask_) {
    const Slot slot = slots_[at];
    if (EntryAt(slot).text() == word) return {blocks_, slot >> 16, slot & 0xFFFF, word};
  }
  return {};
}

}  // namespace qx::spell
