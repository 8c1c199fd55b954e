#include "paradox/engine/block_cache.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace qx::paradox {

using State = PxCacheSlot::State;

BlockCache::BlockCache(BlockStore store, int slot_count) : store_(std::move(store)) {
  if (slot_count > 0) AddSlots(slot_count);
}

PxCacheSlot* BlockCache::Search(BlockNumber number) {
  const auto slot = std::ranges::find(slots_, number, &PxCacheSlot::block);
  if (slot == slots_.end()) return nullptr;
  likely_slot_[number % kHintCount] = static_cast<uint32_t>(slot - slots_.begin());
  return &*slot;
}

PxResult<PxCacheSlot*> BlockCache::Load(BlockNumber number) {
  PX_TRY_ASSIGN(PxCacheSlot* const slot, VacateSlot());
  PX_TRY(store_.PxReadBlock(number, slot->bytes));
  return Use(*slot, number);
}

PxResult<PxCacheSlot*> BlockCache::CacheUnread(BlockNumber number) {
  PxCacheSlot* slot = Find(number);
  if (slot == nullptr) {
    PX_TRY_ASSIGN(slot, VacateSlot());
  }
  return Use(*slot, number);
}

PxResultCode BlockCache::WriteBack() {
  for (const State state : {State::kNewlyLinked, State::kChanged, State::kFreed}) {
    PX_TRY(WriteAll(state));
  }
  return PXE_OK;
}

PxResultCode BlockCache::WriteAll(State state) {
  for (PxCacheSlot& slot : slots_) {
    if (slot.state == state && !slot.pinned) PX_TRY(WriteSlot(slot));
  }
  return PXE_OK;
}

// Before the first block of a change goes to the file, its head tells that a change is under way.
PxResultCode BlockCache::MarkBeforeWriting() {
  if (head_marked_) return PXE_OK;
  PX_TRY(store_.MarkChangeUnfinished());
  head_marked_ = true;
  return PXE_OK;
}

PxResultCode BlockCache::WriteNewBlock(PxCacheSlot& slot) {
  PX_TRY(MarkBeforeWriting());
  PX_TRY(store_.PxWriteBlock(slot.block, slot.bytes));
  uncommitted_ = true;
  moves_uncommitted_ = moves_uncommitted_ || slot.holds_moved_items;
  slot.state = State::kUnchanged;
  slot.holds_moved_items = false;
  return PXE_OK;
}

PxResultCode BlockCache::Commit() {
  PX_TRY(PxCommitFile(store_.file()));
  uncommitted_ = false;
  moves_uncommitted_ = false;
  return PXE_OK;
}

void BlockCache::PxInvalidateCache() {
  for (PxCacheSlot& slot : slots_) slot.Empty();
  store_.Forget();
}

// One allocation serves them all, so a large cache does not make opening a table slower.
void BlockCache::AddSlots(size_t count) {
  asked_size_ += count;
  Grow(count);
}

void BlockCache::Grow(size_t count) {
  const size_t block_size = store_.layout().block_size;
  slots_.reserve(slots_.size() + count);
  std::byte* const start = buffers_.emplace_back(AllocateBytes(count * block_size)).get();
  for (size_t i = 0; i < count; ++i) {
    slots_.push_back({.bytes = ByteSpan(start + i * block_size, block_size)});
  }
}

PxResultCode BlockCache::WriteBackIfGrown() {
  if (slots_.size() <= asked_size_) return PXE_OK;
  const auto freed = std::ranges::count(slots_, State::kFreed, &PxCacheSlot::state);
  return static_cast<size_t>(freed) * 2 >= slots_.size() ? WriteBack() : PXE_OK;
}

// A freed block is written only after every block that may unlink it, so it is reused last, and
// not at all while a change in progress holds blocks that are still to be written. The cache then
// grows instead, until WriteBackIfGrown lets the freed slots be reused.
PxResult<PxCacheSlot*> BlockCache::VacateSlot() {
  const auto pinned_changes = [&] {
    return std::ranges::any_of(slots_, [](const PxCacheSlot& slot) {
      return slot.pinned && slot.state != State::kUnchanged;
    });
  };
  if (!pinned_changes()) PX_TRY(WriteBackIfGrown());
  PxCacheSlot& oldest = *std::ranges::min_element(slots_, {}, [](const PxCacheSlot& slot) {
    return std::tuple(slot.pinned, slot.state == State::kFreed, slot.favoured, slot.last_use);
  });
  if (oldest.pinned || (oldest.state == State::kFreed && pinned_changes())) {
    Grow(1);
    return &slots_.back();
  }
  if (oldest.state == State::kChanged) PX_TRY(WriteAll(State::kNewlyLinked));
  if (oldest.state == State::kFreed) PX_TRY(WriteBack());
  if (oldest.state != State::kUnchanged) PX_TRY(WriteSlot(oldest));
  oldest.Empty();
  return &oldest;
}

PxResultCode BlockCache::WriteSlot(PxCacheSlot& slot) {
  if (keeps_commit_order()) {
    // A block of the chain may link to new ones, and a freed block must not be reached through a
    // link that is still on disk.
    const bool must_commit = slot.state == State::kFreed
                                 ? uncommitted_
                                 : slot.state == State::kChanged && moves_uncommitted_;
    if (must_commit) PX_TRY(Commit());
  }
  if (slot.state == State::kNewlyLinked) return WriteNewBlock(slot);
  PX_TRY(MarkBeforeWriting());
  PX_TRY(store_.PxWriteBlock(slot.block, slot.bytes));
  uncommitted_ = true;
  slot.state = State::kUnchanged;
  return PXE_OK;
}

}  // namespace qx::paradox
