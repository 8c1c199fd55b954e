// What every operation on an open table does for the sake of other users. For a table that is not
// shared, all of it does nothing.
//
// An operation runs inside WithAccess, which holds the lock file and has brought the handle up to
// date. It asks to be admitted before it reads or changes a record, and tells of it afterwards.

#pragma once

#include <optional>
#include <string_view>

#include "paradox/engine/handles.h"
#include "paradox/engine/lock_file.h"
#include "paradox/engine/recovery.h"

namespace qx::paradox {

// Writes and commits what has changed: the table first, then its index.
PxResultCode PxFlushTable(PxTableHandle& table);

// Takes this user's position and record locks out of the lock file of a table that it has closed.
PxResultCode LeaveLockFile(std::string_view path);

class TableAccess {
 public:
  explicit TableAccess(PxTableHandle& table) : table_(table) {}

  PxResultCode Begin();
  PxResultCode End();

  // PXE_TABLE_LOCKED if another user has a full lock.
  PxResultCode PxCheckFullLock();

  // Once these have succeeded, the lock file has room for the user's position.
  PxResultCode AdmitRead();
  PxResultCode AdmitChange(RecordChange change, int32_t record);

  // Notes the table's current record as the user's position.
  PxResultCode NoteRead();

  // Commits a change, and brings the entries of the lock file into line with it.
  PxResultCode Publish(RecordChange change, int32_t record);

  // Before the first change through a handle of a table held exclusively, which may be the first
  // since a writer stopped halfway: checks the whole table and sets it right. A table whose last
  // check met damage is checked again, and refused with the damage's code while it lasts.
  PxResultCode CheckBeforeFirstChange();

  // After an operation met blocks that disagree: reads the table afresh and sets right what a
  // stopped writer left. Answers whether there was anything, so that the operation may run again.
  PxResult<bool> RecoverFromDisagreement();

 private:
  PxResultCode NoteDamage(PxResultCode code);
  PxResultCode PxRefreshHeader();
  PxResultCode PxCheckRecordConflict(RecordChange change, int32_t record);
  PxResultCode PxNotePosition();
  void PxAdjustLockEntries(RecordChange change, int32_t record);
  std::optional<LockEntry> FindOwnPosition();
  NotedPosition CurrentPosition() const;

  PxTableHandle& table_;
  std::optional<LockFile> lock_file_;  // Loaded if the table is shared.
};

template <typename Operation>
PxResultCode WithAccess(PxTableHandle& table, Operation operation) {
  return Guarded([&] {
    TableAccess access(table);
    PX_TRY(access.Begin());
    PxResultCode code = operation(access);
    if (IsDamage(code)) {
      PxResult<bool> recovered = access.RecoverFromDisagreement();
      if (!recovered.ok()) {
        code = recovered.code();
      } else if (*recovered) {
        code = operation(access);
      }
    }
    return FirstFailure(code, access.End());
  });
}

}  // namespace qx::paradox
