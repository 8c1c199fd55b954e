// Opening, creating and closing files.

#include <fcntl.h>

#include <random>

#include "platform/file.h"
#include "platform/internal/file_state.h"
#include "platform/path.h"

namespace qx::platform {
namespace {

using internal::Descriptor;
using internal::Location;
using internal::NativeInfo;
using StatePointer = std::unique_ptr<File::State>;

// An attempt fails when another process creates, deletes or replaces the file meanwhile.
constexpr int kMaxAttempts = 100;

// Opens an entry that was found and records its identity in `file.described`, which HasItsName
// later compares with whatever the path leads to.
Result<Descriptor> OpenExisting(const Location& location, File::State& file) {
  // The share marks are read locks, so even a writer needs read access. Without O_NONBLOCK a pipe
  // would hang the open before it can be refused.
  const int flags = (file.may_write() ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY;
  Result<Descriptor> descriptor = internal::OpenDescriptor(location.native(), flags);
  if (!descriptor.ok()) return descriptor;

  // Examines the opened descriptor, because the path may lead elsewhere by now. The explicit
  // read-only test matters for root, whom the system lets write regardless of the mode.
  const Result<NativeInfo> info = internal::StatIdentity(*descriptor);
  if (!info.ok()) return info.error();
  if (!S_ISREG(info->st_mode) || (file.may_write() && internal::IsReadOnly(*info))) {
    return DosError::kAccessDenied;
  }
  file.described = *info;
  return descriptor;
}

// O_EXCL makes the open fail if the entry has appeared since it was looked up, so that nobody
// else's file is taken for a new one.
Result<Descriptor> CreateNew(const Location& location) {
  return internal::OpenDescriptor(location.native(), O_RDWR | O_CREAT | O_EXCL);
}

// Gives null if the directory entry has changed since `location` was found.
Result<StatePointer> TryOpen(Location location, internal::ShareMarks marks) {
  auto file = std::make_unique<File::State>();
  file->marks = marks;
  file->name_needs_sync = !location.exists;

  Result<Descriptor> descriptor =
      location.exists ? OpenExisting(location, *file) : CreateNew(location);
  // These two mean that a race was lost: the name was taken before it could be created, or went
  // away before it could be opened. Null asks OpenFileState to look again.
  if (descriptor.error() == DosError::kFileExists) return StatePointer();
  if (descriptor.error() == DosError::kFileNotFound) return StatePointer();
  if (!descriptor.ok()) return descriptor.error();
  file->descriptor = std::move(*descriptor);
  file->location = std::move(location);
  file->takes_turns = internal::TakesTurns(file->descriptor);

  // Marks on a file that its holder has just deleted or replaced mean nothing, granted or not.
  const Status claimed = internal::ClaimMarks(file->descriptor, marks, file->takes_turns);
  // Tested before `claimed`, so that a sharing violation on a file that has lost its name leads to
  // another attempt and not to an error.
  if (!file->HasItsName()) return StatePointer();
  if (!claimed.ok()) return claimed.error();
  return file;
}

// Two fixed and six random characters make the base of eight, as in QX4F0ZK9.TMP. With 36 choices
// for each of the six there are about 2.2 billion names.
std::string RandomTemporaryName() {
  constexpr std::string_view kCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  constexpr size_t kBaseLength = 8;
  std::random_device random;
  std::string name = "QX";
  while (name.size() < kBaseLength) name += kCharacters[random() % kCharacters.size()];
  return name + ".TMP";
}

}  // namespace

bool File::State::HasItsName() const {
  const Result<NativeInfo> named = internal::StatIdentity(location.native());
  return named.ok() && HasItsName(*named);
}

// A file that was just created has no `described`, so its descriptor is asked instead. Comparing
// inodes is sound while the descriptor is open, because the system cannot reuse the number until
// then.
bool File::State::HasItsName(const NativeInfo& named) const {
  if (described) return internal::IsSameInode(named, *described);
  const Result<NativeInfo> open = internal::StatIdentity(descriptor);
  return open.ok() && internal::IsSameInode(named, *open);
}

// Without `if_exists` an absent file is an error. kOpen and kTruncate act alike here, as Create
// does the truncating.
Result<StatePointer> internal::OpenFileState(std::string_view path, Access access, Share share,
                                             std::optional<IfExists> if_exists, Spelling spelling) {
  const std::optional<ShareMarks> marks = MarksFor(access, share);
  if (!marks) return DosError::kInvalidAccess;

  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    // Looked up afresh each time, since a null from TryOpen means the last answer was stale. With
    // kFail, a file that another process creates first is found on the next round and gives
    // kFileExists.
    Result<Location> location = LocateNew(path, spelling);
    if (!location.ok()) return location.error();
    if (!location->exists && !if_exists) return DosError::kFileNotFound;
    if (location->exists && if_exists == IfExists::kFail) return DosError::kFileExists;

    Result<StatePointer> file = TryOpen(std::move(*location), *marks);
    if (!file.ok() || *file != nullptr) return file;
  }
  // A link that leads nowhere exists and yet cannot be opened, however often it is tried.
  return if_exists ? DosError::kAccessDenied : DosError::kFileNotFound;
}

// Defaulted here and not in the header, where State is incomplete and unique_ptr could not destroy
// it.
File::File() = default;
File::File(std::unique_ptr<State> state) : state_(std::move(state)) {}
File::File(File&& other) noexcept = default;
File& File::operator=(File&& other) noexcept = default;
File::~File() = default;

Result<File> File::Open(std::string_view path, Access access, Share share) {
  Result<StatePointer> state = internal::OpenFileState(path, access, share);
  if (!state.ok()) return state.error();
  return File(std::move(*state));
}

Result<File> File::Create(std::string_view path, IfExists if_exists, Share share,
                          Spelling spelling) {
  Result<StatePointer> state =
      internal::OpenFileState(path, Access::kReadWrite, share, if_exists, spelling);
  if (!state.ok()) return state.error();

  // Must be read before the state moves into `file`. It tells what the successful attempt found,
  // so a file created by this call is not truncated.
  const bool existed = (*state)->location.exists;
  File file(std::move(*state));
  if (existed && if_exists == IfExists::kTruncate) {
    if (const Status status = file.Truncate(0); !status.ok()) return status.error();
  }
  return file;
}

Result<File> File::CreateUnique(std::string_view directory) {
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    // kFail ensures that an existing file is not opened. Only a name clash leads to another name;
    // other errors go straight back.
    Result<File> file =
        Create(JoinPath(directory, RandomTemporaryName()), IfExists::kFail, Share::kDenyAll);
    if (file.error() != DosError::kFileExists) return file;
  }
  return DosError::kFileExists;
}

