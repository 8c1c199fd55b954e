// A lock on a table against other users.
#pragma once

#include <string_view>

#include "paradox/driver/engine_calls.h"
#include "paradox/driver/status_frame.h"
#include "support/kit/host_memory.h"

namespace qx::paradox {

// What a lock is taken for. That decides its kind, and how a conflict is worded.
struct LockPurpose {
  int kind;
  std::string_view conflict;  // A format for the table's path and the other user's name.
};

extern const LockPurpose kLockForReading;
extern const LockPurpose kLockForHost;
extern const LockPurpose kLockForProtecting;
extern const LockPurpose kLockForCreating;
extern const LockPurpose kLockForDropping;

// Holds one lock, or none. It must be destroyed during a call, and then lets go silently.
class TableLock {
 public:
  explicit TableLock(const HostServices& host) : file_name_(host) {}
  TableLock(TableLock&&) = default;
  TableLock& operator=(TableLock&& other) noexcept;
  ~TableLock() { ReleaseSilently(); }

  // For a table that is not shared it succeeds, and holds nothing.
  bool PdxSetTableLock(PdxStatusFrame& frame, const TableSite& site, const LockPurpose& purpose);

  bool is_held() const { return static_cast<bool>(file_name_); }
  bool IsOn(const TableSite& site) const;

  // Afterwards nothing is held, even if the lock file could not be changed.
  bool Release(PdxStatusFrame& frame);
  void ReleaseSilently() noexcept;

 private:
  HostBlock file_name_;
  DriverObject* driver_ = nullptr;
  int kind_ = 0;
};

}  // namespace qx::paradox
