// What a .DB and a .PX file have in common: a doubly linked chain of blocks, a list of free ones,
// and the numbers in the head that describe both. Changes are made through a ChainEdit.
//
// No link is followed unchecked. A bad one gives the layout's damage code.

#pragma once

#include <cstdint>
#include <optional>

#include "paradox/engine/block.h"
#include "paradox/engine/block_cache.h"
#include "paradox/engine/header.h"

namespace qx::paradox {

enum class Direction { kForward, kBackward };

// The neighbour of a block on one side, and on the other.
BlockNumber LinkTowards(const BlockHead& block, Direction direction);
BlockNumber LinkAwayFrom(const BlockHead& block, Direction direction);

class BlockFile {
 public:
  BlockFile(BlockStore store, const ChainState& state, int buffer_count);

  const BlockLayout& layout() const { return cache_.store().layout(); }
  const ChainState& state() const { return state_; }
  PxResultCode damage() const { return layout().damage(); }

  // The view is good until another block is read. A favoured block outlasts the others in the
  // cache.
  PxResult<BlockView> Read(BlockNumber number, bool favoured = false) {
    if (!Has(number)) return damage();
    PX_TRY_ASSIGN(PxCacheSlot* const slot, cache_.PxCacheBlock(number));
    slot->favoured = favoured;
    return BlockView(number, slot->bytes, layout().item_size);
  }

  // These three leave the cache as it is.
  PxResult<BlockHead> Head(BlockNumber number);
  // The block from which a walk in this direction starts: the first one or the last.
  PxResult<BlockHead> Start(Direction direction);
  // The block beside `from`, which must link back. At the end of the chain that is damage, too.
  PxResult<BlockHead> Neighbour(const BlockHead& from, Direction direction);

  // The two halves of a flush, which do nothing unless something has changed. The first writes the
  // blocks and then the head, with a new change stamp.
  PxResultCode WriteChanges();
  PxResultCode Commit();

  // Drops the cache, changed blocks included, and takes the state from the file again.
  PxResultCode Reread();

  // Whether anybody else has flushed the file since this object last flushed or reread it, or has
  // stopped in the middle of a change to a table.
  PxResult<bool> HasNewStamp();

  PxResultCode Close() { return PxCloseFile(file()); }

  // The file without, and again with, its share mode (see File::SetAside).
  PxResultCode SetAside() { return CodeOf(file().SetAside()); }
  PxResultCode TakeUp();

  // Whether the file still begins with the head that this object kept, which a flush by anybody
  // changes with its change stamp. Without a kept head: false.
  PxResult<bool> IsAsKept();

  // Lets go of every block held, none of which may be waiting to be written, so that each is read
  // afresh. The head's state stays.
  void ForgetBlocks() { cache_.PxInvalidateCache(); }

  bool is_enciphered() const { return cache_.store().is_enciphered(); }
  bool has_changes() const { return dirty_; }

  // For setting a file right from what its blocks hold: the store, which bypasses the cache, and a
  // state to take over, with or without writing it to the head at the next flush. The cache is
  // emptied.
  BlockStore& store() { return cache_.store(); }
  void Adopt(const ChainState& state, bool to_be_written);

  // Between changes: writes the freed blocks that have made the cache grow, if they are many.
  PxResultCode TidyCache() { return cache_.WriteBackIfGrown(); }

  // Room for `count` more blocks in memory.
  void AddBuffers(int count) { cache_.AddSlots(static_cast<size_t>(count)); }

  // For a file that only this object can write: its head stays as this object last read or wrote
  // it, so a flush need not read it first. `head` is the file's start as it was just read.
  void KeepHead(ByteView head);

 private:
  friend class ChainEdit;

  using FileHead = std::array<std::byte, head::kSize>;

  File& file() { return cache_.store().file(); }
  bool Has(BlockNumber number) const { return number != 0 && number <= state_.highest; }
  PxResult<FileHead> ReadFileHead();
  PxResult<FileHead> HeadBeforeWriting();

  BlockCache cache_;
  ChainState state_;
  bool dirty_ = false;  // From the first change until it has been committed.
  uint32_t stamp_seen_ = 0;
  bool keeps_head_ = false;
  std::optional<FileHead> kept_head_;  // Empty while what the file holds is in doubt.
};

}  // namespace qx::paradox
