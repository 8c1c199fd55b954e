/*
 * Translates between DOS and native paths, finds the program and Windows directories, and cuts and
 * joins path text. Translation goes through the drive table, and its parsed result is then spelt
 * out as text; an error on the way is handed to the caller. The text functions at the end use
 * neither the drives nor the disk, and those that split or join all rest on the one scan in
 * NameOffset.
 */
#include "platform/path.h"

#include <dlfcn.h>

#include <filesystem>

#include "platform/code_page.h"
#include "platform/internal/configuration.h"
#include "platform/internal/drive_table.h"
#include "platform/internal/location.h"
#include "platform/internal/names.h"

namespace qx::platform {
namespace {

using internal::Drives;
using internal::ParsedPath;

Result<std::string> Spelt(const Result<ParsedPath>& path) {
  if (!path.ok()) return path.error();
  return internal::Spell(*path);
}

Result<std::string> FindLibraryDirectory() {
  Dl_info library;
  // Asks for the library that contains this very function, which need not be the program that
  // started the process.
  if (dladdr(reinterpret_cast<void*>(&FindLibraryDirectory), &library) == 0) {
    return DosError::kPathNotFound;
  }
  return internal::Canonical(std::filesystem::path(library.dli_fname).parent_path().string());
}

// Goes by characters, since the second byte of a double-byte one may look like a "\".
size_t NameOffset(std::string_view path) {
  // Take shortens `rest`, so the difference in size is the offset just after the separator. In
  // "D:\data\X.DB" it becomes 2, 3 and then 8, where the name starts. With no separator it stays 0
  // and the whole path is the name.
  size_t offset = 0;
  std::string_view rest = path;
  while (const std::optional<uint16_t> code = internal::SystemCharMap().Take(rest)) {
    if (*code == '\\' || *code == '/' || *code == ':') offset = path.size() - rest.size();
  }
  return offset;
}

}  // namespace

Result<std::string> FullPath(std::string_view path) { return Spelt(Drives().Parse(path)); }

Result<std::string> DosPathOf(std::string_view native_path) {
  return Spelt(Drives().FromNative(native_path));
}

Result<std::string> NativePathOf(std::string_view path) {
  const Result<internal::Location> location = internal::Locate(path);
  if (!location.ok()) return location.error();
  return location->native();
}

Result<std::string> ProgramDirectory() {
  const Result<std::string> directory = FindLibraryDirectory();
  if (!directory.ok()) return directory.error();
  const Result<int> drive = Drives().DriveAt(*directory);
  if (!drive.ok()) return drive.error();
  // With no names given, only the root of the drive is spelt.
  return internal::Spell({.drive = *drive});
}

Result<std::string> WindowsDirectory() {
  const std::string& directory = internal::CurrentConfiguration().windows_directory;
  // The configured directory is a native path, so it needs translating; the program directory is
  // already in DOS form.
  return directory.empty() ? ProgramDirectory() : DosPathOf(directory);
}

std::string UpperCasePath(std::string_view path) {
  const std::optional<std::string> utf8 = OemToUtf8(path);
  const auto upper = utf8 ? Utf8ToOem(internal::UpperCaseName(*utf8)) : std::nullopt;
  // Text that cannot be converted in either direction comes back unchanged, so callers get no sign
  // of the failure.
  return upper.value_or(std::string(path));
}

std::string_view NamePart(std::string_view path) { return path.substr(NameOffset(path)); }

std::string_view DirectoryPart(std::string_view path) { return path.substr(0, NameOffset(path)); }

std::string JoinPath(std::string_view directory, std::string_view name) {
  std::string path(directory);
  // A name at the end calls for a separator: "D:\data" gives "D:\data\X.DB". "D:" gets none and
  // gives "D:X.DB", which is relative to the drive's current directory.
  if (!NamePart(directory).empty()) path += '\\';
  return path.append(name);
}

}  // namespace qx::platform
