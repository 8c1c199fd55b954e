// The entries of a lock file. Each begins with its length, which also tells its kind.

#pragma once

#include <cstdint>
#include <string_view>

#include "paradox/engine/header.h"
#include "paradox/engine/net_file.h"
#include "platform/bytes.h"

namespace qx::paradox {

enum class EntryKind : uint8_t {
  kLock = 28,        // On one file of the table.
  kRecordLock = 30,  // On one record. Only other programs write these.
  kPosition = 246,   // A user's place in the table, and what others have done around it.
};

enum class RecordChange { kInsert, kDelete, kUpdate };

// A user's current record, as position entries have it.
struct NotedPosition {
  int32_t record = 0;
  BlockNumber block = 0;
  uint16_t offset = 0;  // In bytes behind the block's head.
};

// A view of one entry, which may also be of a kind that this engine does not know.
class LockEntry {
 public:
  explicit LockEntry(ByteSpan bytes) : bytes_(bytes) {}

  ByteView bytes() const { return bytes_; }
  bool is(EntryKind kind) const { return bytes_.size() == static_cast<size_t>(kind); }
  bool is_known() const;

  // For an entry of a known kind.
  User owner() const;

  // These fill an entry that is zero but for its length.
  void MakeLock(const User& owner, int kinds, std::string_view extension);
  void MakePosition(const User& owner, uint16_t sequence_number);

  // The kinds of lock that the entry holds on the table's file with this extension: kPxFullLock and
  // the rest, or kPxWriteLock and kPxPreventWriteLock together. 0 for none.
  int KindsHeldOn(std::string_view extension) const;

  // For a kLock.
  void set_kinds(int kinds);

  // For a kRecordLock.
  uint32_t locked_record() const;
  void set_locked_record(uint32_t record);

  // For a kPosition: its owner's place, with nothing changed around it.
  void FillPosition(const NotedPosition& position);

  // For a kPosition: another user, now at `changer`, has changed `record`.
  void TrackChange(RecordChange change, int32_t record, const NotedPosition& changer);

 private:
  void SetOwner(const User& owner);
  void SetPlace(const NotedPosition& position);

  ByteSpan bytes_;
};

}  // namespace qx::paradox
