/*
 * Keeps share modes and region locks as open-file-description locks on byte ranges of the file
 * itself. An access and a share value become a set of marks, and each mark is a read lock on a
 * byte of its own, checked against the byte of its opposite. A region is staked and checked in the
 * same way, unless the descriptor is writable and one write lock settles it. Nothing is remembered
 * here between calls, so the caller keeps its marks, its ranges and the answer of TakesTurns.
 */
#include "platform/internal/locks.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/vfs.h>

#include <array>

#include "platform/clock.h"

namespace qx::platform::internal {
namespace {

// A region has a 32-bit offset and a 32-bit length, so none reaches this far.
constexpr uint64_t kFirstMarkOffset = uint64_t{1} << 33;

struct Mark {
  ShareMarks bit;
  ByteRange own;
  ByteRange opposed;  // The mark that nobody else may hold.
};

constexpr ByteRange kReadsByte = {kFirstMarkOffset, 1};
constexpr ByteRange kWritesByte = {kFirstMarkOffset + 1, 1};
constexpr ByteRange kDeniesReadingByte = {kFirstMarkOffset + 2, 1};
constexpr ByteRange kDeniesWritingByte = {kFirstMarkOffset + 3, 1};

constexpr ShareMarks kAllMarks = kReads | kWrites | kDeniesReading | kDeniesWriting;
// Spans the four bytes above, which must stay adjacent for this to hold.
constexpr ByteRange kAllMarkBytes = {kFirstMarkOffset, 4};

// Each row opposes the byte that its counterpart owns. A handle that reads and denies writing has
// marks 1 | 8 = 9: it locks bytes +0 and +3 and looks for others on +2 and +1. A second such
// handle locks the same two bytes, and both succeed, since read locks are shared.
constexpr std::array<Mark, 4> kMarks = {{
    {kReads, kReadsByte, kDeniesReadingByte},
    {kWrites, kWritesByte, kDeniesWritingByte},
    {kDeniesReading, kDeniesReadingByte, kReadsByte},
    {kDeniesWriting, kDeniesWritingByte, kWritesByte},
}};

// Lets claimants go one at a time, so that two racers do not both see the other and both give up.
// Exclusion does not depend on it, so a gate that somebody keeps shut is passed after a while.
class Gate {
 public:
  Gate(const Descriptor& file, bool takes_turns) : file_(file.get()) {
    constexpr std::chrono::seconds kPatience(1);
    constexpr std::chrono::microseconds kPause(50);
    if (!takes_turns) return;
    const Deadline deadline(kPatience);
    do {
      // Only a gate held by somebody else is worth waiting for; any other error ends the loop, and
      // the claim goes on without the gate.
      held_ = flock(file_, LOCK_EX | LOCK_NB) == 0;
    } while (!held_ && errno == EWOULDBLOCK && deadline.Pause(kPause));
  }
  Gate(const Gate&) = delete;
  Gate& operator=(const Gate&) = delete;
  ~Gate() {
    // The descriptor outlives the gate, so the lock would otherwise stay until the file is closed.
    if (held_) flock(file_, LOCK_UN);
  }