Status File::Close() {
  if (!is_open()) return DosError::kInvalidHandle;
  if (state_->is_standard) return kOk;

  // Taking the state out first leaves this object closed whatever follows. An injected fault
  // changes only the result: the locks are still released and the descriptor is still closed.
  const StatePointer file = std::move(state_);
  const Status injected = file->InjectedFault(FileOperation::kClose);
  internal::ReleaseAllLocks(file->descriptor);
  const Status closed = file->descriptor.Close();
  return injected.ok() ? closed : injected;
}

Status File::SetAside() {
  if (!is_open() || state_->is_standard) return DosError::kInvalidHandle;
  internal::ReleaseAllLocks(state_->descriptor);
  // The region locks went with the share marks, so their record must go too. The marks stay in the
  // state for TakeUp to claim again, but the regions are not restored.
  state_->locked_regions.clear();
  return kOk;
}

Status File::TakeUp() {
  if (!is_open() || state_->is_standard) return DosError::kInvalidHandle;
  if (const Status claimed =
          internal::ClaimMarks(state_->descriptor, state_->marks, state_->takes_turns);
      !claimed.ok()) {
    return claimed;
  }
  // Follows the claim, so that the name is judged while the share mode is held. One lookup serves
  // both the identity and the read-only test.
  const Result<NativeInfo> named = internal::StatIdentity(state_->location.native());
  DosError refusal = DosError::kNone;
  if (!named.ok() || !state_->HasItsName(*named)) {
    refusal = DosError::kFileNotFound;
  } else if (state_->may_write() && internal::IsReadOnly(*named)) {
    refusal = DosError::kAccessDenied;
  }
  if (refusal == DosError::kNone) return kOk;
  // Undoes the claim made above, so that a refused file is set aside as before and TakeUp can be
  // tried again.
  internal::ReleaseAllLocks(state_->descriptor);
  return refusal;
}

Result<std::string> ReadWholeFile(std::string_view path) {
  // Denying nothing does not override others: a handle that denies reading still makes this fail.
  Result<File> file = File::Open(path, Access::kRead, Share::kDenyNone);
  if (!file.ok()) return file.error();
  return file->ReadToEnd();
}

}  // namespace qx::platform
