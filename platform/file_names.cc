// Deleting, renaming and replacing. Each is done while holding the file exclusively, so that no
// handle is ever left on a file that has lost its name.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/code_page.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/internal/file_state.h"
#include "platform/path.h"

namespace qx::platform {
namespace {

using internal::Location;
using internal::NativeInfo;
using internal::ShareMarks;
using internal::StatusOf;

// Denies all for as long as it exists, whatever share mode the file was opened with.
class SoleUse {
 public:
  // Claims just the denials that the file's own marks lack, so a file that already denies both
  // adds none. The members must stay declared in this order, because status_ is computed from
  // added_.
  explicit SoleUse(const File::State& file)
      : file_(file),
        added_((internal::kDeniesReading | internal::kDeniesWriting) & ~file.marks),
        status_(file.is_standard
                    ? DosError::kAccessDenied
                    : internal::ClaimMarks(file.descriptor, added_, file.takes_turns)) {
    // Checked after the claim: until then another process could have moved the name to a different
    // file, and the callers go on to act on the path.
    if (status_.ok() && !file.HasItsName()) status_ = DosError::kFileNotFound;
  }
  SoleUse(const SoleUse&) = delete;
  SoleUse& operator=(const SoleUse&) = delete;
  // Gives back only what was added, so the share mode from the open outlives this object.
  ~SoleUse() { internal::ReleaseMarks(file_.descriptor, added_); }

  Status status() const { return status_; }

