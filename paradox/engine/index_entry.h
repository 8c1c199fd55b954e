// An entry of the primary index: the key of the first record below it, then three key words, which
// are the child block and the low and high halves of the number of records below it.

#pragma once

#include <algorithm>
#include <cstdint>

#include "paradox/engine/block.h"
#include "paradox/engine/codecs.h"

namespace qx::paradox {

constexpr size_t kEntryWordsSize = 6;

// Offsets behind the key.
constexpr size_t kChildWord = 0;
constexpr size_t kCountLowWord = 2;
constexpr size_t kCountHighWord = 4;

inline BlockNumber ChildOf(ByteView entry) {
  return PxGetKeyWord(entry.last<kEntryWordsSize>(), kChildWord);
}

inline void SetChild(ByteSpan entry, BlockNumber child) {
  PxPutKeyWord(entry.last<kEntryWordsSize>(), kChildWord, child);
}

inline uint32_t RecordsBelow(ByteView entry) {
  const ByteView words = entry.last<kEntryWordsSize>();
  return uint32_t{PxGetKeyWord(words, kCountHighWord)} << 16 | PxGetKeyWord(words, kCountLowWord);
}

// The records below the entries of a block, from entry `first` on.
inline int64_t PxBlockRecordTotal(const BlockView& block, int first = 0) {
  int64_t total = 0;
  for (int entry = first, end = block.count(); entry < end; ++entry) {
    total += RecordsBelow(block.item(entry));
  }
  return total;
}

// What an entry says about its child.
struct Subtree {
  ByteView first_item;  // A record or an entry: both begin with their key.
  BlockNumber block = 0;
  uint32_t records = 0;
};

inline void PxSetIndexEntry(ByteSpan entry, const Subtree& subtree) {
  std::ranges::copy(subtree.first_item.first(entry.size() - kEntryWordsSize), entry.begin());
  SetChild(entry, subtree.block);
  const ByteSpan words = entry.last<kEntryWordsSize>();
  PxPutKeyWord(words, kCountLowWord, static_cast<uint16_t>(subtree.records));
  PxPutKeyWord(words, kCountHighWord, static_cast<uint16_t>(subtree.records >> 16));
}

}  // namespace qx::paradox
