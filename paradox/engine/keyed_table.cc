// Changing the records of a keyed table, and its index with them.

#include "paradox/engine/engine.h"
#include "paradox/engine/index_search.h"
#include "paradox/engine/index_update.h"
#include "paradox/engine/records.h"
#include "paradox/engine/table_access.h"

namespace qx::paradox {
namespace {

// For changes that need an existing record: the place PxSeekKey gives for a missing key would be
// that of another record, or behind the last.
PxResult<KeyPlace> PxFindKeyedRecord(PxIndexHandle& index, ByteView key) {
  PX_TRY_ASSIGN(const KeyPlace place, PxSeekKey(index, key));
  if (!place.found) return PXE_NOT_FOUND;
  return place;
}

PxResultCode Publish(TableAccess& access, RecordChange change, int32_t number) {
  PX_TRY(access.Publish(change, number));
  // Set only once the change has been published, so a failure there leaves the former number.
  PxLastRecordNumber = number;
  return PXE_OK;
}

PxResultCode Insert(PxIndexHandle& index, TableAccess& access, ByteView record) {
  PxTableHandle& table = *index.table;
  // The record begins with its key, so it can serve as the key itself. The resulting path and
  // position are used for both edits and must date from before either.
  PX_TRY_ASSIGN(const KeyPlace place, PxSeekKey(index, record));
  if (place.found) return PXE_KEY_VIOLATION;
  PX_TRY(access.AdmitChange(RecordChange::kInsert, place.position.record));

  ChainEdit data_edit(table.blocks);
  ChainEdit index_edit(index.blocks);
  PX_TRY_ASSIGN(const InsertedRecord inserted,
                PxInsertIntoBlock(data_edit, place.position, record));
  // The data block changes first, because its outcome tells the index which blocks to describe and
  // whether one was added.
  PX_TRY(IndexInsertedRecord(index_edit, place.path, inserted));
  // Space for both files is claimed before either edit is kept. If the second claim fails, neither
  // the table nor the index has been kept, and they still agree.
  PX_TRY(index_edit.ClaimDiskSpace());
  PX_TRY(data_edit.ClaimDiskSpace());
  data_edit.Keep();
  index_edit.Keep();

  table.current = inserted.position;
  index.cursor.MoveTo(inserted.position, record);
  return Publish(access, RecordChange::kInsert, inserted.position.record);
}

// The record is found by its own key and replaced in place. No count and no order changes, so
// there is no index edit.
PxResultCode Update(PxIndexHandle& index, TableAccess& access, ByteView record) {
  PX_TRY_ASSIGN(const KeyPlace place, PxFindKeyedRecord(index, record));
  PX_TRY(access.AdmitChange(RecordChange::kUpdate, place.position.record));
  PX_TRY(ReplaceRecord(*index.table, place.position, record));
  index.cursor.MoveTo(place.position, record);
  return Publish(access, RecordChange::kUpdate, place.position.record);
}

PxResultCode Delete(PxIndexHandle& index, TableAccess& access, ByteView record) {
  PxTableHandle& table = *index.table;
  if (index.blocks.state().item_count == 0) return PXE_BAD_ARGUMENT;
  PX_TRY_ASSIGN(const KeyPlace place, PxFindKeyedRecord(index, record));
  PX_TRY(access.AdmitChange(RecordChange::kDelete, place.position.record));

  ChainEdit data_edit(table.blocks);
  ChainEdit index_edit(index.blocks);
  PX_TRY_ASSIGN(const RemovedRecord removed, PxRemoveFromBlock(data_edit, place.position));
  PX_TRY(IndexRemovedRecord(index_edit, place.path, removed));
  const bool emptied = table.record_count() == 0;
  // The last record and the last index entry must go together; if only one side is empty, the
  // function returns before either edit is kept.
  if (emptied != (index.blocks.state().item_count == 0)) return PXE_BAD_INDEX;
  data_edit.Keep();
  index_edit.Keep();

  table.current = removed.neighbour;
  index.cursor.MoveTo(place.position, record);
  // After deleting record 5, the old record 6 is number 5. A cursor standing on the record would
  // step on to 6 and miss it; at the key, the next step searches again, does not find the key, and
  // gets the place of the record that moved up. The state is set after MoveTo so that it is the
  // one that stands.
  index.cursor.state = emptied ? KeyedCursor::State::kBeforeFirst : KeyedCursor::State::kAtKey;
  return Publish(access, RecordChange::kDelete, place.position.record);
}

using Change = PxResultCode(PxIndexHandle& index, TableAccess& access, ByteView record);

// The common way in for the three changes. The handle is tested before its table is touched, and a
// protected table or a record that does not fit is refused before access is asked for.
PxResultCode Run(Change& change, PxIndexHandle* index, ByteView record) {
  if (!IsOpen(index)) return PXE_BAD_HANDLE;
  PxTableHandle& table = *index->table;
  if (table.read_only) return PXE_WRITE_PROTECTED;
  if (!table.Fits(record)) return PXE_BAD_ARGUMENT;
  return WithAccess(table, [&](TableAccess& access) {
    PX_TRY(access.CheckBeforeFirstChange());
    return change(*index, access, record);
  });
}

}  // namespace

// A record whose key is already in the table is refused with PXE_KEY_VIOLATION, not overwritten.
PxResultCode PxInsertKeyedRecord(PxIndexHandle* index, ByteView record) {
  return Run(Insert, index, record);
}

PxResultCode PxUpdateKeyedRecord(PxIndexHandle* index, ByteView record) {
  return Run(Update, index, record);
}

// The key alone decides which record goes; the other fields are not compared with the stored ones.
// A missing key gives PXE_NOT_FOUND, but an index without entries gives PXE_BAD_ARGUMENT.
PxResultCode PxDeleteKeyedRecord(PxIndexHandle* index, ByteView record) {
  return Run(Delete, index, record);
}

}  // namespace qx::paradox
