#include "paradox/engine/chain_edit.h"

#include <algorithm>
#include <limits>

namespace qx::paradox {

using SlotState = PxCacheSlot::State;

ChainEdit::~ChainEdit() {
  for (const Touched& touched : touched_) {
    PxCacheSlot& slot = *file_.cache_.Find(touched.block);
    slot.pinned = false;
    slot.holds_moved_items = false;
    if (touched.state_before == SlotState::kUnchanged) {
      slot.Empty();
    } else {
      slot.state = touched.state_before;
      std::ranges::copy(touched.bytes_before, slot.bytes.begin());
    }
  }
  file_.state_ = state_before_;
}

void ChainEdit::Keep() {
  for (const Touched& touched : touched_) file_.cache_.Find(touched.block)->pinned = false;
  touched_.clear();
  state_before_ = file_.state_;
  file_.dirty_ = true;
}

PxResult<Block> ChainEdit::Edit(BlockNumber number) {
  if (!file_.Has(number)) return file_.damage();
  PX_TRY_ASSIGN(PxCacheSlot* const slot, file_.cache_.PxCacheBlock(number));
  return Pin(*slot, /*is_new=*/false);
}

PxResult<Block> ChainEdit::EditAsNew(BlockNumber number) {
  // From here on nothing may throw before the slot is pinned: it could hold another block's bytes.
  touched_.reserve(touched_.size() + 1);
  PX_TRY_ASSIGN(PxCacheSlot* const slot, file_.cache_.CacheUnread(number));
  Block block = Pin(*slot, /*is_new=*/true);
  block.Clear();
  return block;
}

Block ChainEdit::Pin(PxCacheSlot& slot, bool is_new) {
  if (!slot.pinned) {
    const bool unchanged = slot.state == SlotState::kUnchanged;
    const ByteView before = unchanged ? ByteView() : ByteView(slot.bytes);
    touched_.push_back({slot.block, is_new, slot.state, Bytes(before.begin(), before.end())});
    slot.pinned = true;
    if (unchanged) slot.state = SlotState::kChanged;
  }
  if (is_new) slot.state = SlotState::kNewlyLinked;
  return {slot.block, slot.bytes, file_.layout().item_size};
}

bool ChainEdit::IsTouched(BlockNumber number) const {
  return std::ranges::find(touched_, number, &Touched::block) != touched_.end();
}

// Nothing at the end of the chain, if the head agrees that it is the end.
PxResult<std::optional<Block>> ChainEdit::EditNeighbour(const Block& block, Direction direction) {
  const BlockNumber end = direction == Direction::kForward ? state().last : state().first;
  const BlockNumber link = LinkTowards(block.head(), direction);
  if ((link == 0) != (block.number() == end)) return file_.damage();
  if (link == 0) return std::optional<Block>();

  PX_TRY_ASSIGN(const Block neighbour, Edit(link));
  PX_TRY(file_.Neighbour(block.head(), direction).code());
  return std::optional(neighbour);
}

PxResult<Block> ChainEdit::AddBlockBehind(Block& block) {
  PX_TRY_ASSIGN(std::optional<Block> following, EditNeighbour(block, Direction::kForward));
  PX_TRY_ASSIGN(const BlockNumber number,
                CanTakeFreeBlock() ? PxTakeFreeBlock() : TakeUnusedNumber());
  PX_TRY_ASSIGN(Block added, EditAsNew(number));

  added.set_previous(block.number());
  added.set_next(block.next());
  block.set_next(number);
  if (following) {
    following->set_previous(number);
  } else {
    state().last = number;
  }
  if (state().blocks_in_use < state().highest) ++state().blocks_in_use;
  return added;
}

// A table's block that was freed since the last flush may still be reached through a link on disk,
// so it waits until it has been written as free.
bool ChainEdit::CanTakeFreeBlock() const {
  if (state().free_list == 0) return false;
  if (file_.layout().items != Items::kRecords) return true;
  const PxCacheSlot* slot = file_.cache_.Find(state().free_list);
  return slot == nullptr || slot->state != SlotState::kFreed;
}

// A table's free block is looked at in the file: a writer that stopped before it wrote the file's
// head may have taken it already. Its cached copy, if any, is the same, since a block freed since
// the last flush is not taken.
PxResult<BlockNumber> ChainEdit::PxTakeFreeBlock() {
  const bool of_table = file_.layout().items == Items::kRecords;
  if (!file_.Has(state().free_list)) return file_.damage();
  PX_TRY_ASSIGN(const BlockHead block, of_table
                                           ? file_.cache_.store().PxReadBlockHead(state().free_list)
                                           : file_.Head(state().free_list));
  PX_TRY_ASSIGN(const bool in_use, IsInChain(block));
  const bool is_free = block.count == 0 || !of_table;
  if (in_use || !is_free || block.next == block.number || block.next > state().highest) {
    return file_.damage();
  }
  state().free_list = block.next;
  return block.number;
}

// A damaged free list must not hand out a block that holds somebody's data.
PxResult<bool> ChainEdit::IsInChain(const BlockHead& block) {
  if (block.number == state().first || IsTouched(block.number)) return true;
  if (block.count == 0 || block.previous == 0) return false;
  PX_TRY_ASSIGN(const BlockHead previous, file_.Head(block.previous));
  return previous.next == block.number;
}

// A table's file that already holds the next number's block has it from a writer that stopped
// before it wrote the head, and that block may be in the chain.
PxResult<BlockNumber> ChainEdit::TakeUnusedNumber() {
  if (state().highest == std::numeric_limits<BlockNumber>::max()) return DosFailure(kErrnoDiskFull);
  const auto number = static_cast<BlockNumber>(state().highest + 1);
  if (file_.layout().items == Items::kRecords && !IsTouched(number)) {
    PX_TRY_ASSIGN(const bool held, file_.cache_.store().HoldsBlock(number));
    if (held) return file_.damage();
  }
  return ++state().highest;
}

PxResultCode ChainEdit::PxFreeBlock(Block& block) {
  PX_TRY_ASSIGN(std::optional<Block> previous, EditNeighbour(block, Direction::kBackward));
  PX_TRY_ASSIGN(std::optional<Block> following, EditNeighbour(block, Direction::kForward));
  if (!previous && !following) return file_.damage();

  if (previous) {
    previous->set_next(block.next());
  } else {
    state().first = block.next();
  }
  if (following) {
    following->set_previous(block.previous());
  } else {
    state().last = block.previous();
  }

  block.set_count(0);
  block.set_next(state().free_list);
  state().free_list = block.number();
  file_.cache_.Find(block.number())->state = SlotState::kFreed;
  if (state().blocks_in_use > 1) --state().blocks_in_use;
  return PXE_OK;
}

PxResult<ChainEdit::Insertion> ChainEdit::Insert(Block& block, int index, ByteView item,
                                                 Overflow overflow) {
  Insertion insertion = {.receiver = block, .index = index};
  const int count = block.count();
  if (count == file_.layout().items_per_block()) {
    PX_TRY_ASSIGN(Block added, AddBlockBehind(block));
    insertion.added = added;

    // Of an odd number of items, the block that receives the new one gets the smaller share.
    const int half = count / 2;
    if (overflow == Overflow::kSplit) file_.cache_.Find(added.number())->holds_moved_items = true;
    if (overflow == Overflow::kSplit && index <= half) {
      block.MoveTailTo(added, half);
    } else {
      const int kept = overflow == Overflow::kSplit ? count - half : count;
      block.MoveTailTo(added, kept);
      insertion.receiver = added;
      insertion.index -= kept;
    }
  }
  insertion.receiver.Insert(insertion.index, item);
  return insertion;
}

PxResultCode ChainEdit::ClaimDiskSpace() {
  BlockStore& store = file_.cache_.store();
  for (const Touched& touched : touched_) {
    if (!touched.is_new) continue;
    if (file_.layout().items == Items::kRecords) {
      // The new block goes to the file whole, before any block that links to it, and only once the
      // disk has room for all of it.
      PX_TRY(store.ReserveBlock(touched.block));
      PX_TRY(file_.cache_.WriteNewBlock(*file_.cache_.Find(touched.block)));
      continue;
    }
    bool present = false;
    if (touched.block <= state_before_.highest) {
      PX_TRY_ASSIGN(present, store.HoldsBlock(touched.block));
    }
    if (!present) PX_TRY(store.WriteEmptyBlock(touched.block));
  }
  return PXE_OK;
}

}  // namespace qx::paradox
