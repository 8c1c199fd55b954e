// The blocks of a file that were used last. A changed block reaches the file when its slot is
// needed for another, or at WriteBack. The cache never looks whether the file has changed.
//
// Blocks reach a table's file in an order that keeps the chain whole when it is followed forward
// from the first block, whenever the writer stops: a new block before any block that links to it,
// and a block that leaves the chain only after the blocks that unlink it. Where the order matters
// the file is committed in between, so that it holds through a power failure too. An index can be
// built again from its table, so its blocks keep only the order.

#pragma once

#include <array>
#include <cstdint>

#include "paradox/engine/block_store.h"
#include "paradox/engine/memory.h"

namespace qx::paradox {

struct PxCacheSlot {
  enum class State : uint8_t {
    kUnchanged,
    kChanged,
    kNewlyLinked,  // Changed, and not yet part of the chain that is on disk.
    kFreed,        // Changed: taken out of the chain and put on the free list.
  };

  BlockNumber block = 0;
  State state = State::kUnchanged;
  bool pinned = false;    // A change in progress has it: it may be neither reused nor written.
  bool favoured = false;  // It is reused only when no other slot can be.
  bool holds_moved_items = false;  // New, and given items that blocks on disk hold now.
  uint64_t last_use = 0;
  ByteSpan bytes;  // These stay where they are, even if the slot moves.

  void Empty() {
    block = 0;
    state = State::kUnchanged;
    favoured = false;
    holds_moved_items = false;
    last_use = 0;
  }
};

// A slot pointer is good until the next block is asked for.
class BlockCache {
 public:
  // There will be more than `slot_count` slots only if one change pins them all, or AddSlots adds
  // them.
  BlockCache(BlockStore store, int slot_count);

  BlockStore& store() { return store_; }
  const BlockStore& store() const { return store_; }

  // Null if the block is not cached. A scan asks for the same block again for each of its
  // records, so the slot that the hint names is tried here, and the search is left to Search.
  PxCacheSlot* Find(BlockNumber number) {
    PxCacheSlot& likely = slots_[likely_slot_[number % kHintCount]];
    return likely.block == number ? &likely : Search(number);
  }

  // The slot of the block, which is read if need be.
  PxResult<PxCacheSlot*> PxCacheBlock(BlockNumber number) {
    PxCacheSlot* const slot = Find(number);
    if (slot == nullptr) return Load(number);
    return Use(*slot, number);
  }

  // The same for a block whose contents will be replaced: it is not read.
  PxResult<PxCacheSlot*> CacheUnread(BlockNumber number);

  // Writes every changed block that no change in progress holds, in the order above.
  PxResultCode WriteBack();

  // The same, if freed blocks, which wait for a time when no change is in progress, fill half of a
  // cache that has grown for them. Called only when no change is in progress.
  PxResultCode WriteBackIfGrown();

  // Writes a new block before anything that links to it, and marks it as on disk.
  PxResultCode WriteNewBlock(PxCacheSlot& slot);

  // Whether a block has been written since the file was last committed.
  bool has_uncommitted_writes() const { return uncommitted_; }
  PxResultCode Commit();

  // The file's head has been written, which clears the mark of an unfinished change.
  void HeadWritten() { head_marked_ = false; }

  // Empties every slot without writing.
  void PxInvalidateCache();

  // Gives the cache room for `count` more blocks.
  void AddSlots(size_t count);

 private:
  PxCacheSlot* Search(BlockNumber number);
  PxResult<PxCacheSlot*> Load(BlockNumber number);
  PxResult<PxCacheSlot*> VacateSlot();
  void Grow(size_t count);
  PxResultCode WriteSlot(PxCacheSlot& slot);
  PxResultCode WriteAll(PxCacheSlot::State state);
  bool keeps_commit_order() const { return store_.layout().items == Items::kRecords; }
  PxCacheSlot* Use(PxCacheSlot& slot, BlockNumber number) {
    slot.block = number;
    slot.last_use = ++uses_;
    return &slot;
  }

  BlockStore store_;
  EngineVector<EngineBytes> buffers_;  // What the slots point into.
  EngineVector<PxCacheSlot> slots_;
  static constexpr size_t kHintCount = 32;
  // By the low bits of a block number; only a hint.
  std::array<uint32_t, kHintCount> likely_slot_ = {};
  uint64_t uses_ = 0;
  size_t asked_size_ = 0;     // The slots that AddSlots gave; the rest were added for a change.
  bool uncommitted_ = false;  // Written since the last commit.
  bool moves_uncommitted_ = false;  // Moved items written to a new block since the last commit.
  bool head_marked_ = false;        // The table's head marks an unfinished change.
  PxResultCode MarkBeforeWriting();
};

}  // namespace qx::paradox
