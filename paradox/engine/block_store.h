// Reads and writes whole blocks of a .DB or .PX file. In memory a block is always plain; those of a
// protected table are enciphered on their way to the file.
//
// A walk along the chain asks for one block after another, and where they follow each other in the
// file too, one read brings in the next few as well. Those wait, as they are stored, until they are
// asked for. They are as fresh as the blocks of the cache above: every write through this store
// lets them go, and so does Forget, which the cache calls whenever it is emptied.

#pragma once

#include <optional>
#include <vector>

#include "paradox/engine/block.h"
#include "paradox/engine/file_io.h"
#include "paradox/engine/header.h"
#include "paradox/engine/memory.h"

namespace qx::paradox {

class BlockStore {
 public:
  BlockStore(File file, const BlockLayout& layout, std::optional<uint16_t> cipher_key);

  File& file() { return file_; }
  const BlockLayout& layout() const { return layout_; }
  bool is_enciphered() const { return cipher_key_.has_value(); }

  // What the file lacks of its last block reads as zero, but the block's head must be there and
  // make sense.
  PxResultCode PxReadBlock(BlockNumber number, ByteSpan block);

  // For walking the chain: reads no more than the head needs.
  PxResult<BlockHead> PxReadBlockHead(BlockNumber number);

  PxResultCode PxWriteBlock(BlockNumber number, ByteView block);

  // Marks the file's head as that of a change that is under way (see MarksUnfinishedChange).
  PxResultCode MarkChangeUnfinished();
  PxResultCode WriteEmptyBlock(BlockNumber number);

  // Sets the disk space aside for the file up to the end of this block.
  PxResultCode ReserveBlock(BlockNumber number) {
    return CodeOf(file_.Reserve(layout_.OffsetOf(number) + layout_.block_size));
  }

  // Whether the file reaches to the end of this block.
  PxResult<bool> HoldsBlock(BlockNumber number) const;

  // Drops the blocks read ahead.
  void Forget() { ahead_count_ = 0; }

  // For a file that may only be read, whose links a stopped writer left behind: every read of the
  // block gives it this link back, or makes it the end of the chain.
  void SetLinks(BlockNumber number, std::optional<BlockNumber> previous, bool ends_chain) {
    link_fixes_.push_back({number, previous, ends_chain});
  }

 private:
  PxResult<BlockHead> ReadStartOfBlock(BlockNumber number, ByteSpan start);
  // Fills `stored` with the start of the block as the file holds it and answers how many bytes
  // the file had of it.
  PxResult<size_t> ReadStored(BlockNumber number, ByteSpan stored);
  PxResult<size_t> ReadRun(BlockNumber number, ByteSpan stored);
  void FixLinks(BlockNumber number, ByteSpan start) const;
  bool IsAhead(BlockNumber number) const {
    return number >= ahead_first_ && number - ahead_first_ < ahead_count_;
  }

  File file_;
  BlockLayout layout_;
  std::optional<uint16_t> cipher_key_;
  EngineVector<std::byte> enciphered_;  // One block, if there is a key.
  BlockNumber last_read_ = 0;           // The block that the last whole read was of.
  EngineVector<std::byte> ahead_;       // Blocks from `ahead_first_` on, complete and stored.
  BlockNumber ahead_first_ = 0;
  int ahead_count_ = 0;
  struct LinkFix {
    BlockNumber block;
    std::optional<BlockNumber> previous;
    bool ends_chain;
  };
  std::vector<LinkFix> link_fixes_;
};

}  // namespace qx::paradox
