/*
 * Keeps PARADOX.NET, the shared file that tells which users are live. A user has a slot with an
 * entry, and holds a lock on the slot's presence byte while taking part; the entry alone proves
 * nothing, because Leave does not clear it. Join opens or creates the file and then registers the
 * user, which picks a slot, a number and a tag. Registering, asking whether a user is live and
 * leaving all take the control byte first, so that users do so one at a time.
 */
#include "paradox/engine/net_file.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <optional>
#include <string>
#include <utility>

#include "paradox/engine/codecs.h"
#include "paradox/engine/dos_services.h"
#include "paradox/engine/engine.h"
#include "platform/clock.h"

namespace qx::paradox {
namespace {

constexpr std::string_view kNetFileName = "PARADOX.NET";
constexpr std::byte kNetFileVersion{2};

// The user area, at the start of the file.
constexpr size_t kLastUserNumberOffset = 2;
constexpr size_t kEntryCountOffset = 4;
constexpr size_t kEntriesOffset = 10;
constexpr int kSlotCount = 150;
constexpr size_t kEntrySize = 34;
constexpr size_t kUserAreaSize = kEntriesOffset + kSlotCount * kEntrySize;
constexpr uint16_t kHighestUserNumber = 32768;

// A user's entry, which begins with the name.
constexpr size_t kEntryNumberOffset = 16;
constexpr size_t kEntryTagsOffset = 18;

// The bytes that are locked.
constexpr uint32_t kControlByte = 0;
// The user area takes 10 + 150 * 34 = 5110 bytes, so slot n has byte 5110 + n. The tag area
// follows the 150 presence bytes, at 5260.
constexpr uint32_t kFirstPresenceByte = kUserAreaSize;

// The tag area, at the end of the file.
constexpr size_t kTagAreaOffset = kFirstPresenceByte + kSlotCount;
constexpr size_t kTagCount = 128;
constexpr size_t kTagEntrySize = 22;
constexpr size_t kTagTextSize = 20;
constexpr size_t kTagAreaSize = kTagCount * kTagEntrySize;

using PxNetUserArea = std::array<std::byte, kUserAreaSize>;
using PxNetTagArea = std::array<std::byte, kTagAreaSize>;
using TagSet = std::bitset<kTagCount>;

class PxNetUserEntry {
 public:
  PxNetUserEntry(PxNetUserArea& area, int slot)
      : bytes_(ByteSpan(area).subspan(kEntriesOffset + slot * kEntrySize, kEntrySize)) {}

  User user() const {
    return {ReadLe<uint16_t>(bytes_, kEntryNumberOffset),
            PaddedText(bytes_.first(kMaxUserNameLength))};
  }

  TagSet tags() const {
    const TagSet low = ReadLe<uint64_t>(bytes_, kEntryTagsOffset);
    const TagSet high = ReadLe<uint64_t>(bytes_, kEntryTagsOffset + sizeof(uint64_t));
    // The low half comes first, so tag 70 is bit 6 of the second half. Assign puts it in the same
    // place, as bit 6 of byte 18 + 8.
    return high << 64 | low;
  }

  void Assign(const User& user, std::optional<size_t> tag) {
    // The padding covers the entire entry, number and tags included, so the name has to go in
    // before them.
    PxCopyPadded(user.name, bytes_);
    WriteLe<uint16_t>(bytes_, kEntryNumberOffset, user.number);
    if (tag) bytes_[kEntryTagsOffset + *tag / 8] = std::byte{1} << *tag % 8;
  }

 private:
  ByteSpan bytes_;
};

PxResultCode LockFailure(int16_t dos_error) {
  PxErrno = dos_error;
  return PXE_LOCK_ERROR;
}

// False if somebody else has the byte.
PxResult<bool> TryToLock(File& file, uint32_t byte) {
  const int16_t error = PxLockRegion(file, byte, 1);
  if (error == 0) return true;
  // Only this error means that the byte is taken. Others are failures, and must not make a user
  // look live.
  if (error == static_cast<int16_t>(platform::DosError::kLockViolation)) return false;
  return LockFailure(error);
}

// Holds the control byte from Take to the end of the scope. It keeps a reference, so the file must
// outlive it.
class ControlLock {
 public:
  explicit ControlLock(File& file) : file_(file) {}
  ControlLock(const ControlLock&) = delete;
  ControlLock& operator=(const ControlLock&) = delete;
  ~ControlLock() {
    if (held_) PxUnlockRegion(file_, kControlByte, 1);
  }

