// A table's .LCK file, loaded for the length of one operation.
//
// It is held open exclusively all that time, which makes it the users' mutex on the table as well
// as the list of their locks. It exists only while it has entries. Entries of users who are gone
// stay until their room is needed, and bind nobody.

#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "paradox/engine/engine_state.h"
#include "paradox/engine/file_io.h"
#include "paradox/engine/lock_entry.h"

namespace qx::paradox {

class LockFile {
 public:
  using Filter = std::function<bool(const LockEntry&)>;

  // Waits for the file, and creates it if there is none. PXE_BUSY after PxWaitLimit,
  // PXE_DOS_ERROR for a damaged file, PXE_WRONG_MODE unless the engine is started.
  static PxResult<LockFile> PxLoadLockFile(std::string_view file_name);

  // The same, but gives nothing for a file that is missing or being removed.
  static PxResult<std::optional<LockFile>> LoadIfPresent(std::string_view file_name);

  const std::string& path() const { return file_.path(); }
  User own_user() const { return engine_->user(); }

  // The views are good until an entry is added or removed. After changing one, call MarkChanged.
  std::vector<LockEntry> Entries();
  void MarkChanged() { changed_ = true; }

  bool PxIsOwnEntry(const LockEntry& entry) const;
  std::optional<LockEntry> FindOwn(const Filter& wanted);

  // The first wanted entry that belongs to another user who is live.
  PxResult<std::optional<LockEntry>> FindOfLiveUser(const Filter& wanted);

  // Sees to it that an entry fits, if need be at the cost of those who are gone. Else PXE_BUSY.
  PxResultCode MakeRoomFor(EntryKind kind);

  // Appends an entry that is zero but for its length.
  PxResult<LockEntry> Add(EntryKind kind);

  void RemoveIf(const Filter& unwanted);
  uint16_t TakeSequenceNumber();

  // Writes the changes so far. If the disk is full, the file stays as it was.
  PxResultCode Save();

  // Writes any changes and lets the file go. Without this, destruction drops them.
  PxResultCode PxReleaseLockFile();

  // The same, but removes a file that has no entries.
  PxResultCode ReleaseOrRemove();

 private:
  LockFile(PxEngineState& engine, File file) : engine_(&engine), file_(std::move(file)) {}

  static PxResult<LockFile> Read(File file);

  bool IsEmptyFile() const { return file_size_ == 0; }
  bool IsBeingRemoved() const;
  PxResultCode CheckEntries();
  PxResultCode SetUpAsNew();
  void UpdateHead();

  PxEngineState* engine_;
  File file_;
  Bytes image_;           // The head and the entries.
  size_t file_size_ = 0;  // As far as an image can reach. The file is never made shorter.
  bool changed_ = false;
};

}  // namespace qx::paradox
