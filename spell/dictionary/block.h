// A word block, decoded.

#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/bytes.h"
#include "platform/large_memory.h"
#include "spell/dictionary/entry.h"
#include "spell/dictionary/entry_stream.h"
#include "spell/dictionary/format.h"
#include "spell/dictionary/fragments.h"

namespace qx::spell {

// Room for the decoded blocks of a dictionary that is expected to be kept whole, taken at once:
// the blocks are handed their memory from it in turn and never give it back one by one, and it
// goes when the last block in it does.
class BlockArena {
 public:
  explicit BlockArena(size_t size) : buffer_(size) {}

  // What the arena takes of the memory, whether used or not.
  size_t size() const { return buffer_.size(); }

  // Null when the rest is too small.
  std::byte* Take(size_t size, size_t alignment);

 private:
  platform::LargeBuffer buffer_;
  size_t used_ = 0;
};

class DecodedBlock {
 public:
  // Copies the entries and their letters (the texts one after another, and then eight zero bytes)
  // into memory of the block's own, or into `arena` when it is given and has room.
  DecodedBlock(std::span<const DictEntry> entries, std::span<const char> letters,
               const std::shared_ptr<BlockArena>& arena);

  // The entries, less those at the start that are known to sort before `word`.
  std::span<const DictEntry> From(std::string_view word) const;

  // The entries, less those at the start that have four letters or more and keys below `key`,
  // as far as the block is known to be in order.
  std::span<const DictEntry> FromKey(Key key) const;

  // The entries that can have the letters of `word`: just those in a block in order, and From()
  // in one that is not.
  std::span<const DictEntry> Spelling(std::string_view word) const;

  std::span<const DictEntry> entries() const { return entries_; }

  // Whether the entries are in the order of their letters.
  bool in_order() const { return in_order_; }

  // What the block's entries and letters take, wherever they are.
  size_t memory_size() const;
  // Whether they are in an arena.
  bool in_arena() const { return in_arena_; }

 private:
  std::shared_ptr<const std::byte> memory_;  // Holds the entries and the letters.
  std::span<const DictEntry> entries_;
  size_t letters_size_ = 0;
  bool in_arena_ = false;

  // By the first eight letters of each entry taken as a number, which is much faster to search
  // than the texts.
  bool by_head_ = false;
  bool in_order_ = false;   // By the whole texts, not only by their heads.
  size_t first_short_ = 0;  // The first entry with fewer letters than a key.
};

// The first eight letters of an entry of a decoded block, the first of them highest, padded with
// zero bytes: a number that sorts as the texts do where the heads differ. The heads are worked out
// as they are needed rather than kept: a smaller block leaves room in the cache for more of them.
// The letters of a block end in padding, so that eight bytes can be read at once from any entry's.
inline uint64_t HeadOfEntry(const DictEntry& entry) {
  return HeadOfPadded(entry.letters, entry.length);
}

// Where a block is decoded before it is copied out at its size. Kept from one block to the next,
// it stays in the processor's cache, and the entries are not copied again as they grow.
struct BlockScratch {
  SpeltBlock spelt;
  std::vector<DictEntry> entries;
  std::vector<char> letters;
};

// A damaged block gives the entries that come before the damage. The block is kept in `arena`
// when one is given and has room.
std::shared_ptr<const DecodedBlock> SpDecodeBlock(ByteView bytes, const Fragments& fragments,
                                                  BlockScratch& scratch,
                                                  const std::shared_ptr<BlockArena>& arena);

}  // namespace qx::spell