  PxResultCode Take() {
    const platform::Deadline deadline(PxWaitLimit);
    do {
      // Stays false while another user has the byte, so the destructor unlocks only what was
      // really taken.
      PX_TRY_ASSIGN(held_, TryToLock(file_, kControlByte));
    } while (!held_ && deadline.Pause());
    return held_ ? PXE_OK : DosFailure(kErrnoNone);
  }

 private:
  File& file_;
  bool held_ = false;
};

PxResult<bool> IsSlotLive(File& file, int slot) {
  const uint32_t byte = kFirstPresenceByte + slot;
  PX_TRY_ASSIGN(const bool was_free, TryToLock(file, byte));
  // Given back at once, or the probe itself would make a dead slot look live. Callers hold the
  // control byte, so two users' probes cannot meet and take each other for a live user.
  if (was_free) PxUnlockRegion(file, byte, 1);
  return !was_free;
}

// Gives the number of entries.
PxResult<int> ReadUserArea(const File& file, PxNetUserArea& area) {
  PX_TRY(PxReadAt(file, 0, area));
  const int count = ReadLe<uint16_t>(area, kEntryCountOffset);
  // A larger count would lead the loops over the slots past the end of the area.
  if (count > kSlotCount) return DosFailure(kErrnoNone);
  return count;
}

PxResult<File> OpenOrCreate(const std::string& file_name) {
  const platform::Deadline deadline(PxWaitLimit);
  do {
    PxResult<File> file = PxOpenFile(file_name, kPxShared);
    if (file.ok()) return file;
    if (!PxFileExists(file_name)) {
      file = PxCreateFile(file_name, platform::IfExists::kFail, kPxShared);
      if (file.code() == PXE_DISK_FULL) return PXE_DOS_ERROR;
      // Another user may have created the file since the check. That is the one failed creation
      // worth another round, which then opens the file.
      if (file.ok() || PxErrno != kErrnoExists) return file;
    } else if (file.code() != PXE_ACCESS_DENIED && file.code() != PXE_NOT_FOUND) {
      // Those two come of meeting the user who is creating the file.
      return PXE_DOS_ERROR;
    }
  } while (deadline.Pause());
  return PXE_DOS_ERROR;
}

// Whoever finds the file empty sets it up, so it does not matter if its creator died.
PxResultCode SetUpIfEmpty(File& file) {
  PX_TRY_ASSIGN(const uint64_t size, FileSize(file));
  if (size != 0) return PXE_OK;
  Bytes contents(kTagAreaOffset + kTagAreaSize);
  contents.front() = kNetFileVersion;
  const PxResultCode code = PxWriteAt(file, 0, contents);
  if (code != PXE_OK) {
    // It cannot be deleted while another user has it open, but then that user finds it empty.
    file.Truncate(0).IgnoreError();
    file.Delete().IgnoreError();
  }
  return code;
}

struct Census {
  int free_slot = 0;
  std::optional<int> last_live_slot;
  TagSet tags_in_use;
};

PxResult<Census> TakeCensus(File& file, PxNetUserArea& area, int entry_count) {
  // Starts at the slot behind the last entry and drops to the lowest dead one. Of three entries
  // with only slot 1 dead, it gives slot 1, and with all three live, slot 3.
  Census census = {.free_slot = entry_count};
  for (int slot = 0; slot < entry_count; ++slot) {
    PX_TRY_ASSIGN(const bool live, IsSlotLive(file, slot));
    if (live) {
      census.last_live_slot = slot;
      census.tags_in_use |= PxNetUserEntry(area, slot).tags();
    } else {
      census.free_slot = std::min(census.free_slot, slot);
    }
  }
  return census;
}

uint16_t TakeUserNumber(PxNetUserArea& area) {
  const auto last = ReadLe<uint16_t>(area, kLastUserNumberOffset);
  // Numbers run from 1 to 32768 and then start again at 1, so 0 is never given out.
  const uint16_t number = last < kHighestUserNumber ? last + 1 : 1;
  WriteLe<uint16_t>(area, kLastUserNumberOffset, number);
  return number;
}

std::optional<size_t> LowestFreeTag(const TagSet& in_use) {
  for (size_t tag = 0; tag < kTagCount; ++tag) {
    if (!in_use[tag]) return tag;
  }
  return std::nullopt;
}

// Other programs read the tag: three blanks more than the signed number is long, the number,
// "-001".
void FillTagEntry(PxNetTagArea& area, size_t tag, uint16_t user_number) {
  const std::string number = std::to_string(static_cast<int16_t>(user_number));
  const ByteSpan entry = ByteSpan(area).subspan(tag * kTagEntrySize, kTagEntrySize);
  // User 7 gets four blanks and "7-001". The longest text is that of 32768, which is -32768 when
  // signed: 9 + 6 + 4 = 19 characters, still within the 20.
  PxCopyPadded(std::string(number.size() + 3, ' ') + number + "-001", entry);
  entry[kTagTextSize] = std::byte{1};
}

}  // namespace

PxResult<NetFile> NetFile::Join(std::string_view directory, std::string_view user_name) {
  PX_TRY_ASSIGN(File file, OpenOrCreate(std::string(directory) + std::string(kNetFileName)));
  NetFile net_file(std::move(file));
  PX_TRY(net_file.PxRegisterUser(user_name));
  return net_file;
}

PxResultCode NetFile::PxRegisterUser(std::string_view user_name) {
  // Held until the entry is written, so that nobody else can pick the same slot, number or tag.
  ControlLock control(file_);
  PX_TRY(control.Take());
  PX_TRY(SetUpIfEmpty(file_));
  PxNetTagArea tags = {};
  PX_TRY(PxReadAt(file_, kTagAreaOffset, tags));
  PxNetUserArea users = {};
  PX_TRY_ASSIGN(const int entry_count, ReadUserArea(file_, users));

  PX_TRY_ASSIGN(const Census census, TakeCensus(file_, users, entry_count));
  // All 150 slots belong to live users.
  if (census.free_slot == kSlotCount) return DosFailure(kErrnoNone);
  if (!census.last_live_slot) {
    // User numbers begin at 1 again. Tag 0 is then free, so the cleared tag area is certain to be
    // written below.
    users = {users.front()};  // All but the version starts afresh.
    tags = {};
  }
  slot_ = census.free_slot;
  // Locked before the new entry is written, so a failure here leaves the entries on disk as they
  // were.
  const int16_t lock_error = PxLockRegion(file_, kFirstPresenceByte + slot_, 1);
  if (lock_error != 0) return LockFailure(lock_error);

  user_number_ = TakeUserNumber(users);
  const std::optional<size_t> tag = LowestFreeTag(census.tags_in_use);
  PxNetUserEntry(users, slot_).Assign({user_number_, user_name}, tag);
  // Dead entries behind the last slot in use drop out of the count. With five entries, slots 0 and
  // 2 live and slot 1 taken now, the new count is 3.
  const int highest_slot = std::max(census.last_live_slot.value_or(0), slot_);
  WriteLe<uint16_t>(users, kEntryCountOffset, static_cast<uint16_t>(highest_slot + 1));
  PX_TRY(PxWriteAt(file_, 0, users));
  // With all 128 tags in use the user still joins, just without one.
  if (!tag) return PXE_OK;
  FillTagEntry(tags, *tag, user_number_);
  return PxWriteAt(file_, kTagAreaOffset, tags);
}

PxResult<bool> NetFile::IsLive(const User& user) {
  ControlLock control(file_);
  PX_TRY(control.Take());
  PxNetUserArea users = {};
  PX_TRY_ASSIGN(const int entry_count, ReadUserArea(file_, users));
  for (int slot = 0; slot < entry_count; ++slot) {
    // Passes over the own slot, whose presence byte this object holds itself and a probe must not
    // touch. The area is read anew on each call, as others come and go.
    if (slot != slot_ && PxNetUserEntry(users, slot).user() == user) return IsSlotLive(file_, slot);
  }
  return false;
}

PxResultCode NetFile::Leave() {
  // Moved to a local, so the file is let go even if the control byte cannot be had. It is declared
  // before the lock and so destroyed after it, which lets the control byte be unlocked first.
  File file = std::move(file_);
  ControlLock control(file);
  PX_TRY(control.Take());
  PxUnlockRegion(file, kFirstPresenceByte + slot_, 1);
  return PXE_OK;
}

}  // namespace qx::paradox
