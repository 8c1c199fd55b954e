// Opening, positioning, locking and closing files.

#include "services/common/file_open.h"
#include "services/syssvc/routines.h"

namespace qx::syssvc {
namespace {

using services::FileOf;

// The DOS error code for an invalid function, given for an origin that does not exist.
constexpr int16_t kInvalidFunction = 1;

}  // namespace

// The handle is set to SVC_NO_FILE before anything can fail, so after an error the caller never
// finds a stale value in it.
int16_t SvcFileOpen(const char* name, uint16_t flags, SvcFileHandle* file) {
  *file = SVC_NO_FILE;
  return GuardDos([&] {
    const platform::Result<SvcFileHandle> opened =
        services::OpenWithSearch(name, flags, HostPath());
    if (opened.ok()) *file = *opened;
    return opened.code();
  });
}

int16_t SvcFileClose(SvcFileHandle file) {
  return GuardDos([&] { return services::CloseFile(file).code(); });
}

int16_t SvcFileSeek(SvcFileHandle file, int32_t offset, uint16_t origin) {
  // Tested before the cast below, so that no number outside the enumeration reaches Seek. The
  // origin is unsigned and needs no lower bound.
  if (origin > SEEK_FROM_END) return kInvalidFunction;
  return GuardDos(
      [&] { return FileOf(file).Seek(offset, static_cast<platform::SeekOrigin>(origin)).code(); });
}

int16_t SvcFileTell(SvcFileHandle file, uint32_t* position) {
  return GuardDos([&] {
    const platform::Result<uint64_t> told = FileOf(file).Tell();
    // On an error the caller's position keeps its old value, so the returned code has to be
    // checked first.
    if (told.ok()) *position = static_cast<uint32_t>(*told);
    return told.code();
  });
}

int16_t SvcFileLock(SvcFileHandle file, uint32_t offset, uint32_t length) {
  return GuardDos([&] { return FileOf(file).Lock(offset, length).code(); });
}

int16_t SvcFileUnlock(SvcFileHandle file, uint32_t offset, uint32_t length) {
  return GuardDos([&] { return FileOf(file).Unlock(offset, length).code(); });
}

int16_t SvcFileCommit(SvcFileHandle file) {
  return GuardDos([&] { return FileOf(file).Sync().code(); });
}

// The result is an answer, 1 or 0, and not an error code as in the other routines here.
int16_t SvcFileIsRemote(SvcFileHandle file) {
  return services::HasFlag(file, FILE_IS_REMOTE) ? 1 : 0;
}

}  // namespace qx::syssvc
