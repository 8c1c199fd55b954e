// Share modes and region locks, made of the system's open-file-description locks.
//
// A descriptor that is open for reading only cannot take a write lock. So a claim is staked with
// read locks, which everyone gets, and then checked by asking whether anybody else holds a lock
// that conflicts. Of two racers at least one sees the other.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/file.h"
#include "platform/internal/posix.h"
#include "platform/result.h"

namespace qx::platform::internal {

// What a handle does and denies: a set of read locks on four bytes beyond any region.
using ShareMarks = uint8_t;
inline constexpr ShareMarks kReads = 1 << 0;
inline constexpr ShareMarks kWrites = 1 << 1;
inline constexpr ShareMarks kDeniesReading = 1 << 2;
inline constexpr ShareMarks kDeniesWriting = 1 << 3;

// Nothing for a value that is not an enumerator.
std::optional<ShareMarks> MarksFor(Access access, Share share);

// Whether those who claim marks or regions of this file take turns through a gate (flock(2)). Not
// on a file server, where flock is a lock on the whole file and would collide with the marks. The
// answer holds for as long as the descriptor is open, so a holder may keep it.
bool TakesTurns(const Descriptor& file);

// Sets marks that the descriptor does not hold yet, or none of them and gives kSharingViolation.
// `takes_turns` is TakesTurns(file).
Status ClaimMarks(const Descriptor& file, ShareMarks marks, bool takes_turns);
void ReleaseMarks(const Descriptor& file, ShareMarks marks);

struct ByteRange {
  uint64_t offset;
  uint64_t length;  // Not 0, which the system takes for "up to any end".
};

// Takes the range for this descriptor alone, or gives kLockViolation. Only a read lock is staked,
// and so heeds `takes_turns`.
Status LockRange(const Descriptor& file, bool writable, ByteRange range, bool takes_turns);
Status UnlockRange(const Descriptor& file, ByteRange range);
Result<bool> IsLockedByOthers(const Descriptor& file, ByteRange range);

// Closing does this too, but not while a forked child still has a copy of the descriptor.
void ReleaseAllLocks(const Descriptor& file);

}  // namespace qx::platform::internal
