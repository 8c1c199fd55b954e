#include "paradox/driver/table_lock.h"

#include <string>
#include <utility>

#include "paradox/driver/block_kinds.h"
#include "paradox/driver/format.h"
#include "paradox/engine/engine.h"
#include "platform/ascii.h"

namespace qx::paradox {

const LockPurpose kLockForReading = {kPxWriteLock, "%s {locked by %s}"};
const LockPurpose kLockForHost = {kPxFullLock, "%s [locked by %s]"};
const LockPurpose kLockForProtecting = {kPxFullLock, "%s {locked by %s}"};
const LockPurpose kLockForCreating = {kPxFullLock, "%s, locked by %s,"};
const LockPurpose kLockForDropping = {kPxFullLock, "%s (locked by %s)"};

TableLock& TableLock::operator=(TableLock&& other) noexcept {
  ReleaseSilently();
  file_name_ = std::move(other.file_name_);
  driver_ = other.driver_;
  kind_ = other.kind_;
  return *this;
}

bool TableLock::PdxSetTableLock(PdxStatusFrame& frame, const TableSite& site,
                                const LockPurpose& purpose) {
  if (!site.is_shared) return true;
  HostBlock file_name = HostBlock::CopyText(frame.host(), site.FileName(), kTextKind);
  std::string holder;
  const int answer = PxLockFile(file_name.data<char>(), kPxLock, purpose.kind, &holder);
  if (answer > 0) {
    return frame.Fail(PdxStatus::kTableLocked,
                      PdxFormatText(kLongestFrameText, purpose.conflict, {site.path, holder}));
  }
  // What is missing is better reported by whatever opens the table next.
  if (answer == PXE_NOT_FOUND) return true;
  if (!PdxMapEngineCode(frame, answer, site.path)) return false;
  file_name_ = std::move(file_name);
  driver_ = &frame.object();
  kind_ = purpose.kind;
  return true;
}

bool TableLock::IsOn(const TableSite& site) const {
  return is_held() && EqualsIgnoringCase(file_name_.data<char>(), site.FileName());
}

bool TableLock::Release(PdxStatusFrame& frame) {
  if (!is_held()) return true;
  const HostBlock file_name = std::move(file_name_);
  const int answer = PxLockFile(file_name.data<char>(), kPxUnlock, kind_, nullptr);
  return answer == PXE_NOT_FOUND || PdxMapEngineCode(frame, answer, file_name.data<char>());
}

void TableLock::ReleaseSilently() noexcept {
  if (!is_held()) return;
  PdxStatusFrame unheard(*driver_);
  unheard.Attempt([&] { Release(unheard); });
}

}  // namespace qx::paradox
