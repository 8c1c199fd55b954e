/*
 * Moves blocks between the file and memory, applying the cipher in between when there is a key.
 * Both kinds of read go through ReadStartOfBlock, which takes the stored bytes from ReadStored,
 * deciphers them, mends links and checks the head. ReadStored notices a walk through consecutive
 * blocks and lets ReadRun fetch several at once. Blocks waiting in that buffer are still in stored
 * form, so they pass through the same steps.
 */
#include "paradox/engine/block_store.h"

#include <algorithm>
#include <array>
#include <new>
#include <utility>

#include "paradox/engine/cipher.h"

namespace qx::paradox {
namespace {

// What one read brings in at most, when a walk goes on to the next block.
constexpr size_t kRunBytes = 64 * 1024;

}  // namespace

BlockStore::BlockStore(File file, const BlockLayout& layout, std::optional<uint16_t> cipher_key)
    : file_(std::move(file)),
      layout_(layout),
      cipher_key_(cipher_key),
      enciphered_(cipher_key ? layout.block_size : 0) {}

PxResultCode BlockStore::PxReadBlock(BlockNumber number, ByteSpan block) {
  return ReadStartOfBlock(number, block).code();
}

PxResult<BlockHead> BlockStore::PxReadBlockHead(BlockNumber number) {
  std::array<std::byte, kCipherChunkSize> start;
  // The cipher works on chunks, so the head of an enciphered block costs a whole chunk.
  return ReadStartOfBlock(number,
                          ByteSpan(start).first(cipher_key_ ? start.size() : kBlockHeadSize));
}

PxResult<BlockHead> BlockStore::ReadStartOfBlock(BlockNumber number, ByteSpan start) {
  const ByteSpan stored = cipher_key_ ? ByteSpan(enciphered_).first(start.size()) : start;
  PX_TRY_ASSIGN(const size_t count, ReadStored(number, stored));
  if (count < kBlockHeadSize) {
    return layout_.items == Items::kRecords ? DosFailure(kErrnoNone) : PXE_BAD_INDEX;
  }
  std::ranges::fill(stored.subspan(count), std::byte{0});
  if (cipher_key_) PxDecryptBlock(stored, start, *cipher_key_, number);
  // Fixes are plain values, so they go in after deciphering, and before the head is parsed, so
  // that its check sees the mended links. The file itself keeps the old ones.
  if (!link_fixes_.empty()) FixLinks(number, start);

  const std::optional<BlockHead> head = ParseBlockHead(number, start, layout_);
  if (!head) return layout_.damage();
  return *head;
}

void BlockStore::FixLinks(BlockNumber number, ByteSpan start) const {
  for (const LinkFix& fix : link_fixes_) {
    if (fix.block != number) continue;
    if (fix.previous) WriteLe<uint16_t>(start, kPreviousBlockOffset, *fix.previous);
    if (fix.ends_chain) WriteLe<uint16_t>(start, kNextBlockOffset, 0);
  }
}

PxResult<size_t> BlockStore::ReadStored(BlockNumber number, ByteSpan stored) {
  const bool whole = stored.size() == static_cast<size_t>(layout_.block_size);
  // Without the test for 0, a first read of block 1 would pass for the next step of a walk.
  const bool follows = whole && last_read_ != 0 && number == last_read_ + 1;
  // Set for blocks served from the buffer too: after a run of 8 to 23, the read of 24 follows 23
  // and starts the next run.
  if (whole) last_read_ = number;
  if (IsAhead(number)) {
    const size_t start = static_cast<size_t>(number - ahead_first_) * layout_.block_size;
    CopyBytes(ByteView(ahead_).subspan(start, stored.size()), stored);
    return stored.size();
  }
  if (follows && kRunBytes / layout_.block_size > 1) return ReadRun(number, stored);
  return ReadUpTo(file_, layout_.OffsetOf(number), stored);
}

// The blocks behind `number` are kept only as far as the file holds them whole; `number` itself
// is answered as a single read would.
PxResult<size_t> BlockStore::ReadRun(BlockNumber number, ByteSpan stored) {
  const size_t block_size = layout_.block_size;
  // The buffer is about to be overwritten, so if the read fails, none of its blocks may count as
  // present.
  ahead_count_ = 0;
  const uint16_t status = PxFrameStatus();
  try {
    // Rounded down to whole blocks: at 3072 bytes each, 21 fit and 64512 bytes are asked for.
    ahead_.resize(kRunBytes / block_size * block_size);
  } catch (const std::bad_alloc&) {
    // Reading ahead only saves calls: without room for it, the block is read alone.
    PxRestoreFrameStatus(status);
    return ReadUpTo(file_, layout_.OffsetOf(number), stored);
  }
  PX_TRY_ASSIGN(const size_t count, ReadUpTo(file_, layout_.OffsetOf(number), ahead_));
  const size_t first = std::min(count, block_size);
  CopyBytes(ByteView(ahead_).first(first), stored);
  ahead_first_ = number;
  // If 5000 bytes come back for blocks of 2048, 2 blocks are kept and the last 904 bytes are
  // ignored.
  ahead_count_ = static_cast<int>(count / block_size);
  return first;
}

PxResultCode BlockStore::PxWriteBlock(BlockNumber number, ByteView block) {
  Forget();
  if (cipher_key_) {
    PxEncryptBlock(block, enciphered_, *cipher_key_, number);
    block = enciphered_;
  }
  return PxWriteAt(file_, layout_.OffsetOf(number), block);
}

PxResultCode BlockStore::MarkChangeUnfinished() {
  std::array<std::byte, head::kSize> bytes = {};
  PX_TRY(PxReadAt(file_, 0, bytes));
  MarkUnfinishedChange(bytes);
  return PxWriteAt(file_, 0, bytes);
}

PxResultCode BlockStore::WriteEmptyBlock(BlockNumber number) {
  Bytes bytes(layout_.block_size);
  Block(number, bytes, layout_.item_size).set_count(0);
  return PxWriteBlock(number, bytes);
}

PxResult<bool> BlockStore::HoldsBlock(BlockNumber number) const {
  PX_TRY_ASSIGN(const uint64_t size, FileSize(file_));
  // A block that the file ends in the middle of counts as not held.
  return size >= layout_.OffsetOf(number) + layout_.block_size;
}

}  // namespace qx::paradox
