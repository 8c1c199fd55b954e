/*
 * Reads and writes the fields of one lock file entry in place, through a view of bytes that the
 * lock file's image holds. The length selects the layout, so one offset serves several kinds: at
 * 22 a lock has its extension, a record lock its record number and a position its sequence number.
 * The Make methods write just the fields that matter and rely on the rest being zero. Position
 * entries leave everything from offset 32 on to PositionWindow.
 */
#include "paradox/engine/lock_entry.h"

#include <algorithm>

#include "paradox/engine/codecs.h"
#include "paradox/engine/engine.h"
#include "paradox/engine/file_names.h"
#include "paradox/engine/position_window.h"

namespace qx::paradox {
namespace {

// In every known entry.
constexpr size_t kUserNumberOffset = 4;
constexpr size_t kUserNameOffset = 6;

// In a lock.
constexpr size_t kLockCodeOffset = 3;
constexpr size_t kExtensionOffset = 22;

// In a record lock.
constexpr size_t kLockedRecordOffset = 22;

// In a position.
constexpr size_t kMarkOffset = 2;
constexpr uint8_t kPositionMark = 2;
constexpr size_t kSequenceOffset = 22;
constexpr size_t kRecordOffset = 24;
constexpr size_t kBlockOffset = 28;
constexpr size_t kOffsetInBlockOffset = 30;
constexpr size_t kWindowOffset = 32;

struct LockCode {
  int kinds;
  uint8_t code;
};

// Searched by code when reading and by kinds when writing. Kinds must match a row as a whole, so
// the write lock together with its prevention needs a row of its own.
constexpr LockCode kLockCodes[] = {
    {kPxFullLock, 0},
    {kPxPreventFullLock, 'w'},
    {kPxWriteLock, 'g'},
    {kPxPreventWriteLock, 'S'},
    {kPxWriteLock | kPxPreventWriteLock, 'C'},
};

}  // namespace

bool LockEntry::is_known() const {
  return is(EntryKind::kLock) || is(EntryKind::kRecordLock) || is(EntryKind::kPosition);
}

User LockEntry::owner() const {
  return {ReadLe<uint16_t>(bytes_, kUserNumberOffset),
          PaddedText(bytes_.subspan(kUserNameOffset, kMaxUserNameLength))};
}

void LockEntry::SetOwner(const User& owner) {
  WriteLe<uint16_t>(bytes_, kUserNumberOffset, owner.number);
  PxCopyPadded(owner.name, bytes_.subspan(kUserNameOffset, kUserNameSize));
}

void LockEntry::MakeLock(const User& owner, int kinds, std::string_view extension) {
  SetOwner(owner);
  set_kinds(kinds);
  PxCopyPadded(extension, bytes_.subspan(kExtensionOffset));
}

void LockEntry::MakePosition(const User& owner, uint16_t sequence_number) {
  SetOwner(owner);
  WriteLe<uint8_t>(bytes_, kMarkOffset, kPositionMark);
  WriteLe<uint16_t>(bytes_, kSequenceOffset, sequence_number);
}

int LockEntry::KindsHeldOn(std::string_view extension) const {
  // A record lock names no file, and counts for the table file alone.
  if (is(EntryKind::kRecordLock)) return extension == kTableExtension ? kPxRecordLock : 0;
  if (!is(EntryKind::kLock) || PaddedText(bytes_.subspan(kExtensionOffset)) != extension) return 0;
  const LockCode* lock =
      std::ranges::find(kLockCodes, ByteAt(bytes_, kLockCodeOffset), &LockCode::code);
  return lock != std::end(kLockCodes) ? lock->kinds : 0;
}

void LockEntry::set_kinds(int kinds) {
  // The search result is used at once, so `kinds` must equal the kinds of one row.
  WriteLe<uint8_t>(bytes_, kLockCodeOffset,
                   std::ranges::find(kLockCodes, kinds, &LockCode::kinds)->code);
}

uint32_t LockEntry::locked_record() const { return ReadLe<uint32_t>(bytes_, kLockedRecordOffset); }

void LockEntry::set_locked_record(uint32_t record) {
  WriteLe<uint32_t>(bytes_, kLockedRecordOffset, record);
}

void LockEntry::SetPlace(const NotedPosition& position) {
  WriteLe<int32_t>(bytes_, kRecordOffset, position.record);
  WriteLe<uint16_t>(bytes_, kBlockOffset, position.block);
  WriteLe<uint16_t>(bytes_, kOffsetInBlockOffset, position.offset);
}

void LockEntry::FillPosition(const NotedPosition& position) {
  SetPlace(position);
  PositionWindow(bytes_.subspan(kWindowOffset)).CentreOn(position.record);
}

void LockEntry::TrackChange(RecordChange change, int32_t record, const NotedPosition& changer) {
  // The place moves to the changer's only if Track answers true. Otherwise record, block and
  // offset stay as they were.
  if (PositionWindow(bytes_.subspan(kWindowOffset)).Track(change, record)) SetPlace(changer);
}

}  // namespace qx::paradox