 private:
  const File::State& file_;
  ShareMarks added_;
  Status status_;
};

// Describes a file that is about to be deleted or replaced, unless it is read-only.
Result<NativeInfo> DescribeDoomed(const File::State& file) {
  // Asks the descriptor and not the path, so the answer is about the file that is held. MoveOver
  // also takes the permissions for the replacement from it.
  Result<NativeInfo> info = internal::Stat(file.descriptor);
  if (info.ok() && internal::IsReadOnly(*info)) return DosError::kAccessDenied;
  return info;
}

// The claim comes before the read-only test and lasts until the name is gone, since the result of
// unlink is computed before sole_use is destroyed.
Status Unlink(const File::State& file) {
  const SoleUse sole_use(file);
  if (!sole_use.status().ok()) return sole_use.status();
  if (const Result<NativeInfo> info = DescribeDoomed(file); !info.ok()) return info.error();
  return StatusOf(unlink(file.location.native().c_str()));
}

// Unlike File::Sync this covers the permissions too, and leaves the passing name alone.
Status SyncBeforeMoving(const File::State& file) {
  if (const Status status = file.InjectedFault(FileOperation::kSync); !status.ok()) return status;
  return StatusOf(fsync(file.descriptor.get()), DosError::kWriteFault);
}

// An entry that appears after `target` was located is caught by RENAME_NOREPLACE. Its EEXIST
// becomes kAccessDenied, the same answer as for a target known to exist.
Status MoveToFreeName(const File::State& file, const Location& target) {
  if (target.exists) return DosError::kAccessDenied;
  if (const Status status = file.InjectedFault(FileOperation::kRename); !status.ok()) return status;

  const std::string from = file.location.native();
  const std::string to = target.native();
  int result = renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  // Some file systems lack the flag; there the test above has to do.
  if (result != 0 && errno == EINVAL) result = std::rename(from.c_str(), to.c_str());
  return result != 0 && errno == EEXIST ? DosError::kAccessDenied : StatusOf(result);
}

// Replacing a link would leave the old contents where the link leads.
Result<Location> FollowLinks(Location location) {
  // If /a/X.TXT is a link to /b/Y.TXT, the directory becomes /b and the name Y.TXT, so the rename
  // hits the real file and the link stays. The DOS path is not touched.
  const Result<std::string> real = internal::Canonical(location.native());
  if (!real.ok()) return real.error();
  const std::filesystem::path path(*real);
  location.directory = path.parent_path();
  location.name = path.filename();
  return location;
}

// Holds both files exclusively and does all that can fail before the rename, so an early return
// leaves both names as they were. `source` may have its new permissions by then.
Status MoveOver(File::State& source, const File::State& target) {
  const SoleUse target_use(target);
  if (!target_use.status().ok()) return target_use.status();
  const SoleUse source_use(source);
  if (!source_use.status().ok()) return source_use.status();
  const Result<NativeInfo> info = DescribeDoomed(target);
  if (!info.ok()) return info.error();
  Result<Location> place = FollowLinks(target.location);
  if (!place.ok()) return place.error();

  // Permissions go on before the sync, so that they are on the disk when the name changes hands.
  Status status = internal::ApplyPermissions(*info, source.descriptor);
  if (status.ok()) status = SyncBeforeMoving(source);
  if (status.ok()) status = source.InjectedFault(FileOperation::kRename);
  if (!status.ok()) return status;

  status = StatusOf(std::rename(source.location.native().c_str(), place->native().c_str()));
  // The state must follow the file to its new name, or HasItsName would look for it under the old
  // one. After a failed rename the old location still holds.
  if (status.ok()) source.location = std::move(*place);
  return status;
}

// Takes no SoleUse because ReplaceFile has opened the source with kDenyAll. The contents are
// synced before the move and the directory after it, so the new name does not reach the disk ahead
// of its data.
Status ReplaceAbsentFile(const File::State& source, std::string_view to, Spelling spelling) {
  const Result<Location> target = internal::LocateNew(to, spelling);
  if (!target.ok()) return target.error();
  Status status = SyncBeforeMoving(source);
  if (status.ok()) status = MoveToFreeName(source, *target);
  return status.ok() ? internal::SyncDirectory(target->directory) : status;
}

}  // namespace

// Closing waits until Unlink has returned, since its SoleUse refers to this state. Nobody can slip
// in between, as the name is already gone.
Status File::Delete() {
  if (!is_open()) return DosError::kInvalidHandle;
  const Status status = Unlink(*state_);
  if (status.ok()) state_.reset();
  return status;
}

Status File::ReplaceWith(File& replacement) {
  if (!is_open() || !replacement.is_open()) return DosError::kInvalidHandle;
  // With one object on both sides, the reset of state_ below would also clear replacement.state_,
  // which is used straight after.
  if (&replacement == this) return DosError::kInvalidParameter;
  if (const Status status = MoveOver(*replacement.state_, *state_); !status.ok()) return status;
  state_.reset();

  // The directory sync that follows settles the new name, so a later Sync need not. If it fails,
  // the state is dropped anyway.
  replacement.state_->name_needs_sync = false;
  const Status synced = internal::SyncDirectory(replacement.state_->location.directory);
  // A caller tidies up after a failure by deleting the replacement, which is now the only copy.
  if (!synced.ok()) replacement.state_.reset();
  return synced;
}

// Read access is enough to unlink. A read-only file therefore opens here and is refused with
// kAccessDenied by Delete.
Status DeleteFile(std::string_view path) {
  Result<File> file = File::Open(path, Access::kRead, Share::kDenyAll);
  return file.ok() ? file->Delete() : file.error();
}

// The source stays open and denies all until the function returns. Since it is opened for reading
// and MoveToFreeName does not test permissions, a read-only file can be renamed.
Status RenameFile(std::string_view from, std::string_view to, Spelling spelling) {
  const auto source = internal::OpenFileState(from, Access::kRead, Share::kDenyAll);
  if (!source.ok()) return source.error();
  const Result<Location> target = internal::LocateNew(to, spelling);
  if (!target.ok()) return target.error();
  return MoveToFreeName(**source, *target);
}

Status RenameFileExactly(std::string_view from, std::string_view to) {
  const auto source = internal::OpenFileState(from, Access::kRead, Share::kDenyAll);
  if (!source.ok()) return source.error();
  Result<Location> target = internal::Locate(to);
  if (!target.ok()) return target.error();
  // If Locate finds readme.txt for a request of README.TXT, the spellings differ and the target
  // counts as free, which allows a change of case alone. An identical spelling keeps `exists` and
  // is refused.
  const std::optional<std::string> name = OemToUtf8(NamePart(target->dos_path));
  if (name && *name != target->name) {
    target->name = *name;
    target->exists = false;
  }
  return MoveToFreeName(**source, *target);
}

// The source is opened first and denies all, so naming the same file twice fails at the second
// open. Only kFileNotFound leads to the plain move; a missing directory is returned as an error.
Status ReplaceFile(std::string_view from, std::string_view to, Spelling spelling) {
  auto source = internal::OpenFileState(from, Access::kRead, Share::kDenyAll);
  if (!source.ok()) return source.error();
  Result<File> target = File::Open(to, Access::kRead, Share::kDenyAll);
  if (target.error() == DosError::kFileNotFound) return ReplaceAbsentFile(**source, to, spelling);
  if (!target.ok()) return target.error();
  // Takes the state over from `source`, so the replacement is closed when this function returns.
  File replacement(std::move(*source));
  return target->ReplaceWith(replacement);
}

}  // namespace qx::platform
