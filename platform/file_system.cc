// Asking about files by name. Deleting and renaming are in file_names.cc.

#include "platform/file_system.h"

#include <fcntl.h>

#include <vector>

#include "platform/environment.h"
#include "platform/internal/location.h"
#include "platform/internal/names.h"
#include "platform/path.h"

namespace qx::platform {
namespace {

using internal::Location;
using internal::NativeInfo;

// A path that cannot be translated and a file that cannot be described both come back as an error,
// so callers have one result to check.
Result<NativeInfo> StatDosPath(std::string_view path) {
  const Result<std::string> native = NativePathOf(path);
  if (!native.ok()) return native.error();
  return internal::Stat(*native);
}

// Where to look for `name`, beginning with an empty text for the name as it stands.
std::vector<std::string> SearchDirectories(std::string_view name) {
  std::vector<std::string> directories = {""};
  if (!DirectoryPart(name).empty()) return directories;
  // A directory that gives an error is left out, and the search goes on with the rest.
  for (const Result<std::string>& directory : {WindowsDirectory(), ProgramDirectory()}) {
    if (directory.ok()) directories.push_back(*directory);
  }
  if (const char* list = GetEnvironment("PATH")) {
    for (const std::string_view entry : SearchListEntries(list)) directories.emplace_back(entry);
  }
  return directories;
}

}  // namespace

Result<FileInfo> GetFileInfo(std::string_view path) {
  const Result<Location> location = internal::Locate(path);
  if (!location.ok()) return location.error();
  // Locate also succeeds when only the last name is missing, so it is this call that reports a
  // missing file.
  const Result<NativeInfo> info = internal::Stat(location->native());
  if (!info.ok()) return info.error();
  return internal::DescribeFile(location->name, *info);
}

// Any failure counts as absence, including a directory that may not be searched.
bool FileExists(std::string_view path) { return internal::LocateFileOrImage(path).ok(); }

bool DirectoryExists(std::string_view path) { return internal::LocateDirectory(path).ok(); }

// Only the last name is replaced; the directory part comes back as the caller wrote it. If the
// disk holds "Readme.txt", "C:\DATA\README.TXT" becomes "C:\DATA\Readme.txt".
std::string AsOnDisk(std::string_view path) {
  const Result<Location> location = internal::Locate(path);
  const auto name = location.ok() ? internal::SpellName(location->name) : std::nullopt;
  return name ? std::string(DirectoryPart(path)) + *name : std::string(path);
}

bool IsSameFile(std::string_view first, std::string_view second) {
  const Result<NativeInfo> a = StatDosPath(first);
  const Result<NativeInfo> b = StatDosPath(second);
  // Both must exist: two equal paths to a missing file give false.
  return a.ok() && b.ok() && internal::IsSameInode(*a, *b);
}

Result<std::string> SearchForFile(std::string_view name) {
  for (const std::string& directory : SearchDirectories(name)) {
    const std::string candidate = JoinPath(directory, name);
    if (FileExists(candidate)) return FullPath(candidate);
  }
  return DosError::kFileNotFound;
}

Status SetReadOnly(std::string_view path, bool read_only) {
  const Result<std::string> native = NativePathOf(path);
  if (!native.ok()) return native.error();
  const Result<NativeInfo> info = internal::Stat(*native);
  if (!info.ok()) return info.error();
  if (S_ISDIR(info->st_mode)) return DosError::kAccessDenied;
  // Only the owner's write bit changes, so 0664 becomes 0464 and can be turned back. st_mode also
  // holds the file type, which ALLPERMS masks off for chmod: 0100644 is passed on as 0444.
  const mode_t mode = read_only ? info->st_mode & ~S_IWUSR : info->st_mode | S_IWUSR;
  return internal::StatusOf(chmod(native->c_str(), mode & ALLPERMS));
}

Status CopyPermissions(std::string_view from, std::string_view to) {
  const Result<NativeInfo> model = StatDosPath(from);
  if (!model.ok()) return model.error();
  const Result<std::string> native = NativePathOf(to);
  if (!native.ok()) return native.error();
  // O_NONBLOCK keeps the open from waiting for a writer if `to` is a FIFO, and O_NOCTTY keeps a
  // terminal from becoming the controlling one. From here on the descriptor stands for the file,
  // so a rename in between cannot send the permissions to another.
  const auto target = internal::OpenDescriptor(*native, O_RDONLY | O_NONBLOCK | O_NOCTTY);
  if (!target.ok()) return target.error();
  return internal::ApplyPermissions(*model, *target);
}

}  // namespace qx::platform
