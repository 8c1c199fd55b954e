/*
 * Loads a table's lock file into image_, lets callers edit the entries there, and writes the image
 * back. The loaders open the file exclusively, retrying until a deadline, then set up an empty
 * file or check that the entry lengths lead exactly to the end, which Entries relies on. Add and
 * RemoveIf touch only the image and mark it changed; Save brings the head up to date and writes.
 * The release methods save and then let the file go, so that the next user can open it.
 */
#include "paradox/engine/lock_file.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "paradox/engine/codecs.h"
#include "paradox/engine/engine.h"
#include "platform/clock.h"

namespace qx::paradox {
namespace {

constexpr size_t kBusyWordOffset = 0;  // Not 0 while the last user removes the file.
constexpr size_t kVersionOffset = 3;
constexpr size_t kEntryCountOffset = 4;
constexpr size_t kEntriesLengthOffset = 6;
constexpr size_t kSequenceOffset = 10;
constexpr size_t kNetworkDirectoryOffset = 12;
constexpr size_t kHeadSize = 94;
constexpr size_t kMaxImageSize = 4096;
constexpr uint8_t kLockFileVersion = 2;

// Users who wait for a lock file only poll, and would seldom hit the moment between two operations
// of a busy one. So everyone takes a short break now and then.
void LetOthersHaveATurn() {
  using std::chrono::milliseconds;
  constexpr milliseconds kLongestTurn(250);
  constexpr milliseconds kBreak(3);
  static milliseconds turn_start = platform::MonotonicClock();

  // The first call starts the clock, and calls within 250 ms of that go straight on. A later one
  // sleeps for 3 ms and starts a new turn.
  if (platform::MonotonicClock() - turn_start < kLongestTurn) return;
  platform::Sleep(kBreak);
  turn_start = platform::MonotonicClock();
}

// Only a missing file is created. If another user creates it between the two calls, kFail makes
// this creation fail, and the caller's next round opens that file instead.
PxResult<File> OpenOrCreate(std::string_view file_name) {
  PxResult<File> file = PxOpenFile(file_name, kPxExclusive);
  if (file.code() != PXE_NOT_FOUND) return file;
  return PxCreateFile(file_name, platform::IfExists::kFail, kPxExclusive);
}

}  // namespace

PxResult<LockFile> LockFile::PxLoadLockFile(std::string_view file_name) {
  if (StartedEngine() == nullptr) return PXE_WRONG_MODE;
  // Comes before the file is opened, since a break while holding it would let nobody in.
  LetOthersHaveATurn();
  const platform::Deadline deadline(PxWaitLimit);
  // Once Pause reports that time is up, one last round runs with may_wait false. It ends in
  // PXE_BUSY, in an error, or with the file loaded.
  for (bool may_wait = true;; may_wait = deadline.Pause()) {
    PxResult<File> file = OpenOrCreate(file_name);
    if (!file.ok()) {
      if (may_wait) continue;
      return PXE_BUSY;
    }
    // Even a file that this user has just created may have been set up by a quicker one.
    PX_TRY_ASSIGN(LockFile lock_file, Read(std::move(*file)));
    if (lock_file.IsBeingRemoved() && may_wait) continue;

    // A busy word that is still set when the time is up counts as left behind by a user who never
    // finished the removal, so the file is set up afresh.
    const bool abandoned = lock_file.IsEmptyFile() || lock_file.IsBeingRemoved();
    PX_TRY(abandoned ? lock_file.SetUpAsNew() : lock_file.CheckEntries());
    return lock_file;
  }
}

PxResult<std::optional<LockFile>> LockFile::LoadIfPresent(std::string_view file_name) {
  if (StartedEngine() == nullptr) return PXE_WRONG_MODE;
  const platform::Deadline deadline(PxWaitLimit);
  PxResult<File> file = PxOpenFile(file_name, kPxExclusive);
  while (!file.ok()) {
    // A missing file and a lack of file handles end the wait at once. Other failures are tried
    // again until the deadline.
    if (file.code() == PXE_NOT_FOUND) return std::optional<LockFile>();
    if (file.code() == PXE_TOO_MANY_FILES) return file.code();
    if (!deadline.Pause()) return PXE_BUSY;
    file = PxOpenFile(file_name, kPxExclusive);
  }
  PX_TRY_ASSIGN(LockFile lock_file, Read(std::move(*file)));
  if (lock_file.IsBeingRemoved()) return std::optional<LockFile>();
  PX_TRY(lock_file.IsEmptyFile() ? lock_file.SetUpAsNew() : lock_file.CheckEntries());
  return std::optional(std::move(lock_file));
}

PxResult<LockFile> LockFile::Read(File file) {
  LockFile lock_file(*StartedEngine(), std::move(file));
  // Room for the largest image, so that one read gets head and entries. SetUpAsNew or CheckEntries
  // cuts it to its real length afterwards.
  lock_file.image_.resize(kMaxImageSize);
  PX_TRY_ASSIGN(lock_file.file_size_, ReadUpTo(lock_file.file_, 0, lock_file.image_));
  if (!lock_file.IsEmptyFile() && lock_file.file_size_ < kHeadSize) return DosFailure(kErrnoNone);
  return lock_file;
}

bool LockFile::IsBeingRemoved() const { return ReadLe<uint16_t>(image_, kBusyWordOffset) != 0; }

PxResultCode LockFile::CheckEntries() {
  // Added in 64 bits, so that a huge length in a damaged head cannot wrap round and pass the check
  // below.
  const uint64_t end = kHeadSize + uint64_t{ReadLe<uint32_t>(image_, kEntriesLengthOffset)};
  if (end > file_size_) return DosFailure(kErrnoNone);
  image_.resize(end);
  for (size_t offset = kHeadSize; offset < end;) {
    const size_t length = ByteAt(image_, offset);
    // A length of 0 would keep the loop in place for ever. A lock and then a position, for
    // example, start at 94 and 122 and must end at 368.
    if (length == 0 || !Holds(image_, offset, length)) return DosFailure(kErrnoNone);
    offset += length;
  }
  return PXE_OK;
}

PxResultCode LockFile::SetUpAsNew() {
  // This also clears the busy word and forgets the entries of an abandoned file. Their bytes may
  // remain on disk behind the head, but its entries length of 0 hides them.
  image_.assign(kHeadSize, std::byte{0});
  WriteLe<uint8_t>(image_, kVersionOffset, kLockFileVersion);
  PxCopyPadded(engine_->network_directory,
               ByteSpan(image_).subspan(kNetworkDirectoryOffset, kNetworkDirectorySize));
  const PxResultCode code = PxWriteAt(file_, 0, image_);
  if (code != PXE_OK) file_.Delete().IgnoreError();  // Half a head would fail everyone for good.
  file_size_ = std::max(file_size_, kHeadSize);
  return code;
}

std::vector<LockEntry> LockFile::Entries() {
  std::vector<LockEntry> entries;
  for (ByteSpan rest = ByteSpan(image_).subspan(kHeadSize); !rest.empty();) {
    const size_t length = ByteAt(rest, 0);
    entries.emplace_back(rest.first(length));
    rest = rest.subspan(length);
  }
  return entries;
}

bool LockFile::PxIsOwnEntry(const LockEntry& entry) const {
  return entry.is_known() && entry.owner() == own_user();
}

std::optional<LockEntry> LockFile::FindOwn(const Filter& wanted) {
  for (const LockEntry& entry : Entries()) {
    if (PxIsOwnEntry(entry) && wanted(entry)) return entry;
  }
  return std::nullopt;
}

PxResult<std::optional<LockEntry>> LockFile::FindOfLiveUser(const Filter& wanted) {
  for (const LockEntry& entry : Entries()) {
    if (!entry.is_known() || PxIsOwnEntry(entry) || !wanted(entry)) continue;
    // Asked last, because IsLive takes the net file's control lock and reads the user area anew
    // each time.
    PX_TRY_ASSIGN(const bool live, engine_->net_file.IsLive(entry.owner()));
    if (live) return std::optional(entry);
  }
  return std::optional<LockEntry>();
}

PxResultCode LockFile::MakeRoomFor(EntryKind kind) {
  // With an image of 3900 bytes, a lock still fits at 3928, but a position would need 4146 and
  // sets off the search for users who are gone.
  const auto fits = [&] { return image_.size() + static_cast<size_t>(kind) <= kMaxImageSize; };
  if (fits()) return PXE_OK;

  PxResultCode failure = PXE_OK;
  RemoveIf([&](const LockEntry& entry) {
    // Entries of unknown kinds stay, as their owner cannot be told. After a failed IsLive the
    // remaining entries stay too, while those already found dead still go.
    if (failure != PXE_OK || !entry.is_known() || PxIsOwnEntry(entry)) return false;
    PxResult<bool> live = engine_->net_file.IsLive(entry.owner());
    failure = live.code();
    return live.ok() && !*live;
  });
  return FirstFailure(failure, fits() ? PXE_OK : PXE_BUSY);
}

PxResult<LockEntry> LockFile::Add(EntryKind kind) {
  PX_TRY(MakeRoomFor(kind));
  const auto length = static_cast<uint8_t>(kind);
  image_.resize(image_.size() + length);
  // Taken after the resize, which may move the image and so ends the use of earlier views.
  const ByteSpan entry = ByteSpan(image_).last(length);
  WriteLe<uint8_t>(entry, 0, length);
  MarkChanged();
  return LockEntry(entry);
}

void LockFile::RemoveIf(const Filter& unwanted) {
  // Kept entries are copied to a second buffer, because the views handed to the filter point into
  // the old one. If nothing is removed, the image and its views stay valid and no write becomes
  // due.
  Bytes kept(image_.begin(), image_.begin() + kHeadSize);
  for (const LockEntry& entry : Entries()) {
    if (!unwanted(entry)) Append(kept, entry.bytes());
  }
  if (kept.size() == image_.size()) return;
  image_ = std::move(kept);
  MarkChanged();
}

uint16_t LockFile::TakeSequenceNumber() {
  // Goes from 65535 to 0. The number is changed only in the image, and reaches the disk with a
  // change that is marked, as Add does.
  const auto number = static_cast<uint16_t>(ReadLe<uint16_t>(image_, kSequenceOffset) + 1);
  WriteLe<uint16_t>(image_, kSequenceOffset, number);
  return number;
}

void LockFile::UpdateHead() {
  WriteLe<uint16_t>(image_, kEntryCountOffset, static_cast<uint16_t>(Entries().size()));
  WriteLe<uint32_t>(image_, kEntriesLengthOffset, static_cast<uint32_t>(image_.size() - kHeadSize));
}

PxResultCode LockFile::Save() {
  // Clearing the flag here makes a second Save without new changes do nothing, which
  // ReleaseOrRemove uses when it releases the file after its own Save.
  if (!std::exchange(changed_, false)) return PXE_OK;
  UpdateHead();
  // The disk sets the room aside first, so that no head is ever written that promises entries for
  // which it had none. Nobody reads the file in between, so the entries are written only once.
  if (image_.size() > file_size_) {
    PX_TRY(CodeOf(file_.Reserve(image_.size())));
    file_size_ = image_.size();
  }
  return PxWriteAt(file_, 0, image_);
}

PxResultCode LockFile::PxReleaseLockFile() {
  const PxResultCode code = Save();
  // Let go even if the save failed, since others may be waiting for the file.
  file_ = File();
  return code;
}

PxResultCode LockFile::ReleaseOrRemove() {
  if (image_.size() > kHeadSize) return PxReleaseLockFile();
  // The busy word is on disk before the deletion, so whoever opens the file in the meantime waits
  // or treats it as missing, and adds no entry to a file about to vanish.
  WriteLe<uint16_t>(image_, kBusyWordOffset, 1);
  MarkChanged();
  PX_TRY(Save());
  file_.Delete().IgnoreError();
  return PxReleaseLockFile();
}

}  // namespace qx::paradox
