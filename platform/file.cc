// What is done to the contents of an open file. See also file_open.cc and file_names.cc.

#include "platform/file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>

#include "platform/bytes.h"
#include "platform/internal/file_state.h"

namespace qx::platform {
namespace {

using internal::LastError;
using internal::NativeInfo;
using internal::StatusOf;
using internal::Uninterrupted;

// Where a transfer begins: at an offset, or else at the system's position.
using Start = std::optional<uint64_t>;

Start StartAtPosition(const File::State* file) {
  // A standard handle gets no offset and so uses the system's position, as a pipe or terminal has
  // no other. A null file passes through here too, and is refused by the checks that follow.
  return file == nullptr || file->is_standard ? Start() : file->position;
}

Status CheckRead(const File::State* file) {
  if (file == nullptr) return DosError::kInvalidHandle;
  if (!file->may_read()) return DosError::kAccessDenied;
  return file->InjectedFault(FileOperation::kRead);
}

Status CheckWrite(const File::State* file) {
  if (file == nullptr) return DosError::kInvalidHandle;
  if (!file->may_write()) return DosError::kAccessDenied;
  return file->InjectedFault(FileOperation::kWrite);
}

// How far the fault injector lets a file extend that wants to reach `end`.
uint64_t AllowedEnd(const File::State& file, uint64_t end) {
  FaultInjector* injector = internal::CurrentFaultInjector();
  if (injector == nullptr) return end;
  // If the file cannot be examined, its size counts as 0.
  const uint64_t size = internal::Stat(file.descriptor).value_or({}).st_size;
  const uint64_t taken = std::max(size, file.reserved_size);
  // Space already reserved is not asked for again. With a size of 1000, 4096 reserved and an end
  // of 5000, the injector is asked for 904 bytes; if it grants 500, the file may reach 4596.
  return end <= taken ? end : taken + injector->TakeSpace(end - taken);
}

Status CheckResize(const File::State* file, uint64_t size) {
  if (const Status status = CheckWrite(file); !status.ok()) return status;
  // A resize is refused outright when the injector grants too little, whereas WriteTo writes the
  // part that fits.
  return AllowedEnd(*file, size) < size ? DosError::kDiskFull : DosError::kNone;
}

// As under DOS, the bytes that another handle has locked can be neither read nor written. Nobody
// else can hold a lock on a file that this handle denies to all.
Status CheckNotLockedByOthers(const File::State& file, Start start, size_t size) {
  constexpr internal::ShareMarks kDeniesAll = internal::kDeniesReading | internal::kDeniesWriting;
  if (!start || size == 0 || (file.marks & kDeniesAll) == kDeniesAll) return kOk;
  const Result<bool> locked = internal::IsLockedByOthers(file.descriptor, {*start, size});
  if (!locked.ok()) return locked.error();
  return *locked ? DosError::kLockViolation : DosError::kNone;
}

Result<size_t> ReadFrom(const File::State* file, Start start, ByteSpan buffer) {
  if (const Status status = CheckRead(file); !status.ok()) return status.error();
  if (const Status status = CheckNotLockedByOthers(*file, start, buffer.size()); !status.ok()) {
    return status.error();
  }
  const int descriptor = file->descriptor.get();
  size_t done = 0;
  while (done < buffer.size()) {
    const ByteSpan rest = buffer.subspan(done);
    const ssize_t count = Uninterrupted([&] {
      // pread leaves the descriptor's own position alone, so ReadAt does not disturb a Read on the
      // same file.
      return start ? pread(descriptor, rest.data(), rest.size(), *start + done)
                   : read(descriptor, rest.data(), rest.size());
    });
    // An error part-way drops the count of what was read. Read then leaves its position where it
    // was, so the same bytes can be asked for again.
    if (count < 0) return LastError(DosError::kReadFault);
    done += count;
    // A terminal gives a line at a time, and must not be kept waiting for more.
    if (count == 0 || (!start && isatty(descriptor) != 0)) break;
  }
  return done;
}

WriteResult WriteTo(const File::State* file, Start start, ByteView bytes) {
  if (const Status status = CheckWrite(file); !status.ok()) return {status.error(), 0};
  if (const Status status = CheckNotLockedByOthers(*file, start, bytes.size()); !status.ok()) {
    return {status.error(), 0};
  }
  size_t allowed = bytes.size();
  if (start && !bytes.empty()) {
    // A write that begins past the end may be granted less than the gap before it. With a size of
    // 100, a start of 500 and 50 bytes granted, the allowed end is 150; taking the larger of that
    // and the start gives 0 bytes instead of an unsigned wrap.
    allowed = std::max(AllowedEnd(*file, *start + bytes.size()), *start) - *start;
  }

  const int descriptor = file->descriptor.get();
  size_t done = 0;
  while (done < allowed) {
    const ByteView rest = bytes.subspan(done, allowed - done);
    const ssize_t count = Uninterrupted([&] {
      return start ? pwrite(descriptor, rest.data(), rest.size(), *start + done)
                   : write(descriptor, rest.data(), rest.size());
    });
    if (count < 0) return {LastError(DosError::kWriteFault), done};
    // Without this, a descriptor that accepts nothing would keep the loop running for ever. The
    // short count then comes out as kDiskFull.
    if (count == 0) break;
    done += count;
  }
  return {done == bytes.size() ? DosError::kNone : DosError::kDiskFull, done};
}

Result<NativeInfo> Describe(const File::State* file) {
  if (file == nullptr) return DosError::kInvalidHandle;
  return internal::Stat(file->descriptor);
}

Result<uint64_t> SeekStandardHandle(const File::State& file, int64_t offset, SeekOrigin origin) {
  // The origin is cast straight to lseek's argument, so SeekOrigin has to keep this numbering.
  static_assert(SEEK_SET == 0 && SEEK_CUR == 1 && SEEK_END == 2);
  const off_t position = lseek(file.descriptor.get(), offset, static_cast<int>(origin));
  if (position >= 0) return static_cast<uint64_t>(position);
  // DOS lets a device be positioned, to no effect.
  return errno == ESPIPE ? Result<uint64_t>(0) : DosError::kSeekError;
}

bool OverlapsLockedRegion(const File::State& file, uint32_t offset, uint32_t length) {
  // The regions are keyed by offset and do not overlap one another, since Lock refuses that, so
  // testing the nearest one on either side is enough. With 100 to 149 locked, offset 120 is 20
  // past its start, less than 50, and overlaps; offset 150 does not.
  const auto next = file.locked_regions.lower_bound(offset);
  // Distances are compared and not ends, as offset + length can exceed 32 bits.
  if (next != file.locked_regions.end() && next->first - offset < length) return true;
  if (next == file.locked_regions.begin()) return false;
  const auto previous = std::prev(next);
  return offset - previous->first < previous->second;
}

}  // namespace

bool File::is_remote() const { return is_open() && state_->location.remote; }

bool File::is_device() const {
  if (!is_open() || !state_->is_standard) return false;
  // A standard handle redirected to a regular file is no device. One that cannot be examined has
  // mode 0 here and counts as a device.
  return !S_ISREG(Describe(state_.get()).value_or({}).st_mode);
}

const std::string& File::path() const {
  static const std::string kNoPath;
  return is_open() ? state_->location.dos_path : kNoPath;
}

Result<size_t> File::Read(ByteSpan buffer) {
  const Result<size_t> count = ReadFrom(state_.get(), StartAtPosition(state_.get()), buffer);
  // A good count implies an open file, because ReadFrom refuses a null one.
  if (count.ok()) state_->position += *count;
  return count;
}

Result<size_t> File::ReadAt(uint64_t offset, ByteSpan buffer) const {
  return ReadFrom(state_.get(), offset, buffer);
}

WriteResult File::Write(ByteView bytes) {
  const WriteResult result = WriteTo(state_.get(), StartAtPosition(state_.get()), bytes);
  // Counts on failure too: when the disk fills after 300 of 512 bytes, the position moves by 300.
  if (is_open()) state_->position += result.count();
  return result;
}

WriteResult File::WriteAt(uint64_t offset, ByteView bytes) {
  return WriteTo(state_.get(), offset, bytes);
}

Result<std::string> File::ReadToEnd() {
  constexpr size_t kFirstChunk = 4096;
  std::string contents;
  while (true) {
    const size_t done = contents.size();
    // The room doubles each time it is filled. A file of 5000 bytes fills the first 4096, then
    // gives 904 into a buffer of 8192, and that short count ends the loop. A file of exactly 4096
    // bytes takes a second read, which gives 0.
    contents.resize(std::max(2 * done, kFirstChunk));
    const Result<size_t> count = Read(std::as_writable_bytes(std::span(contents)).subspan(done));
    if (!count.ok()) return count.error();
    if (done + *count < contents.size()) {
      contents.resize(done + *count);
      return contents;
    }
  }
}

Result<uint64_t> File::Seek(int64_t offset, SeekOrigin origin) {
  if (!is_open()) return DosError::kInvalidHandle;
  if (origin > SeekOrigin::kEnd) return DosError::kInvalidFunction;
  if (state_->is_standard) return SeekStandardHandle(*state_, offset, origin);

  Result<uint64_t> base = origin == SeekOrigin::kCurrent ? state_->position : 0;
  if (origin == SeekOrigin::kEnd) base = Size();
  if (!base.ok()) return base;
  // Whether too small or too large, a position out of range has its top bit set.
  const uint64_t position = *base + static_cast<uint64_t>(offset);
  if (static_cast<int64_t>(position) < 0) return DosError::kSeekError;
  // Only noted, with no call to the system; the next transfer uses it. It may lie beyond the end
  // of the file.
  state_->position = position;
  return position;
}

Result<uint64_t> File::Size() const {
  const Result<NativeInfo> info = Describe(state_.get());
  if (!info.ok()) return info.error();
  return static_cast<uint64_t>(info->st_size);
}

Status File::Truncate(uint64_t size) {
  if (const Status status = CheckResize(state_.get(), size); !status.ok()) return status;
  // Cutting the file may release the blocks set aside past its end, so a later Reserve has to ask
  // for them from the start.
  state_->reserved_size = 0;
  return StatusOf(Uninterrupted([&] { return ftruncate(state_->descriptor.get(), size); }),
                  DosError::kWriteFault);
}

Status File::Reserve(uint64_t size) {
  if (const Status status = CheckResize(state_.get(), size); !status.ok()) return status;
  if (size <= state_->reserved_size) return kOk;
  const int result = Uninterrupted([&] {
    // KEEP_SIZE leaves Size() as it was. Only the part beyond the last reservation is requested:
    // with 4096 reserved, a call for 10000 asks for 5904 bytes from 4096 on.
    return fallocate(state_->descriptor.get(), FALLOC_FL_KEEP_SIZE, state_->reserved_size,
                     size - state_->reserved_size);
  });
  // A file system that cannot reserve counts as success, so kOk does not promise that the space is
  // there.
  if (result != 0 && errno != EOPNOTSUPP) return LastError(DosError::kWriteFault);
  state_->reserved_size = size;
  return kOk;
}

Status File::Sync() {
  if (!is_open()) return DosError::kInvalidHandle;
  if (is_device()) return kOk;
  Status status = state_->InjectedFault(FileOperation::kSync);
  if (status.ok()) status = StatusOf(fdatasync(state_->descriptor.get()), DosError::kWriteFault);
  // Syncing the contents does not save the file's entry in its directory, so that follows. The
  // flag stays set when this fails, and the next Sync tries again.
  if (status.ok() && state_->name_needs_sync) {
    status = internal::SyncDirectory(state_->location.directory);
    state_->name_needs_sync = !status.ok();
  }
  return status;
}

Result<FileTime> File::ModifiedTime() const {
  const Result<NativeInfo> info = Describe(state_.get());
  if (!info.ok()) return info.error();
  return ToFileTime(internal::LocalTimeAt(info->st_mtime));
}

Status File::SetModifiedTime(FileTime time) {
  if (!is_open()) return DosError::kInvalidHandle;
  const Result<std::time_t> moment = internal::MomentOf(time);
  if (!moment.ok()) return moment.error();
  // The order is fixed by futimens: access time first, here left alone, then modification time.
  const timespec accessed_and_modified[] = {{.tv_nsec = UTIME_OMIT}, {.tv_sec = *moment}};
  return StatusOf(futimens(state_->descriptor.get(), accessed_and_modified));
}

Status File::Lock(uint32_t offset, uint32_t length) {
  if (!is_open()) return DosError::kInvalidHandle;
  if (length == 0) return kOk;
  if (OverlapsLockedRegion(*state_, offset, length)) return DosError::kLockViolation;

  // Noted first, so that running out of memory cannot leave a lock behind.
  const auto region = state_->locked_regions.emplace(offset, length).first;
  const Status status = internal::LockRange(state_->descriptor, state_->may_write(),
                                            {offset, length}, state_->takes_turns);
  // Taken back on failure, so that the record lists no region that is not locked.
  if (!status.ok()) state_->locked_regions.erase(region);
  return status;
}

Status File::Unlock(uint32_t offset, uint32_t length) {
  if (!is_open()) return DosError::kInvalidHandle;
  if (length == 0) return kOk;
  const auto region = state_->locked_regions.find(offset);
  // A region is unlocked as it was locked, not in part: after locking 50 bytes at 100, both 20
  // bytes at 100 and 10 bytes at 110 are refused.
  if (region == state_->locked_regions.end() || region->second != length) {
    return DosError::kLockViolation;
  }
  const Status status = internal::UnlockRange(state_->descriptor, {offset, length});
  // Kept when the system call fails, so that Unlock can be tried again.
  if (status.ok()) state_->locked_regions.erase(region);
  return status;
}

}  // namespace qx::platform
