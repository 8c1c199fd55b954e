#include "paradox/engine/table_access.h"

#include "paradox/engine/engine.h"
#include "paradox/engine/file_names.h"

namespace qx::paradox {
namespace {

bool HoldsOnTable(const LockEntry& entry, int kinds) {
  return (entry.KindsHeldOn(kTableExtension) & kinds) != 0;
}

PxResultCode PxRereadIndexHeader(PxIndexHandle& index) {
  KeyedCursor& cursor = index.cursor;
  if (cursor.state == KeyedCursor::State::kOnRecord) cursor.state = KeyedCursor::State::kAtKey;
  return index.blocks.Reread();
}

PxResultCode PxFlushIndex(PxIndexHandle& index) {
  PX_TRY(index.blocks.WriteChanges());
  return index.blocks.Commit();
}

}  // namespace

PxResultCode PxFlushTable(PxTableHandle& table) {
  PX_TRY(table.blocks.WriteChanges());
  const PxResultCode committed = table.blocks.Commit();
  if (table.index == nullptr) return committed;
  // Committed or not, the table has changed now, and its index must follow.
  return FirstFailure(committed, PxFlushIndex(*table.index));
}

PxResultCode LeaveLockFile(std::string_view path) {
  PX_TRY_ASSIGN(std::optional<LockFile> lock_file, LockFile::LoadIfPresent(LockFileNameOf(path)));
  if (!lock_file) return PXE_OK;
  lock_file->RemoveIf([&](const LockEntry& entry) {
    return lock_file->PxIsOwnEntry(entry) && !entry.is(EntryKind::kLock);
  });
  return lock_file->ReleaseOrRemove();
}

PxResultCode TableAccess::Begin() {
  if (table_.shared) {
    PX_TRY_ASSIGN(lock_file_, LockFile::PxLoadLockFile(LockFileNameOf(table_.path)));
    PX_TRY(PxRefreshHeader());
  }
  if (table_.needs_check || table_.needs_quick_check) {
    PX_TRY(NoteDamage(RecoverIfInterrupted(table_)));
    table_.needs_check = false;
    table_.needs_quick_check = false;
  }
  PX_TRY(table_.blocks.TidyCache());
  return table_.index != nullptr ? table_.index->blocks.TidyCache() : PXE_OK;
}

// Damage is left for the reads to meet, but no change is made to a damaged table.
PxResultCode TableAccess::NoteDamage(PxResultCode code) {
  table_.damaged = IsDamage(code);
  return table_.damaged ? PXE_OK : code;
}

PxResultCode TableAccess::CheckBeforeFirstChange() {
  if (table_.damaged) {
    if (table_.blocks.has_changes()) return PXE_CORRUPT;
    const PxResultCode code = Recover(table_).code();
    table_.damaged = IsDamage(code);
    PX_TRY(code);
  }
  if (table_.shared || table_.verified) return PXE_OK;
  if (!table_.blocks.has_changes()) PX_TRY(Recover(table_).code());
  table_.verified = true;
  return PXE_OK;
}

PxResult<bool> TableAccess::RecoverFromDisagreement() {
  const bool pending = table_.blocks.has_changes() ||
                       (table_.index != nullptr && table_.index->blocks.has_changes());
  // What this user has changed goes first; a shared table has written it already.
  if (pending) PX_TRY(PxFlushTable(table_));
  table_.current = {};
  PX_TRY(table_.blocks.Reread());
  if (table_.index != nullptr) PX_TRY(PxRereadIndexHeader(*table_.index));
  PxResult<bool> recovered = Recover(table_);
  table_.damaged = IsDamage(recovered.code());
  return recovered;
}

PxResultCode TableAccess::End() { return lock_file_ ? lock_file_->PxReleaseLockFile() : PXE_OK; }

// Whoever changes the index changes the table too, so the table's stamp speaks for both.
PxResultCode TableAccess::PxRefreshHeader() {
  if (!table_.needs_reread) {
    PX_TRY_ASSIGN(table_.needs_reread, table_.blocks.HasNewStamp());
    if (!table_.needs_reread) return PXE_OK;
  }
  table_.current = {};
  PX_TRY(table_.blocks.Reread());
  if (table_.index != nullptr) PX_TRY(PxRereadIndexHeader(*table_.index));
  table_.needs_reread = false;
  table_.needs_quick_check = true;
  return PXE_OK;
}

PxResultCode TableAccess::PxCheckFullLock() {
  if (!lock_file_) return PXE_OK;
  const auto is_full_lock = [](const LockEntry& entry) { return HoldsOnTable(entry, kPxFullLock); };
  PX_TRY_ASSIGN(const std::optional<LockEntry> lock, lock_file_->FindOfLiveUser(is_full_lock));
  return lock ? PXE_TABLE_LOCKED : PXE_OK;
}

PxResultCode TableAccess::PxCheckRecordConflict(RecordChange change, int32_t record) {
  const auto forbids = [&](const LockEntry& entry) {
    if (!entry.is(EntryKind::kRecordLock)) return HoldsOnTable(entry, kPxFullLock | kPxWriteLock);
    return change != RecordChange::kInsert &&
           entry.locked_record() == static_cast<uint32_t>(record);
  };
  PX_TRY_ASSIGN(const std::optional<LockEntry> lock, lock_file_->FindOfLiveUser(forbids));
  if (!lock) return PXE_OK;
  if (lock->is(EntryKind::kRecordLock)) return PXE_RECORD_LOCKED;
  return HoldsOnTable(*lock, kPxFullLock) ? PXE_TABLE_LOCKED : PXE_WRITE_LOCKED;
}

PxResultCode TableAccess::AdmitRead() {
  if (!lock_file_) return PXE_OK;
  PX_TRY(PxCheckFullLock());
  return FindOwnPosition() ? PXE_OK : lock_file_->MakeRoomFor(EntryKind::kPosition);
}

PxResultCode TableAccess::AdmitChange(RecordChange change, int32_t record) {
  if (!lock_file_) return PXE_OK;
  PX_TRY(PxCheckRecordConflict(change, record));
  if (FindOwnPosition()) return PXE_OK;
  // The entry goes to the file now. Later, a full disk would report a finished change as failed.
  PX_TRY(PxNotePosition());
  return lock_file_->Save();
}

PxResultCode TableAccess::NoteRead() { return lock_file_ ? PxNotePosition() : PXE_OK; }

PxResultCode TableAccess::Publish(RecordChange change, int32_t record) {
  if (!lock_file_) return PXE_OK;
  // Unless all of the change reaches the files, the next operation must forget it.
  table_.needs_reread = true;
  PX_TRY(PxFlushTable(table_));
  table_.needs_reread = false;

  PxAdjustLockEntries(change, record);
  return PxNotePosition();
}

PxResultCode TableAccess::PxNotePosition() {
  std::optional<LockEntry> entry = FindOwnPosition();
  if (!entry) {
    PX_TRY_ASSIGN(entry, lock_file_->Add(EntryKind::kPosition));
    entry->MakePosition(lock_file_->own_user(), lock_file_->TakeSequenceNumber());
  }
  entry->FillPosition(CurrentPosition());
  lock_file_->MarkChanged();
  return PXE_OK;
}

void TableAccess::PxAdjustLockEntries(RecordChange change, int32_t record) {
  for (LockEntry& entry : lock_file_->Entries()) {
    if (entry.is(EntryKind::kPosition) && !lock_file_->PxIsOwnEntry(entry)) {
      entry.TrackChange(change, record, CurrentPosition());
    } else if (entry.is(EntryKind::kRecordLock) && change != RecordChange::kUpdate &&
               entry.locked_record() >= static_cast<uint32_t>(record)) {
      entry.set_locked_record(entry.locked_record() + (change == RecordChange::kInsert ? 1 : -1));
    }
  }
  lock_file_->MarkChanged();
}

std::optional<LockEntry> TableAccess::FindOwnPosition() {
  return lock_file_->FindOwn([](const LockEntry& entry) { return entry.is(EntryKind::kPosition); });
}

NotedPosition TableAccess::CurrentPosition() const {
  const Position& current = table_.current;
  return {.record = current.record,
          .block = current.block != 0 ? current.block : table_.blocks.state().first,
          .offset = static_cast<uint16_t>(current.index * table_.record_size())};
}

}  // namespace qx::paradox
