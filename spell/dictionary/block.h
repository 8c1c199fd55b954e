// A word block, decoded.

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/bytes.h"
#include "spell/dictionary/block_reader.h"
#include "spell/dictionary/format.h"
#include "spell/dictionary/fragments.h"

namespace qx::spell {

class DecodedBlock {
 public:
  // `letters` holds the texts of the entries one after another, and then seven zero bytes.
  DecodedBlock(std::vector<DictEntry> entries, std::vector<char> letters);
  DecodedBlock(DecodedBlock&&) = default;
  DecodedBlock& operator=(DecodedBlock&&) = default;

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

  size_t memory_size() const;

 private:
  std::vector<DictEntry> entries_;
  std::vector<char> letters_;

  // By the first eight letters of each entry taken as a number, which is much faster to search
  // than the texts.
  bool by_head_ = false;
  bool in_order_ = false;   // By the whole texts, not only by their heads.
  size_t first_short_ = 0;  // The first entry with fewer letters than a key.
};

// Where a block is decoded before it is copied out at its size. Kept from one block to the next,
// it stays in the processor's cache, and the entries are not copied again as they grow.
struct BlockScratch {
  std::vector<DictEntry> entries;
  std::vector<char> letters;
};

// A damaged block gives the entries that come before the damage.
DecodedBlock SpDecodeBlock(ByteView bytes, const Fragments& fragments, BlockScratch& scratch);

}  // namespace qx::spell
