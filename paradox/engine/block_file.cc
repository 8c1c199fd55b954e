/*
 * Follows a doubly linked chain of blocks with its links checked, and carries changes to the file
 * in a fixed order. Block heads come from the cache where it has them, and from the store
 * otherwise. A flush is WriteChanges, which writes the blocks and then the head with a raised
 * change stamp, followed by Commit. HasNewStamp later compares that stamp to learn of a flush by
 * somebody else.
 */
#include "paradox/engine/block_file.h"

#include <algorithm>
#include <utility>

namespace qx::paradox {

BlockNumber LinkTowards(const BlockHead& block, Direction direction) {
  return direction == Direction::kForward ? block.next : block.previous;
}

BlockNumber LinkAwayFrom(const BlockHead& block, Direction direction) {
  return direction == Direction::kForward ? block.previous : block.next;
}

BlockFile::BlockFile(BlockStore store, const ChainState& state, int buffer_count)
    : cache_(std::move(store), buffer_count), state_(state) {}

PxResult<BlockHead> BlockFile::Head(BlockNumber number) {
  if (!Has(number)) return damage();
  PxCacheSlot* slot = cache_.Find(number);
  if (slot == nullptr) return cache_.store().PxReadBlockHead(number);
  return BlockView(number, slot->bytes, layout().item_size).head();
}

PxResult<BlockHead> BlockFile::Start(Direction direction) {
  const BlockNumber number = direction == Direction::kForward ? state_.first : state_.last;
  // An empty chain has no start: number 0 fails the check in Head and comes back as damage.
  PX_TRY_ASSIGN(const BlockHead start, Head(number));
  if (LinkAwayFrom(start, direction) != 0) return damage();
  return start;
}

PxResult<BlockHead> BlockFile::Neighbour(const BlockHead& from, Direction direction) {
  PX_TRY_ASSIGN(const BlockHead neighbour, Head(LinkTowards(from, direction)));
  // The link back alone would not catch a block that names itself on both sides: at block 5 with
  // both links 5, a walk would never end.
  if (neighbour.number == from.number || LinkAwayFrom(neighbour, direction) != from.number) {
    return damage();
  }
  return neighbour;
}

PxResultCode BlockFile::WriteChanges() {
  if (!dirty_) return PXE_OK;
  // The head is fetched first, so that a failure to read it ends the flush before it has written
  // anything.
  PX_TRY_ASSIGN(FileHead bytes, HeadBeforeWriting());
  PX_TRY(cache_.WriteBack());
  // The head of a table never runs ahead of its blocks.
  if (layout().items == Items::kRecords && cache_.has_uncommitted_writes()) {
    PX_TRY(cache_.Commit());
  }

  // Counts on from the stamp in the head, not from stamp_seen_. After 4294967295 comes 0, which
  // still reads as new, since stamps are compared only for being different.
  stamp_seen_ = ReadLe<uint32_t>(bytes, head::kChangeStamp) + 1;
  WriteLe<uint32_t>(bytes, head::kChangeStamp, stamp_seen_);
  StoreChainState(state_, layout().items, bytes);
  // Until the write has succeeded, what the disk holds is unknown; with no copy kept, a retry
  // reads the head from the file.
  kept_head_.reset();
  PX_TRY(PxWriteAt(file(), 0, bytes));
  cache_.HeadWritten();
  state_.unfinished = false;
  if (keeps_head_) kept_head_ = bytes;
  return PXE_OK;
}

PxResultCode BlockFile::Commit() {
  if (!dirty_) return PXE_OK;
  PX_TRY(cache_.Commit());
  dirty_ = false;
  return PXE_OK;
}

void BlockFile::Adopt(const ChainState& state, bool to_be_written) {
  cache_.PxInvalidateCache();
  state_ = state;
  dirty_ = to_be_written;
}

PxResultCode BlockFile::Reread() {
  cache_.PxInvalidateCache();
  dirty_ = false;
  PX_TRY_ASSIGN(const FileHead bytes, ReadFileHead());
  PX_TRY_ASSIGN(state_, ParseChainState(bytes, layout()));
  stamp_seen_ = ReadLe<uint32_t>(bytes, head::kChangeStamp);
  return PXE_OK;
}

PxResult<bool> BlockFile::HasNewStamp() {
  PX_TRY_ASSIGN(const FileHead bytes, ReadFileHead());
  // A writer that stopped before it wrote the head has changed the file all the same.
  return ReadLe<uint32_t>(bytes, head::kChangeStamp) != stamp_seen_ ||
         (layout().items == Items::kRecords && MarksUnfinishedChange(bytes));
}

PxResultCode BlockFile::TakeUp() {
  const platform::Status status = file().TakeUp();
  if (status.error() == platform::DosError::kSharingViolation) return PXE_ACCESS_DENIED;
  return CodeOf(status);
}

PxResult<bool> BlockFile::IsAsKept() {
  if (!kept_head_) return false;
  FileHead bytes = {};
  // Read directly, because ReadFileHead would replace the kept head with these very bytes and the
  // comparison could not fail.
  PX_TRY(PxReadAt(file(), 0, bytes));
  return bytes == *kept_head_;
}

void BlockFile::KeepHead(ByteView head) {
  keeps_head_ = true;
  kept_head_.emplace();
  std::ranges::copy(head.first(head::kSize), kept_head_->begin());
}

PxResult<BlockFile::FileHead> BlockFile::ReadFileHead() {
  FileHead bytes = {};
  PX_TRY(PxReadAt(file(), 0, bytes));
  if (keeps_head_) kept_head_ = bytes;
  return bytes;
}

PxResult<BlockFile::FileHead> BlockFile::HeadBeforeWriting() {
  if (kept_head_) return *kept_head_;
  return ReadFileHead();
}

}  // namespace qx::paradox
