// Small helpers over the system's calls.
#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/result.h"

namespace qx::platform::internal {

// The DOS error for an errno value, or `otherwise` when DOS has none that fits.
DosError ErrorFor(int error_number, DosError otherwise = DosError::kGeneralFailure);

inline DosError LastError(DosError otherwise = DosError::kGeneralFailure) {
  return ErrorFor(errno, otherwise);
}

// The outcome of a call that answers 0 for success and sets errno.
inline Status StatusOf(int result, DosError otherwise = DosError::kGeneralFailure) {
  return result == 0 ? DosError::kNone : LastError(otherwise);
}

// Repeats a system call for as long as a signal interrupts it.
template <typename Call>
auto Uninterrupted(Call call) {
  auto result = call();
  while (result < 0 && errno == EINTR) result = call();
  return result;
}

// Owns a file descriptor, or nothing when it is negative.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int number) : number_(number) {}
  Descriptor(Descriptor&& other) noexcept : number_(std::exchange(other.number_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(number_, other.number_);
    return *this;
  }
  ~Descriptor() { Close().IgnoreError(); }

  bool is_open() const { return number_ >= 0; }
  int get() const { return number_; }
  Status Close();

 private:
  int number_ = -1;
};

// open(2), always with O_CLOEXEC. A new file's mode is 0666 less the umask.
Result<Descriptor> OpenDescriptor(const std::string& native_path, int flags);

Status SyncDirectory(const std::string& native_directory);

// The names in a directory but for "." and "..", in no order.
Result<std::vector<std::string>> ReadDirectory(const std::string& native_directory);

std::string JoinNative(std::string_view directory, std::string_view name);

// These follow symbolic links.
using NativeInfo = struct stat;
Result<NativeInfo> Stat(const std::string& native_path);
Result<NativeInfo> Stat(const Descriptor& descriptor);
// Only the device, inode and mode, which tell which file a name leads to and whether it may be
// written. The file's times stay unasked: once they have been read, the system gives the file's
// next write a finer change time, and a sync then writes the inode as well as the data.
Result<NativeInfo> StatIdentity(const std::string& native_path);
Result<NativeInfo> StatIdentity(const Descriptor& descriptor);
bool IsDirectory(const std::string& native_path);

inline bool IsSameInode(const NativeInfo& a, const NativeInfo& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The platform tests this itself, because the system does not hold root to it.
inline bool IsReadOnly(const NativeInfo& info) { return (info.st_mode & S_IWUSR) == 0; }

// Gives a file the permission bits of `model` and, as far as allowed, its owner and group.
Status ApplyPermissions(const NativeInfo& model, const Descriptor& file);

FileInfo DescribeFile(std::string_view name, const NativeInfo& info);

LocalTime LocalTimeAt(std::time_t moment);
Result<std::time_t> MomentOf(FileTime time);

}  // namespace qx::platform::internal
