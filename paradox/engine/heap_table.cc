// Reading and changing the records of a heap table, by number.

#include "paradox/engine/engine.h"
#include "paradox/engine/records.h"
#include "paradox/engine/table_access.h"

namespace qx::paradox {
namespace {

// The handle test comes first because the other two read through the pointer. The append, update
// and delete entry points run this before they ask for access.
PxResultCode CheckChangeable(const PxTableHandle* table) {
  if (!IsOpen(table)) return PXE_BAD_HANDLE;
  if (!table->is_heap) return PXE_WRONG_MODE;
  return table->read_only ? PXE_WRITE_PROTECTED : PXE_OK;
}

// Shared by Update and Delete. The range test precedes AdmitChange, so a number outside 1 to the
// record count is refused without asking for the change.
PxResult<Position> LocateForChange(PxTableHandle& table, TableAccess& access, RecordChange change,
                                   int32_t number) {
  if (number <= 0 || number > table.record_count()) return PXE_BAD_ARGUMENT;
  PX_TRY(access.AdmitChange(change, number));
  return PxLocateRecord(table, number);
}

PxResultCode Read(PxTableHandle& table, TableAccess& access, int32_t number, ByteSpan record) {
  if (number > table.record_count()) {
    // Reading past the end also clears the current position: with 5 records, asking for number 6
    // gives PXE_BAD_ARGUMENT and leaves no current record. Zero and negative numbers are turned
    // away in PxReadHeapRecord and leave it as it was.
    table.current = {};
    return PXE_BAD_ARGUMENT;
  }
  PX_TRY(access.AdmitRead());
  PX_TRY_ASSIGN(const Position position, PxLocateRecord(table, number));
  PX_TRY_ASSIGN(const BlockView block, table.blocks.Read(position.block));
  // The located index is checked against the block itself before an item is taken from it.
  if (position.index >= block.count()) return PXE_CORRUPT;
  CopyBytes(block.item(position.index), record);
  table.current = position;
  return access.NoteRead();
}

PxResultCode Append(PxTableHandle& table, TableAccess& access, ByteView record) {
  // Taken before the insertion raises the count. With 5 records the new one is number 6, and the
  // same number must go to AdmitChange and to Publish.
  const int32_t number = table.record_count() + 1;
  PX_TRY(access.AdmitChange(RecordChange::kInsert, number));
  PX_TRY_ASSIGN(const Position end, LocateEnd(table));

  ChainEdit edit(table.blocks);
  PX_TRY_ASSIGN(const InsertedRecord inserted, PxInsertIntoBlock(edit, end, record));
  // Disk space is claimed before Keep, so a failure here returns while the edit is still unkept
  // and the current position unchanged.
  PX_TRY(edit.ClaimDiskSpace());
  edit.Keep();
  table.current = inserted.position;
  return access.Publish(RecordChange::kInsert, number);
}

PxResultCode Update(PxTableHandle& table, TableAccess& access, int32_t number, ByteView record) {
  PX_TRY_ASSIGN(const Position position,
                LocateForChange(table, access, RecordChange::kUpdate, number));
  PX_TRY(ReplaceRecord(table, position, record));
  return access.Publish(RecordChange::kUpdate, number);
}

// Records are known by their place, so those behind the deleted one each move down a number: after
// deleting 3, the old 4 is read as 3.
PxResultCode Delete(PxTableHandle& table, TableAccess& access, int32_t number) {
  PX_TRY_ASSIGN(const Position position,
                LocateForChange(table, access, RecordChange::kDelete, number));
  ChainEdit edit(table.blocks);
  PX_TRY_ASSIGN(const RemovedRecord removed, PxRemoveFromBlock(edit, position));
  edit.Keep();
  table.current = removed.neighbour;
  return access.Publish(RecordChange::kDelete, number);
}

}  // namespace

PxResultCode PxReadHeapRecord(PxTableHandle* table, int32_t number, ByteSpan record) {
  if (!IsOpen(table)) return PXE_BAD_HANDLE;
  // Only a shared table has to be a heap here. A table that is not shared can be read by number
  // through this function even if it is keyed.
  if (table->shared && !table->is_heap) return PXE_WRONG_MODE;
  if (number <= 0 || !table->Fits(record)) return PXE_BAD_ARGUMENT;
  return WithAccess(*table,
                    [&](TableAccess& access) { return Read(*table, access, number, record); });
}

PxResultCode PxAppendHeapRecord(PxTableHandle* table, ByteView record) {
  PX_TRY(CheckChangeable(table));
  if (!table->Fits(record)) return PXE_BAD_ARGUMENT;
  return WithAccess(*table, [&](TableAccess& access) {
    // This runs inside the access and ahead of Append, so a refusal comes before the end of the
    // table is even looked up.
    PX_TRY(access.CheckBeforeFirstChange());
    return Append(*table, access, record);
  });
}

PxResultCode PxUpdateHeapRecord(PxTableHandle* table, int32_t number, ByteView record) {
  PX_TRY(CheckChangeable(table));
  if (!table->Fits(record)) return PXE_BAD_ARGUMENT;
  return WithAccess(*table, [&](TableAccess& access) {
    PX_TRY(access.CheckBeforeFirstChange());
    return Update(*table, access, number, record);
  });
}

PxResultCode PxDeleteHeapRecord(PxTableHandle* table, int32_t number) {
  PX_TRY(CheckChangeable(table));
  return WithAccess(*table, [&](TableAccess& access) {
    PX_TRY(access.CheckBeforeFirstChange());
    return Delete(*table, access, number);
  });
}

}  // namespace qx::paradox
