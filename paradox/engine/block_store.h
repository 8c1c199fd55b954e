// Reads and writes whole blocks of a .DB or .PX file. In memory a block is always plain; those of a
// protected table are enciphered on their way to the file.

#pragma once

#include <optional>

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
  PxResultCode WriteEmptyBlock(BlockNumber number);

  // Whether the file reaches to the end of this block.
  PxResult<bool> HoldsBlock(BlockNumber number) const;

 private:
  PxResult<BlockHead> ReadStartOfBlock(BlockNumber number, ByteSpan start);

  File file_;
  BlockLayout layout_;
  std::optional<uint16_t> cipher_key_;
  EngineVector<std::byte> enciphered_;  // One block, if there is a key.
};

}  // namespace qx::paradox
