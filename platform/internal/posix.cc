/*
 * Wraps system calls so that failures come back as DOS errors and descriptors have an owner. Most
 * failures pass through ErrorFor, which reads errno right after the failing call, before another
 * call can change it. The rest reads directories, tells files apart, copies permissions, and
 * converts between system and DOS times in the local time zone.
 */
#include "platform/internal/posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <memory>

namespace qx::platform::internal {
namespace {

constexpr int kTmBaseYear = 1900;

struct DirectoryCloser {
  void operator()(DIR* directory) const { closedir(directory); }
};

}  // namespace

DosError ErrorFor(int error_number, DosError otherwise) {
  switch (error_number) {
    case ENOENT:
      return DosError::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return DosError::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return DosError::kTooManyFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
    case EBUSY:
      return DosError::kAccessDenied;
    case EBADF:
      return DosError::kInvalidHandle;
    case ENOMEM:
      return DosError::kOutOfMemory;
    case ENOEXEC:
      return DosError::kBadFormat;
    case EXDEV:
      return DosError::kNotSameDevice;
    case EROFS:
      return DosError::kWriteProtected;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return DosError::kDiskFull;
    case EEXIST:
      return DosError::kFileExists;
    default:
      // The caller's fallback serves only here. A failed sync with kWriteFault as fallback gives
      // that for EIO, but still kDiskFull for ENOSPC.
      return otherwise;
  }
}

// The number is cleared before the outcome is known. A second Close or the destructor then finds
// nothing, and cannot close a number that has meanwhile been given to another file.
Status Descriptor::Close() {
  if (!is_open()) return kOk;
  // The descriptor is gone even after an interruption, so that is neither repeated nor a failure.
  if (close(std::exchange(number_, -1)) == 0 || errno == EINTR) return kOk;
  return LastError(DosError::kWriteFault);
}

Result<Descriptor> OpenDescriptor(const std::string& native_path, int flags) {
  const int number =
      Uninterrupted([&] { return open(native_path.c_str(), flags | O_CLOEXEC, DEFFILEMODE); });
  // An errno without a DOS match also reads as kAccessDenied here, and SyncDirectory passes over
  // that error.
  if (number < 0) return LastError(DosError::kAccessDenied);
  return Descriptor(number);
}

Status SyncDirectory(const std::string& native_directory) {
  const Result<Descriptor> directory = OpenDescriptor(native_directory, O_RDONLY | O_DIRECTORY);
  // A directory that may be written but not read cannot be synced, nor can some file systems'.
  if (directory.error() == DosError::kAccessDenied) return kOk;
  if (!directory.ok()) return directory.error();
  if (fsync(directory->get()) == 0 || errno == EINVAL) return kOk;
  return LastError(DosError::kWriteFault);
}

Result<std::vector<std::string>> ReadDirectory(const std::string& native_directory) {
  const std::unique_ptr<DIR, DirectoryCloser> directory(opendir(native_directory.c_str()));
  // What is missing here is the directory itself, so ErrorFor's kFileNotFound would mislead.
  if (directory == nullptr) return errno == ENOENT ? DosError::kPathNotFound : LastError();

  std::vector<std::string> names;
  while (true) {
    // readdir gives null both at the end and on failure, and only errno tells them apart. It is
    // cleared in each round because adding a name may have changed it.
    errno = 0;
    const dirent* entry = readdir(directory.get());
    if (entry == nullptr) break;
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  if (errno != 0) return LastError(DosError::kReadFault);
  return names;
}

// An empty name leaves the directory as it is. "/a" and "b" give "/a/b", and "/" and "b" give "/b"
// without a doubled slash. An empty directory gives a path from the root.
std::string JoinNative(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (!name.empty() && !path.ends_with('/')) path += '/';
  return path.append(name);
}

Result<NativeInfo> Stat(const std::string& native_path) {
  NativeInfo info;
  if (stat(native_path.c_str(), &info) != 0) return LastError();
  return info;
}

Result<NativeInfo> Stat(const Descriptor& descriptor) {
  NativeInfo info;
  if (fstat(descriptor.get(), &info) != 0) return LastError();
  return info;
}

namespace {

// statx(2) of `path` under `directory` with `flags`, or stat(2) through `fallback` where the system
// cannot leave the times out. Some sandboxes refuse statx with EPERM rather than ENOSYS.
template <typename Fallback>
Result<NativeInfo> StatIdentityAt(int directory, const char* path, int flags, Fallback fallback) {
  constexpr unsigned kIdentity = STATX_TYPE | STATX_MODE | STATX_INO;
  struct statx found;
  if (statx(directory, path, flags, kIdentity, &found) != 0) {
    return errno == ENOSYS || errno == EPERM ? fallback() : Result<NativeInfo>(LastError());
  }
  // A file system may leave out what was asked for, and the mask tells what it really filled in.
  if ((found.stx_mask & kIdentity) != kIdentity) return fallback();
  // The other fields stay zero, among them size, owner and times. So this result must not go to
  // DescribeFile or ApplyPermissions, although the fallback would have filled them.
  NativeInfo info = {};
  info.st_dev = makedev(found.stx_dev_major, found.stx_dev_minor);
  info.st_ino = found.stx_ino;
  info.st_mode = found.stx_mode;
  return info;
}

}  // namespace

Result<NativeInfo> StatIdentity(const std::string& native_path) {
  return StatIdentityAt(AT_FDCWD, native_path.c_str(), 0, [&] { return Stat(native_path); });
}

Result<NativeInfo> StatIdentity(const Descriptor& descriptor) {
  // With AT_EMPTY_PATH an empty path means the descriptor itself.
  return StatIdentityAt(descriptor.get(), "", AT_EMPTY_PATH, [&] { return Stat(descriptor); });
}

bool IsDirectory(const std::string& native_path) {
  const Result<NativeInfo> info = Stat(native_path);
  // A path that cannot be examined, such as a broken link, counts as no directory.
  return info.ok() && S_ISDIR(info->st_mode);
}

Status ApplyPermissions(const NativeInfo& model, const Descriptor& file) {
  // Only root may give a file away, but anyone may hand it to a group of their own.
  constexpr auto kSameOwner = static_cast<uid_t>(-1);
  // An owner of -1 tells fchown to leave the owner alone, so the second round changes the group
  // only. If that fails too, the file keeps what it has and this is no error.
  for (const uid_t owner : {model.st_uid, kSameOwner}) {
    if (fchown(file.get(), owner, model.st_gid) == 0) break;
  }
  // ACCESSPERMS is 0777, so set-user-ID, set-group-ID and sticky bits are not copied: 04755
  // becomes 0755.
  return StatusOf(fchmod(file.get(), model.st_mode & ACCESSPERMS));
}

// `name` must be the last name alone and not a path, because its first character decides whether
// the file is hidden. A directory gets neither a size nor the read-only attribute.
FileInfo DescribeFile(std::string_view name, const NativeInfo& info) {
  FileInfo file = {.modified = ToFileTime(LocalTimeAt(info.st_mtime))};
  if (S_ISDIR(info.st_mode)) {
    file.attributes = kAttributeDirectory;
  } else {
    file.attributes = kAttributeArchive | (IsReadOnly(info) ? kAttributeReadOnly : 0);
    file.size = info.st_size;
  }
  if (name.starts_with('.')) file.attributes |= kAttributeHidden;
  return file;
}

LocalTime LocalTimeAt(std::time_t moment) {
  std::tm fields = {};
  localtime_r(&moment, &fields);
  // The system counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
  return {.year = fields.tm_year + kTmBaseYear,
          .month = fields.tm_mon + 1,
          .day = fields.tm_mday,
          .hour = fields.tm_hour,
          .minute = fields.tm_min,
          .second = fields.tm_sec};
}

Result<std::time_t> MomentOf(FileTime time) {
  namespace chrono = std::chrono;
  const LocalTime local = ToLocalTime(time);
  const auto date = chrono::year(local.year) / local.month / local.day;
  // mktime would accept 30 February and quietly move it into March, so impossible dates are
  // refused first.
  if (!date.ok() || local.hour > 23 || local.minute > 59 || local.second > 59) {
    return DosError::kInvalidParameter;
  }
  // With tm_isdst at -1, mktime finds out for itself whether summer time applies.
  std::tm fields = {.tm_sec = local.second,
                    .tm_min = local.minute,
                    .tm_hour = local.hour,
                    .tm_mday = local.day,
                    .tm_mon = local.month - 1,
                    .tm_year = local.year - kTmBaseYear,
                    .tm_isdst = -1};
  return std::mktime(&fields);
}

}  // namespace qx::platform::internal
