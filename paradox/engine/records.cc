#include "paradox/engine/records.h"

#include <algorithm>
#include <cstdlib>

namespace qx::paradox {
namespace {

// A block on a walk, with the number of its first record.
struct NumberedBlock {
  BlockHead head;
  int64_t first_record = 0;
};

PxResult<NumberedBlock> NearestKnownBlock(PxTableHandle& table, int32_t number) {
  const Position& current = table.current;
  const int32_t from_start = number - 1;
  const int32_t from_end = table.record_count() - number;
  if (current.block != 0 && std::abs(number - current.record) <= std::min(from_start, from_end)) {
    PX_TRY_ASSIGN(const BlockHead block, table.blocks.Head(current.block));
    return NumberedBlock{block, current.record - current.index};
  }
  if (from_start <= from_end) {
    PX_TRY_ASSIGN(const BlockHead first, table.blocks.Start(Direction::kForward));
    return NumberedBlock{first, 1};
  }
  PX_TRY_ASSIGN(const BlockHead last, table.blocks.Start(Direction::kBackward));
  return NumberedBlock{last, int64_t{table.record_count()} - last.count + 1};
}

// The numbers that a walk arrives at must agree with the head at both ends of the chain.
bool AgreesWithRecordCount(const NumberedBlock& block, int32_t record_count) {
  const int64_t last_record = block.first_record + block.head.count - 1;
  const bool start_fits =
      block.head.previous == 0 ? block.first_record == 1 : block.first_record >= 1;
  const bool end_fits =
      block.head.next == 0 ? last_record == record_count : last_record <= record_count;
  return start_fits && end_fits;
}

PxResult<Block> EditBlockToInsertInto(ChainEdit& edit, BlockNumber number) {
  const ChainState& state = edit.state();
  if (state.item_count > 0) return edit.Edit(number);
  if (state.first != state.last) return PXE_CORRUPT;
  return edit.EditAsNew(state.first);
}

PxResult<RemovedRecord> RefillFirstBlock(ChainEdit& edit, Block& first) {
  PX_TRY_ASSIGN(Block second, edit.Edit(first.next()));
  if (second.previous() != first.number()) return PXE_CORRUPT;
  first.SwapContentsWith(second);
  PX_TRY(edit.PxFreeBlock(second));
  second.set_previous(0);
  return RemovedRecord{.neighbour = {.record = 1, .block = first.number()},
                       .moved_to_first = second.number()};
}

PxResult<RemovedRecord> FreeEmptiedBlock(ChainEdit& edit, Block& block, int32_t record) {
  const BlockHead links = block.head();
  PX_TRY(edit.PxFreeBlock(block));
  if (links.next != 0) return RemovedRecord{.neighbour = {.record = record, .block = links.next}};

  PX_TRY_ASSIGN(const BlockHead previous, edit.file().Head(links.previous));
  if (previous.count == 0) return RemovedRecord{};
  return RemovedRecord{.neighbour = {record - 1, previous.number, previous.count - 1}};
}

}  // namespace

PxResult<Position> PxLocateRecord(PxTableHandle& table, int32_t number) {
  PX_TRY_ASSIGN(NumberedBlock block, NearestKnownBlock(table, number));
  for (int steps = 0; steps < table.blocks.state().highest; ++steps) {
    if (!AgreesWithRecordCount(block, table.record_count())) break;
    const int64_t index = number - block.first_record;
    if (index < 0) {
      PX_TRY_ASSIGN(block.head, table.blocks.Neighbour(block.head, Direction::kBackward));
      block.first_record -= block.head.count;
    } else if (index >= block.head.count) {
      block.first_record += block.head.count;
      PX_TRY_ASSIGN(block.head, table.blocks.Neighbour(block.head, Direction::kForward));
    } else {
      return Position{number, block.head.number, static_cast<int>(index)};
    }
  }
  return PXE_CORRUPT;
}

PxResult<Position> LocateEnd(PxTableHandle& table) {
  const int32_t count = table.record_count();
  if (count == 0) return Position{.record = 1, .block = table.blocks.state().first};
  PX_TRY_ASSIGN(const BlockHead last, table.blocks.Start(Direction::kBackward));
  if (!AgreesWithRecordCount({last, int64_t{count} - last.count + 1}, count)) return PXE_CORRUPT;
  return Position{count + 1, last.number, last.count};
}

PxResult<InsertedRecord> PxInsertIntoBlock(ChainEdit& edit, const Position& place,
                                           ByteView record) {
  PX_TRY_ASSIGN(Block block, EditBlockToInsertInto(edit, place.block));
  if (place.index > block.count()) return PXE_CORRUPT;

  // A table that grows at its end fills its blocks completely.
  const bool at_end = block.next() == 0 && place.index == block.count();
  const auto overflow = at_end ? ChainEdit::Overflow::kNewBlock : ChainEdit::Overflow::kSplit;
  PX_TRY_ASSIGN(const auto insertion, edit.Insert(block, place.index, record, overflow));
  ++edit.state().item_count;
  return InsertedRecord{.position = {place.record, insertion.receiver.number(), insertion.index},
                        .block = block,
                        .added = insertion.added};
}

PxResult<RemovedRecord> PxRemoveFromBlock(ChainEdit& edit, const Position& position) {
  PX_TRY_ASSIGN(Block block, edit.Edit(position.block));
  if (position.index >= block.count()) return PXE_CORRUPT;
  block.Remove(position.index);
  --edit.state().item_count;

  if (block.count() > 0) {
    Position neighbour = position;
    if (position.index == block.count()) {
      --neighbour.record;
      --neighbour.index;
    }
    return RemovedRecord{.neighbour = neighbour, .remaining = block};
  }
  if (block.number() != edit.state().first) return FreeEmptiedBlock(edit, block, position.record);
  if (block.next() != 0) return RefillFirstBlock(edit, block);
  return RemovedRecord{};
}

PxResultCode ReplaceRecord(PxTableHandle& table, const Position& position, ByteView record) {
  ChainEdit edit(table.blocks);
  PX_TRY_ASSIGN(Block block, edit.Edit(position.block));
  if (position.index >= block.count()) return PXE_CORRUPT;
  std::ranges::copy(record.first(table.record_size()), block.mutable_item(position.index).begin());
  edit.Keep();
  table.current = position;
  return PXE_OK;
}

}  // namespace qx::paradox
