/*
 * Leads from the root of the primary index to a data block, and from there to a place within it.
 * One descent serves the three kinds of search, which differ in the function that picks an entry
 * in each block. On the way down the searches by key and by number also gather the record counts
 * held in the entries, which turn a place in a block into a record number and back. Those counts
 * are then compared with the table and the data block, so an index that does not match is noticed
 * before its answer is used. Seeking a key reports a mismatch as PXE_BAD_INDEX, while seeking a
 * number answers with nothing, so that the caller can walk the chain instead.
 */
#include "paradox/engine/index_search.h"

#include <algorithm>

#include "paradox/engine/index_entry.h"
#include "paradox/engine/sort_order.h"

namespace qx::paradox {
namespace {

// Goes down from the root, taking in each block the entry that `choose` gives.
template <typename Choose>
PxResult<IndexPath> Descend(BlockFile& index, Choose choose) {
  IndexPath path;
  BlockNumber number = index.state().root;
  for (int level = 0; level < index.state().levels; ++level) {
    const auto above = path.steps();
    // A child that is already on the path would make the descent go in a circle.
    if (std::ranges::find(above, number, &PathStep::block) != above.end()) return PXE_BAD_INDEX;
    // The few blocks above the lowest level are needed again soonest.
    const bool favoured = level + 1 < index.state().levels;
    PX_TRY_ASSIGN(const BlockView block, index.Read(number, favoured));
    // `choose` and the item access below both need at least one entry.
    if (block.count() == 0) return PXE_BAD_INDEX;

    const int entry = choose(block);
    path.taken[path.depth++] = {number, entry};
    number = ChildOf(block.item(entry));
  }
  path.data_block = number;
  return path;
}

// How many items of the block have a key that is not greater than `key`.
int CountUpToKey(const PxTableHandle& table, const BlockView& block, ByteView key) {
  // Binary search for the first item greater than `key`. For keys 10, 20, 30 and key 20 the answer
  // is 2, so a match, if there is one, is at the answer minus one; for key 5 it is 0.
  int low = 0;
  int high = block.count();
  while (low < high) {
    const int middle = (low + high) / 2;
    if (PxCompareKeys(table, block.item(middle), key) <= 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

// Counts gathered on the way down, from which PxSeekKey works out how many records come before the
// block.
struct IndexAnswer {
  IndexPath path;
  int64_t records_in_block = 0;
  int64_t records_behind = 0;  // In the blocks that follow it.
};

PxResult<IndexAnswer> PxSearchIndex(PxIndexHandle& index, ByteView key) {
  const PxTableHandle& table = *index.table;
  IndexAnswer answer;
  // Without entries there is no path, and the first data block is taken to hold the whole table.
  // PxSeekKey still checks that against the block's own count.
  if (index.blocks.state().item_count == 0) {
    answer.path.data_block = table.blocks.state().first;
    answer.records_in_block = table.record_count();
    return answer;
  }
  const auto by_key = [&](const BlockView& block) {
    // The last entry whose key is not greater leads to the block. A key below all entries takes
    // entry 0, so a new lowest key belongs in the first block.
    const int entry = std::max(CountUpToKey(table, block, key) - 1, 0);
    // This is overwritten at each level while the count behind adds up. If the root has counts 10,
    // 12, 8 and entry 1 is taken, then 12 are within and 8 behind; if its child has 5, 4, 3 and
    // entry 0 is taken, 5 are within and 8 + 7 = 15 behind.
    answer.records_in_block = RecordsBelow(block.item(entry));
    answer.records_behind += PxBlockRecordTotal(block, entry + 1);
    return entry;
  };
  PX_TRY_ASSIGN(answer.path, Descend(index.blocks, by_key));
  return answer;
}

// Block numbers start at 1; 0 stands for no block.
bool IsDataBlock(const PxTableHandle& table, BlockNumber number) {
  return number != 0 && number <= table.blocks.state().highest;
}

// A key that lies outside the records of its block must not belong to a neighbour.
PxResultCode CheckAgainstNeighbours(PxTableHandle& table, const BlockHead& block, int index,
                                    ByteView key) {
  // The descent picks an entry whose key is not greater, so a place before the first item is right
  // only in the first block of the chain.
  if (index == 0 && block.previous != 0) return PXE_BAD_INDEX;
  if (index < block.count || block.next == 0) return PXE_OK;
  PX_TRY_ASSIGN(const BlockView next, table.blocks.Read(block.next));
  PX_TRY(table.blocks.Neighbour(block, Direction::kForward).code());
  return CountUpToKey(table, next, key) == 0 ? PXE_OK : PXE_BAD_INDEX;
}

}  // namespace

// The key fields lie at the front of a record, so the end of the last one is the length of the
// key.
size_t KeyLength(const PxTableHandle& table) {
  const TableField* last = table.FindField(table.key_count);
  return last != nullptr ? last->offset + last->size : 0;
}

int PxCompareKeys(const PxTableHandle& table, ByteView a, ByteView b) {
  // In this order the whole key can be compared as one run of bytes. In others each field is
  // compared in turn, and only alpha fields follow the table's sort order.
  if (table.sort_order == kAsciiMark) {
    const size_t length = KeyLength(table);
    return CompareBytes(a.first(length), b.first(length));
  }
  for (const TableField& field : std::span(table.fields).first(table.key_count)) {
    const uint8_t mark = field.is(FieldType::Kind::kAlpha) ? table.sort_order : kAsciiMark;
    const int order =
        PxCollate(a.subspan(field.offset, field.size), b.subspan(field.offset, field.size), mark);
    if (order != 0) return order;
  }
  return 0;
}

PxResult<IndexPath> PathToFirstBlock(BlockFile& index) {
  return Descend(index, [](const BlockView&) { return 0; });
}

PxResult<KeyPlace> PxSeekKey(PxIndexHandle& index, ByteView key) {
  PxTableHandle& table = *index.table;
  PX_TRY_ASSIGN(const IndexAnswer answer, PxSearchIndex(index, key));
  const BlockNumber number = answer.path.data_block;
  // With 30 records, 15 behind and 5 in the block, 10 come before it, so the block holds records
  // 11 to 15. A negative result means that the index counts more records than the table has.
  const int64_t records_before =
      table.record_count() - answer.records_behind - answer.records_in_block;
  if (!IsDataBlock(table, number) || records_before < 0) return PXE_BAD_INDEX;
  if (table.record_count() == 0) {
    if (answer.path.depth != 0) return PXE_BAD_INDEX;
    return KeyPlace{.path = answer.path, .position = {.record = 1, .block = number}};
  }

  PX_TRY_ASSIGN(const BlockView block, table.blocks.Read(number));
  if (block.count() != answer.records_in_block) return PXE_BAD_INDEX;
  const int up_to_key = CountUpToKey(table, block, key);
  const bool found = up_to_key > 0 && PxCompareKeys(table, block.item(up_to_key - 1), key) == 0;
  // A key that was found proves the block right, so the neighbours matter only for a missing one.
  if (!found) PX_TRY(CheckAgainstNeighbours(table, block.head(), up_to_key, key));

  // For a missing key this is the slot where it would be inserted, which may equal the block's
  // count.
  const int in_block = found ? up_to_key - 1 : up_to_key;
  const auto record = static_cast<int32_t>(records_before + in_block + 1);
  return KeyPlace{.path = answer.path, .position = {record, number, in_block}, .found = found};
}

PxResult<std::optional<Position>> SeekRecordNumber(PxIndexHandle& index, int32_t number) {
  constexpr std::optional<Position> kDisagreement;
  PxTableHandle& table = *index.table;
  if (index.blocks.state().item_count == 0 || index.unusable) return kDisagreement;

  // Takes whole subtrees off the number of records to skip. For record 13 and root counts 10, 12,
  // 8, it skips 10 and enters entry 1 with 2 left; below it, counts 5, 4, 3 lead to entry 0, and
  // the record is at index 2 of that data block.
  int64_t to_skip = number - 1;
  int64_t expected = table.record_count();
  bool agree = true;
  const auto by_count = [&](const BlockView& block) {
    // Each block's total must equal the count its parent gave, or the table's count at the root.
    // This also bounds the loop below, since `to_skip` is then less than the total. After a
    // mismatch the descent goes on through entry 0, but its result is dropped.
    agree = agree && PxBlockRecordTotal(block) == expected;
    if (!agree) return 0;
    for (int entry = 0;; ++entry) {
      expected = RecordsBelow(block.item(entry));
      if (to_skip < expected) return entry;
      to_skip -= expected;
    }
  };
  PxResult<IndexPath> path = Descend(index.blocks, by_count);
  if (!path.ok() && path.code() != PXE_BAD_INDEX) return path.code();
  if (!path.ok() || !agree || !IsDataBlock(table, path->data_block)) return kDisagreement;

  PX_TRY_ASSIGN(const BlockView block, table.blocks.Read(path->data_block));
  // Equal counts also ensure that `to_skip` is a valid index in the block.
  if (block.count() != expected) return kDisagreement;
  return std::optional(Position{number, block.number(), static_cast<int>(to_skip)});
}

}  // namespace qx::paradox
