// Open files, with the share modes and region locks of DOS.
//
// Share modes and locks belong to the open file. They hold between two handles in one process as
// they do between processes, and they end when the file is closed or its process dies.
// Paths are DOS paths (see path.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/result.h"

namespace qx::platform {

// The values of Access, Share and SeekOrigin are those of DOS, so they can be cast from its flags.
// Any other value is refused with an error.
enum class Access : uint8_t { kRead = 0, kWrite = 1, kReadWrite = 2 };

// What other handles may not do while this one is open.
enum class Share : uint8_t {
  kCompatibility = 0x00,  // Denies nothing.
  kDenyAll = 0x10,
  kDenyWrite = 0x20,
  kDenyRead = 0x30,
  kDenyNone = 0x40,
};

enum class SeekOrigin : uint8_t { kStart = 0, kCurrent = 1, kEnd = 2 };

// What File::Create does about a file that is there already, in whatever case.
enum class IfExists : uint8_t { kTruncate, kOpen, kFail };

// How a new directory entry is spelt. Upper case makes users who race for a name meet in one file.
enum class Spelling : uint8_t { kUpperCase, kAsGiven };

// The outcome of a write: ok() only when every byte was written.
class [[nodiscard]] WriteResult : public Status {
 public:
  WriteResult(DosError error, size_t count) : Status(error), count_(count) {}

  // The bytes that reached the file, which may be some even when the disk ran full.
  size_t count() const { return count_; }

 private:
  size_t count_;
};

// An open file, closed on destruction. Nothing is buffered: every read and write goes to the
// system.
//
// On a closed file every operation gives kInvalidHandle. One that the access mode does not allow
// gives kAccessDenied.
class File {
 public:
  // Opens an existing file. Gives kFileNotFound, kPathNotFound, kSharingViolation, or kAccessDenied
  // for a directory and for write access to a read-only file (even as root).
  static Result<File> Open(std::string_view path, Access access, Share share);

  // Creates a file and opens it for reading and writing. IfExists::kFail gives kFileExists. A file
  // that exists keeps its spelling, and is truncated only once the share mode has been granted.
  static Result<File> Create(std::string_view path, IfExists if_exists, Share share,
                             Spelling spelling = Spelling::kUpperCase);

  // Creates a file in `directory` under an unused 8.3 name that ends in ".TMP", open for reading
  // and writing and denying all. It stays until it is deleted or renamed; path() gives its name.
  static Result<File> CreateUnique(std::string_view directory);

  File();  // A closed file.
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  ~File();

  bool is_open() const { return state_ != nullptr; }
  bool is_remote() const;  // It was opened through a drive that is marked remote.
  bool is_device() const;  // It is a standard handle on a terminal or a pipe (see file_handle.h).

  // The full DOS path; empty for a closed file and for a standard handle.
  const std::string& path() const;

  // Reads fill the buffer unless the file ends first, and give the count read. A read or write
  // that touches a byte that another handle has locked gives kLockViolation and moves nothing. The
  // `At` forms leave the position alone; the others advance it.
  Result<size_t> Read(std::span<std::byte> buffer);
  Result<size_t> ReadAt(uint64_t offset, std::span<std::byte> buffer) const;

  // Gives kDiskFull when the disk or the quota runs out. Writing no bytes does nothing.
  WriteResult Write(std::span<const std::byte> bytes);
  WriteResult Write(std::string_view text) { return Write(std::as_bytes(std::span(text))); }
  WriteResult WriteAt(uint64_t offset, std::span<const std::byte> bytes);

  // Everything from the position to the end of the file.
  Result<std::string> ReadToEnd();

  // Gives the new position, which may lie beyond the end. One before the start gives kSeekError.
  Result<uint64_t> Seek(int64_t offset, SeekOrigin origin = SeekOrigin::kStart);
  Result<uint64_t> Tell() { return Seek(0, SeekOrigin::kCurrent); }

  Result<uint64_t> Size() const;

  // Cuts the file to `size` bytes, or extends it with zeros. The position stays.
  Status Truncate(uint64_t size);

  // Sets disk space aside for the first `size` bytes without growing the file, so that writing them
  // cannot find the disk full. Does nothing on a file system that cannot reserve.
  Status Reserve(uint64_t size);

  // Returns once the contents, and the name of a file that this handle created, are on the disk.
  Status Sync();

  Result<FileTime> ModifiedTime() const;
  Status SetModifiedTime(FileTime time);  // kInvalidParameter for a date such as 31 February.

  // Region locks are exclusive, never wait, may lie beyond the end and need no write access.
  // Locking a range that overlaps a locked one gives kLockViolation, even through the same handle.
  // So does unlocking anything but exactly a range that this handle locked.
  // An empty range locks and unlocks nothing, and always succeeds.
  Status Lock(uint32_t offset, uint32_t length);
  Status Unlock(uint32_t offset, uint32_t length);

  // Gives up the share mode and every region lock, and keeps only the descriptor: to every other
  // handle the file is then as good as closed. Until it is taken up again, only Close may follow.
  Status SetAside();

  // Claims the share mode again, as Open would. Also gives kFileNotFound if the path no longer
  // leads to this file, and kAccessDenied if the file has become read-only and this handle writes.
  // After a failure the file is still set aside.
  Status TakeUp();

  // Deletes the file and then closes it, so that nobody can open it in between. Gives
  // kSharingViolation if another handle has it open and kAccessDenied if it is read-only; after a
  // failure it is still open.
  Status Delete();

  // Puts `replacement` in this file's place: it gets this file's permissions, is synced and takes
  // over the name in one step, and the directory is synced. A crash leaves one file or the other.
  // This handle is then closed, and `replacement` stays open under its new name.
  //
  // Fails as Delete does, or with kNotSameDevice, leaving both files open under their names. Only
  // if the directory cannot be synced at the very end are both closed, the replacement in place.
  Status ReplaceWith(File& replacement);

  // Closes the file whatever the result. An error means that written data may have been lost.
  Status Close();

  struct State;  // The platform's own; see internal/file_state.h.
  explicit File(std::unique_ptr<State> state);

 private:
  std::unique_ptr<State> state_;
};

// The contents of a file, read through a handle that denies nothing.
Result<std::string> ReadWholeFile(std::string_view path);

}  // namespace qx::platform
