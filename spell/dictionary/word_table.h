// The words of a dictionary whose blocks are all kept decoded, by their letters: a word is found
// with a probe or two of a hash table rather than by searching the block keys and then a block.

#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/large_memory.h"
#include "spell/dictionary/block.h"
#include "spell/dictionary/entry.h"

namespace qx::spell {

struct BlockRange;

// The entries with one word's letters, one after another, as a lookup through the block keys
// meets them.
class WordEntries {
 public:
  WordEntries() = default;
  WordEntries(std::span<const std::shared_ptr<const DecodedBlock>> blocks, size_t block,
              size_t entry, std::string_view word)
      : blocks_(blocks), block_(block), entry_(entry), word_(word) {}

  // Null after the last.
  const DictEntry* Next() {
    while (block_ < blocks_.size()) {
      const std::span<const DictEntry> entries = blocks_[block_]->entries();
      if (entry_ == entries.size()) {
        ++block_;
        entry_ = 0;
        continue;
      }
      const DictEntry& entry = entries[entry_++];
      if (entry.text() == word_) return &entry;
      break;
    }
    block_ = blocks_.size();
    return nullptr;
  }

 private:
  std::span<const std::shared_ptr<const DecodedBlock>> blocks_;
  size_t block_ = 0;
  size_t entry_ = 0;
  std::string_view word_;
};

class WordTable {
 public:
  // Gives the blocks that a lookup through the block keys searches for a word.
  using FindBlocks = std::function<BlockRange(std::string_view word)>;

  // Null unless the table finds just what that lookup would: the entries must be in the order of
  // their letters across all blocks, and each word's entries within the blocks searched for it.
  // `blocks` must outlive the table and stay as they are.
  static std::unique_ptr<const WordTable> Build(
      std::span<const std::shared_ptr<const DecodedBlock>> blocks, size_t key_length,
      const FindBlocks& find_blocks);

  WordEntries Find(std::string_view word) const;

  size_t memory_size() const { return sizeof(*this) + memory_.size(); }

 private:
  // A block number in the high half and the number of its entry in the low half.
  using Slot = uint32_t;
  static constexpr Slot kEmpty = UINT32_MAX;
  static constexpr size_t kMaxBlocks = 0xFFFF;  // Leaves kEmpty unused.
  // The table comes beside the room for decoded blocks, so it has a bound of its own: 2 MB.
  static constexpr size_t kMostSlots = size_t{1} << 19;

  // At least two for each word, and a power of two.
  static size_t SlotsFor(size_t words) { return std::bit_ceil(std::max<size_t>(2 * words, 2)); }

  explicit WordTable(std::span<const std::shared_ptr<const DecodedBlock>> blocks, size_t words);

  const DictEntry& EntryAt(Slot slot) const {
    return blocks_[slot >> 16]->entries()[slot & 0xFFFF];
  }
  class Inserter;
  void InsertAt(size_t home, Slot slot);
  size_t Home(std::string_view word) const;

  std::span<const std::shared_ptr<const DecodedBlock>> blocks_;
  // In large pages from half of one up: the slots are written and read in no order, and the
  // processor then finds all of them in one entry of its page table.
  platform::LargeBuffer memory_;
  std::span<Slot> slots_;
  size_t mask_ = 0;
  int shift_ = 0;  // Leaves as many bits of a hash as the slots need.
};

}  // namespace qx::spell