 private:
  int file_;
  bool held_ = false;
};

// The initializer leaves l_pid at 0, which the F_OFD commands demand.
struct flock Request(int16_t type, ByteRange range) {
  return {.l_type = type,
          .l_whence = SEEK_SET,
          .l_start = static_cast<off_t>(range.offset),
          .l_len = static_cast<off_t>(range.length)};
}

Status SetLock(const Descriptor& file, int16_t type, ByteRange range,
               DosError conflict = DosError::kLockViolation) {
  struct flock request = Request(type, range);
  if (Uninterrupted([&] { return fcntl(file.get(), F_OFD_SETLK, &request); }) == 0) return kOk;
  return errno == EAGAIN || errno == EACCES ? conflict : LastError();
}

// Takes a read lock on `own`, and then makes sure that nobody else has one on `opposed`.
Status Stake(const Descriptor& file, ByteRange own, ByteRange opposed, DosError conflict) {
  // The stake must come before the check. If both racers checked first, both could find nothing
  // and then both lock.
  if (const Status status = SetLock(file, F_RDLCK, own, conflict); !status.ok()) return status;
  const Result<bool> contested = IsLockedByOthers(file, opposed);
  if (contested.ok() && !*contested) return kOk;
  // A check that fails withdraws the stake too, since an unknown answer counts as a refusal.
  UnlockRange(file, own).IgnoreError();
  return contested.ok() ? conflict : contested.error();
}

std::optional<ShareMarks> AccessMarks(Access access) {
  switch (access) {
    case Access::kRead:
      return kReads;
    case Access::kWrite:
      return kWrites;
    case Access::kReadWrite:
      return kReads | kWrites;
  }
  return std::nullopt;
}

std::optional<ShareMarks> DenialMarks(Share share) {
  switch (share) {
    case Share::kCompatibility:
    case Share::kDenyNone:
      return 0;
    case Share::kDenyRead:
      return kDeniesReading;
    case Share::kDenyWrite:
      return kDeniesWriting;
    case Share::kDenyAll:
      return kDeniesReading | kDeniesWriting;
  }
  return std::nullopt;
}

}  // namespace

bool TakesTurns(const Descriptor& file) {
  struct statfs system;
  if (fstatfs(file.get(), &system) != 0) return true;
  return system.f_type != NFS_SUPER_MAGIC && system.f_type != CIFS_SUPER_MAGIC &&
         system.f_type != SMB2_SUPER_MAGIC;
}

std::optional<ShareMarks> MarksFor(Access access, Share share) {
  const std::optional<ShareMarks> does = AccessMarks(access);
  const std::optional<ShareMarks> denies = DenialMarks(share);
  if (!does || !denies) return std::nullopt;
  return *does | *denies;
}

Status ClaimMarks(const Descriptor& file, ShareMarks marks, bool takes_turns) {
  if (marks == 0) return kOk;
  const Gate gate(file, takes_turns);
  // An exclusive open has every mark and opposes every mark, so one stake does for the four.
  if (marks == kAllMarks) {
    // The query passes over the descriptor's own locks, so it can stake and check the same bytes.
    return Stake(file, kAllMarkBytes, kAllMarkBytes, DosError::kSharingViolation);
  }
  for (const Mark& mark : kMarks) {
    if ((marks & mark.bit) == 0) continue;
    const Status status = Stake(file, mark.own, mark.opposed, DosError::kSharingViolation);
    if (!status.ok()) {
      // This also unlocks marks that were not reached, which does no harm. A mark held from an
      // earlier claim would be lost, however, so `marks` must hold new ones only.
      ReleaseMarks(file, marks);
      return status;
    }
  }
  return kOk;
}

void ReleaseMarks(const Descriptor& file, ShareMarks marks) {
  for (const Mark& mark : kMarks) {
    if ((marks & mark.bit) != 0) UnlockRange(file, mark.own).IgnoreError();
  }
}

Status LockRange(const Descriptor& file, bool writable, ByteRange range, bool takes_turns) {
  // A write lock conflicts with every lock of others, so the system decides in one step and no
  // gate is needed.
  if (writable) return SetLock(file, F_WRLCK, range);
  const Gate gate(file, takes_turns);
  return Stake(file, range, range, DosError::kLockViolation);
}

Status UnlockRange(const Descriptor& file, ByteRange range) {
  return SetLock(file, F_UNLCK, range);
}

Result<bool> IsLockedByOthers(const Descriptor& file, ByteRange range) {
  // Asking about a write lock reveals read locks as well. Nothing is taken, so a read-only
  // descriptor may ask.
  struct flock request = Request(F_WRLCK, range);
  if (fcntl(file.get(), F_OFD_GETLK, &request) != 0) return LastError();
  return request.l_type != F_UNLCK;
}

void ReleaseAllLocks(const Descriptor& file) {
  // Length 0 reaches to the end of all offsets, so the share marks go along with the regions.
  constexpr ByteRange kEverything = {0, 0};
  UnlockRange(file, kEverything).IgnoreError();
}

}  // namespace qx::platform::internal
