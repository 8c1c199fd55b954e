// One change to a BlockFile, made entirely or not at all.
//
// The blocks that it touches are pinned in the cache, so none of it reaches the file and every
// Block stays good to the end. Unless Keep is called, the destructor puts everything back. A change
// to a table and its index is two edits: both claim their disk space, and only then are both kept.

#pragma once

#include <optional>
#include <vector>

#include "paradox/engine/block.h"
#include "paradox/engine/block_file.h"

namespace qx::paradox {

class ChainEdit {
 public:
  explicit ChainEdit(BlockFile& file) : file_(file), state_before_(file.state_) {}
  ChainEdit(const ChainEdit&) = delete;
  ChainEdit& operator=(const ChainEdit&) = delete;
  ~ChainEdit();

  BlockFile& file() { return file_; }
  ChainState& state() { return file_.state_; }
  const ChainState& state() const { return file_.state_; }

  PxResult<Block> Edit(BlockNumber number);

  // Starts a block afresh, empty and unlinked. It need not be in the file yet.
  PxResult<Block> EditAsNew(BlockNumber number);

  // Links an empty block into the chain: a free one, or else one that makes the file longer.
  // When the numbers have run out, that counts as a full disk.
  PxResult<Block> AddBlockBehind(Block& block);

  // Takes a block out of the chain and puts it on the free list.
  PxResultCode PxFreeBlock(Block& block);

  struct Insertion {
    Block receiver;
    int index;                   // Of the item in `receiver`.
    std::optional<Block> added;  // Set if the block was full: the new one behind it.
  };

  // How a full block makes room.
  enum class Overflow {
    kSplit,     // The new block takes over about half of the items.
    kNewBlock,  // It takes only the new item, which must be the last.
  };

  PxResult<Insertion> Insert(Block& block, int index, ByteView item, Overflow overflow);

  // Writes the blocks that the file gains, so that a full disk shows now and not when links to them
  // are on their way out. A table's new blocks are written as they are, before anything links to
  // them; an index's as empty ones. Of the two edits of a keyed change, the index claims first, so
  // that a refusal leaves no new data block that nobody may reach.
  PxResultCode ClaimDiskSpace();

  void Keep();

 private:
  struct Touched {
    BlockNumber block;
    bool is_new;
    PxCacheSlot::State state_before;
    Bytes bytes_before;  // Kept only if the file does not have them.
  };

  Block Pin(PxCacheSlot& slot, bool is_new);
  bool IsTouched(BlockNumber number) const;
  PxResult<std::optional<Block>> EditNeighbour(const Block& block, Direction direction);
  bool CanTakeFreeBlock() const;
  PxResult<BlockNumber> PxTakeFreeBlock();
  PxResult<BlockNumber> TakeUnusedNumber();
  PxResult<bool> IsInChain(const BlockHead& block);

  BlockFile& file_;
  ChainState state_before_;
  std::vector<Touched> touched_;
};

}  // namespace qx::paradox
