#include "paradox/engine/table_locks.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "paradox/engine/engine.h"
#include "paradox/engine/engine_state.h"
#include "paradox/engine/file_names.h"
#include "paradox/engine/lock_file.h"
#include "platform/ascii.h"
#include "platform/file_system.h"
#include "platform/path.h"

namespace qx::paradox {
namespace {

constexpr size_t kMaxExtensionLength = 3;

// A user who holds these two has one entry for both.
constexpr int kPairedKinds = kPxWriteLock | kPxPreventWriteLock;

// The kinds that, held by another user, refuse a request. 0 if `requested` is no kind of lock.
int KindsThatRefuse(int requested) {
  switch (requested) {
    case kPxFullLock:
      return kPxFullLock | kPxPreventFullLock | kPairedKinds | kPxRecordLock;
    case kPxPreventFullLock:
      return kPxFullLock;
    case kPxWriteLock:
      return kPxFullLock | kPxPreventWriteLock | kPxRecordLock;
    case kPxPreventWriteLock:
      return kPxFullLock | kPxWriteLock;
    default:
      return 0;
  }
}

struct SplitName {
  std::string_view path;
  std::string extension;
};

SplitName SplitAtExtension(std::string_view file_name) {
  if (!HasExtension(file_name)) return {file_name, ""};
  const size_t point = file_name.rfind('.');
  return {file_name.substr(0, point), AsciiUpper(file_name.substr(point + 1, kMaxExtensionLength))};
}

bool IsExistingLockFile(std::string_view file_name) {
  return AsciiUpper(platform::NamePart(file_name)).find(".LCK") != std::string::npos &&
         PxFileExists(file_name);
}

// This user's locks on one file of a table, whose lock file is loaded.
class OwnLocks {
 public:
  OwnLocks(LockFile& lock_file, std::string_view extension)
      : lock_file_(lock_file), extension_(extension), taken_(StartedEngine()->taken_locks) {}

  // Both release the lock file, and answer as PxLockFile does.
  int Lock(int kind, std::string* holder);
  PxResultCode Unlock(int kind);

 private:
  int Enter(int kind, std::string* holder);
  void Withdraw(const LockEntry& own, int kind);

  std::optional<LockEntry> EntryHolding(int kinds) {
    return lock_file_.FindOwn(
        [&](const LockEntry& entry) { return (entry.KindsHeldOn(extension_) & kinds) != 0; });
  }

  EngineVector<TakenLock>::iterator FindTaken(int kind) {
    return std::ranges::find_if(taken_, [&](const TakenLock& lock) {
      return lock.kind == kind && lock.extension == extension_ &&
             platform::IsSameFile(lock.lock_file, lock_file_.path());
    });
  }

  bool IsTaken(int kind) { return FindTaken(kind) != taken_.end(); }

  void SetKinds(LockEntry entry, int kinds) {
    entry.set_kinds(kinds);
    lock_file_.MarkChanged();
  }

  LockFile& lock_file_;
  std::string_view extension_;
  EngineVector<TakenLock>& taken_;
};

int OwnLocks::Lock(int kind, std::string* holder) {
  // All memory is obtained first: a lock that is in the file must not go unremembered.
  const bool remembered = IsTaken(kind);
  TakenLock lock = {EngineString(lock_file_.path()), EngineString(extension_), kind};
  taken_.reserve(taken_.size() + 1);

  const int answer = Enter(kind, holder);
  const PxResultCode released = lock_file_.ReleaseOrRemove();
  if (answer != PXE_OK) return answer;
  if (released == PXE_OK && !remembered) taken_.push_back(std::move(lock));
  return released;
}

int OwnLocks::Enter(int kind, std::string* holder) {
  const int partner = (kind & kPairedKinds) != 0 ? kPairedKinds & ~kind : 0;
  // Unless it has been taken, this user left it behind in an earlier life.
  const std::optional<LockEntry> inherited = EntryHolding(kind);
  if (inherited && IsTaken(kind)) return PXE_NOT_STARTED;

  const auto refuses = [&](const LockEntry& entry) {
    return (entry.KindsHeldOn(extension_) & KindsThatRefuse(kind)) != 0;
  };
  PX_TRY_ASSIGN(const std::optional<LockEntry> obstacle, lock_file_.FindOfLiveUser(refuses));
  if (obstacle) {
    if (holder != nullptr) *holder = obstacle->owner().name;
    const int held = obstacle->KindsHeldOn(extension_);
    // The other user got its lock while this one was gone, and must not be hindered in using it.
    if (inherited) Withdraw(*inherited, kind);
    return held;
  }

  if (inherited) {
    if (!IsTaken(partner)) SetKinds(*inherited, kind);
    return PXE_OK;
  }
  if (const std::optional<LockEntry> own = EntryHolding(partner)) {
    SetKinds(*own, kPairedKinds);
    return PXE_OK;
  }
  PX_TRY_ASSIGN(LockEntry added, lock_file_.Add(EntryKind::kLock));
  added.MakeLock(lock_file_.own_user(), kind, extension_);
  return PXE_OK;
}

void OwnLocks::Withdraw(const LockEntry& own, int kind) {
  if (own.KindsHeldOn(extension_) == kPairedKinds) {
    SetKinds(own, kPairedKinds & ~kind);
  } else {
    const std::byte* start = own.bytes().data();
    lock_file_.RemoveIf([&](const LockEntry& entry) { return entry.bytes().data() == start; });
  }
}

PxResultCode OwnLocks::Unlock(int kind) {
  const std::optional<LockEntry> own = EntryHolding(kind);
  if (own) Withdraw(*own, kind);

  // If the release fails, the entry is one left behind, which the next request takes over.
  if (const auto taken = FindTaken(kind); taken != taken_.end()) taken_.erase(taken);
  const PxResultCode released = lock_file_.ReleaseOrRemove();
  return own ? released : PXE_NOT_FOUND;
}

}  // namespace

int PxLockFile(std::string_view file_name, int action, int kind, std::string* holder) {
  if ((action != kPxLock && action != kPxUnlock) || KindsThatRefuse(kind) == 0) {
    return PXE_BAD_ARGUMENT;
  }
  if (StartedEngine() == nullptr) return PXE_WRONG_MODE;
  if (holder != nullptr) holder->clear();

  return Guarded([&]() -> int {
    if (action == kPxLock && IsExistingLockFile(file_name)) return PXE_BAD_FILE;
    const SplitName name = SplitAtExtension(file_name);
    PX_TRY_ASSIGN(LockFile lock_file, LockFile::PxLoadLockFile(LockFileNameOf(name.path)));
    OwnLocks locks(lock_file, name.extension);
    return action == kPxLock ? locks.Lock(kind, holder) : int{locks.Unlock(kind)};
  });
}

int PxLockTableFile(std::string_view path, std::string_view extension, int action, int kind) {
  if (StartedEngine() == nullptr) return PXE_NOT_STARTED;
  PX_TRY_ASSIGN(const std::string file_name, FileNameOf(path, extension));
  return PxLockFile(file_name, action, kind, nullptr);
}

}  // namespace qx::paradox
