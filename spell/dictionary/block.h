// A word block, decoded.

#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// The first eight letters of an entry of a decoded block, the first of them highest, padded with
// zero bytes: a number that sorts as the texts do where the heads differ. The heads are worked out
// as they are needed rather than kept: a smaller block leaves room in the cache for more of them.
// The letters of a block end in padding, so that eight bytes can be read at once from any entry's.
inline uint64_t HeadOfEntry(const DictEntry& entry) {
  uint64_t bytes = 0;
  std::memcpy(&bytes, entry.letters, sizeof(bytes));
  if constexpr (std::endian::native == std::endian::little) bytes = __builtin_bswap64(bytes);
  return entry.length >= sizeof(bytes) ? bytes : bytes & ~(~uint64_t{0} >> (8 * entry.length));
}

// Where a block is decoded before it is copied out at its size. Kept from one block to the next,
// it stays in the processor's cache, and the entries are not copied again as they grow.
struct BlockScratch {
  std::vector<DictEntry> entries;
  std::vector<char> letters;
};

// A damaged block gives the entries that come before the damage.
DecodedBlock SpDecodeBlock(ByteView bytes, const Fragments& fragments, BlockScratch& scratch);

}  // namespace qx::spell
