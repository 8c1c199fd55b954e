// Reading a keyed table in key order. The index only places the cursor; its steps follow the chain
// of data blocks.

#include <algorithm>

#include "paradox/engine/engine.h"
#include "paradox/engine/index_search.h"
#include "paradox/engine/table_access.h"

namespace qx::paradox {
namespace {

using State = KeyedCursor::State;

PxResultCode Rewind(PxIndexHandle& index) {
  if (index.blocks.state().item_count != 0 && !index.unusable) {
    PX_TRY_ASSIGN(const IndexPath path, PathToFirstBlock(index.blocks));
    if (path.data_block != index.table->blocks.state().first) return PXE_BAD_INDEX;
  }
  index.cursor.state = State::kBeforeFirst;
  return PXE_OK;
}

Position Behind(const Position& position) {
  return {position.record + 1, position.block, position.index + 1};
}

// Where the record that follows the cursor is, or would be if its block went on.
PxResult<Position> PlaceOfNext(PxIndexHandle& index) {
  const KeyedCursor& cursor = index.cursor;
  if (cursor.state == State::kOnRecord) return Behind(cursor.position);
  if (cursor.state == State::kAtKey) {
    PX_TRY_ASSIGN(const KeyPlace place, PxSeekKey(index, cursor.key));
    return place.found ? Behind(place.position) : place.position;
  }
  if (cursor.state == State::kNotPositioned) PX_TRY(Rewind(index));
  PX_TRY_ASSIGN(const BlockHead first, index.table->blocks.Start(Direction::kForward));
  return Position{.record = 1, .block = first.number};
}

PxResultCode ReachEnd(PxIndexHandle& index) {
  index.cursor.state = State::kAfterLast;
  return PXE_AT_END;
}

// Moves the cursor to the first record at or behind `start`, and delivers it. A scan passes a new
// place for each record: taken by value, its narrow fields would be packed into registers through
// memory, which stalls the step.
PxResultCode ReadFrom(PxIndexHandle& index, const Position& start, ByteSpan record) {
  PxTableHandle& table = *index.table;
  Position place = start;
  const bool beyond_count = place.record > table.record_count();
  PX_TRY_ASSIGN(BlockView block, table.blocks.Read(place.block));
  for (int steps = 0; !block.Holds(place.index); ++steps) {
    const BlockHead left = block.head();
    if (left.next == 0 && beyond_count) return ReachEnd(index);
    if (steps == table.blocks.state().highest) return PXE_CORRUPT;
    PX_TRY_ASSIGN(block, table.blocks.Read(left.next));
    if (block.previous() != left.number) return PXE_CORRUPT;
    place = {.record = place.record, .block = block.number()};
  }
  if (beyond_count) return PXE_CORRUPT;

  CopyBytes(block.item(place.index), record);
  index.cursor.MoveTo(place, record);
  table.current = place;
  PxLastRecordNumber = place.record;
  return PXE_OK;
}

PxResultCode PxCursorStep(PxIndexHandle& index, ByteSpan record) {
  if (index.table->record_count() == 0) return ReachEnd(index);
  // The usual step of a scan, spared the round trip through a result.
  if (index.cursor.state == State::kOnRecord)
    return ReadFrom(index, Behind(index.cursor.position), record);
  PX_TRY_ASSIGN(const Position place, PlaceOfNext(index));
  return ReadFrom(index, place, record);
}

// `number` is from 1 to the record count.
PxResultCode MoveToRecord(PxIndexHandle& index, int32_t number, ByteSpan record) {
  PX_TRY_ASSIGN(const std::optional<Position> position, SeekRecordNumber(index, number));
  if (position) return ReadFrom(index, *position, record);

  PX_TRY(Rewind(index));
  for (int32_t step = 0; step < number; ++step) PX_TRY(PxCursorStep(index, record));
  return PXE_OK;
}

PxResultCode ReadByNumber(PxIndexHandle& index, TableAccess& access, int32_t number,
                          ByteSpan record) {
  PX_TRY(access.AdmitRead());
  const int32_t reachable = std::min(number, index.table->record_count());
  if (reachable > 0) {
    PX_TRY(MoveToRecord(index, reachable, record));
    PX_TRY(access.NoteRead());
  }
  return reachable == number ? PXE_OK : PxCursorStep(index, record);
}

}  // namespace

PxResultCode PxRewindKeyedTable(PxIndexHandle* index) {
  if (!IsOpen(index)) return PXE_BAD_HANDLE;
  return WithAccess(*index->table, [&](TableAccess& access) {
    PX_TRY(access.PxCheckFullLock());
    return Rewind(*index);
  });
}

PxResultCode PxNextKeyedRecord(PxIndexHandle* index, ByteSpan record) {
  if (!IsOpen(index)) return PXE_BAD_HANDLE;
  if (!index->table->Fits(record)) return PXE_BAD_ARGUMENT;
  if (index->cursor.state == State::kAfterLast) return PXE_AT_END;
  return WithAccess(*index->table, [&](TableAccess& access) {
    PX_TRY(access.AdmitRead());
    PX_TRY(PxCursorStep(*index, record));
    return access.NoteRead();
  });
}

PxResultCode PxReadKeyedRecord(PxIndexHandle* index, int32_t number, ByteSpan record) {
  if (!IsOpen(index)) return PXE_BAD_HANDLE;
  if (number <= 0 || !index->table->Fits(record)) return PXE_BAD_ARGUMENT;
  return WithAccess(*index->table, [&](TableAccess& access) {
    return ReadByNumber(*index, access, number, record);
  });
}

}  // namespace qx::paradox
