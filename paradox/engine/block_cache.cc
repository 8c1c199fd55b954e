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
  for (const State state : {State::kNewlyLinked, State::kChanged}) {
    for (PxCacheSlot& slot : slots_) {
      if (slot.state == state) PX_TRY(WriteSlot(slot));
    }
  }
  return PXE_OK;
}

void BlockCache::PxInvalidateCache() {
  for (PxCacheSlot& slot : slots_) slot.Empty();
  store_.Forget();
}

// One allocation serves them all, so a large cache does not make opening a table slower.
void BlockCache::AddSlots(size_t count) {
  const size_t block_size = store_.layout().block_size;
  slots_.reserve(slots_.size() + count);
  std::byte* const start = buffers_.emplace_back(AllocateBytes(count * block_size)).get();
  for (size_t i = 0; i < count; ++i) {
    slots_.push_back({.bytes = ByteSpan(start + i * block_size, block_size)});
  }
}

PxResult<PxCacheSlot*> BlockCache::VacateSlot() {
  PxCacheSlot& oldest = *std::ranges::min_element(slots_, {}, [](const PxCacheSlot& slot) {
    return std::tuple(slot.pinned, slot.favoured, slot.last_use);
  });
  if (oldest.pinned) {
    AddSlots(1);
    return &slots_.back();
  }
  if (oldest.state != State::kUnchanged) PX_TRY(WriteSlot(oldest));
  oldest.Empty();
  return &oldest;
}

PxResultCode BlockCache::WriteSlot(PxCacheSlot& slot) {
  PX_TRY(store_.PxWriteBlock(slot.block, slot.bytes));
  slot.state = State::kUnchanged;
  return PXE_OK;
}

}  // namespace qx::paradox
