/*
 * Finds the native file or directory that a DOS path means, where the disk may spell names in
 * another case. Locate lets the drive table take the path apart and tries it exactly as spelt.
 * Failing that, Descend walks down from the drive's root, and FindEntry settles the spelling of
 * one name at a time. A missing directory is an error, but a missing last name is not: Locate then
 * returns with `exists` false, which lets callers create the file.
 */
#include "platform/internal/location.h"

#include <algorithm>
#include <optional>
#include <span>

#include "platform/ascii.h"
#include "platform/internal/names.h"

namespace qx::platform::internal {
namespace {

constexpr std::string_view kDosProgramExtension = ".EXE";

// A link counts as an entry even if it leads nowhere.
Status CheckEntry(const std::string& native_path) {
  NativeInfo info;
  return StatusOf(lstat(native_path.c_str(), &info));
}

Result<std::string> FindByListing(const std::string& directory, const std::string& name) {
  Result<std::vector<std::string>> entries = ReadDirectory(directory);
  // In a directory that may be entered but not read, only the usual spellings can be found.
  if (entries.error() == DosError::kAccessDenied) return DosError::kFileNotFound;
  if (!entries.ok()) return entries.error();

  std::erase_if(*entries, [&](const std::string& entry) {
    // An entry that matches but has no DOS spelling is passed over.
    return !NamesMatch(entry, name) || !SpellName(entry);
  });
  if (entries->empty()) return DosError::kFileNotFound;
  // Several entries may differ only in case. Taking the least in byte order makes the choice
  // independent of the listing's order: of "Readme.Txt" and "README.Txt" it is the second.
  return std::ranges::min(*entries);
}

// The spelling that `name` has in `directory`, or kFileNotFound.
Result<std::string> FindEntry(const std::string& directory, const std::string& name) {
  // Three lookups are tried before the whole directory is read. The order also decides which file
  // wins if several spellings exist, and the one given comes first.
  for (const std::string& spelling : {name, UpperCaseName(name), LowerCaseName(name)}) {
    const Status status = CheckEntry(JoinNative(directory, spelling));
    if (status.ok()) return spelling;
    // Any other error ends the search, so that a file that cannot be examined is not reported as
    // missing.
    if (status.error() != DosError::kFileNotFound) return status.error();
  }
  return FindByListing(directory, name);
}

std::string JoinAll(const std::string& root, std::span<const std::string> names) {
  std::string path = root;
  for (const std::string& name : names) path = JoinNative(path, name);
  return path;
}

// Rewrites `names` to the spelling on the disk as it goes. After an error some of them may already
// have been changed.
Result<std::string> Descend(const std::string& root, std::span<std::string> names) {
  std::string exact = JoinAll(root, names);
  if (IsDirectory(exact)) return exact;

  std::string directory = root;
  for (std::string& name : names) {
    Result<std::string> entry = FindEntry(directory, name);
    // kFileNotFound is kept for the last name of a path; a directory missing on the way is
    // kPathNotFound.
    if (entry.error() == DosError::kFileNotFound) return DosError::kPathNotFound;
    if (!entry.ok()) return entry.error();
    name = std::move(*entry);
    directory = JoinNative(directory, name);
  }
  // FindEntry accepts entries of any kind, so the last one may be a file or a link that leads
  // nowhere.
  if (!IsDirectory(directory)) return DosError::kPathNotFound;
  return directory;
}

// The native path of the regular file `name`, if it has any of the permissions in `mode_mask`.
std::optional<std::string> FindFile(const std::string& directory, const std::string& name,
                                    mode_t mode_mask = ACCESSPERMS) {
  const Result<std::string> entry = FindEntry(directory, name);
  if (!entry.ok()) return std::nullopt;
  std::string path = JoinNative(directory, *entry);
  const Result<NativeInfo> info = Stat(path);
  if (!info.ok() || !S_ISREG(info->st_mode) || (info->st_mode & mode_mask) == 0) {
    return std::nullopt;
  }
  return path;
}

// The native module or program for which `name` stands.
std::optional<std::string> FindImage(const std::string& directory, const std::string& name) {
  // "EDIT.EXE" is looked for as "edit", which must have an execute bit, and "TOOLS.DLL" as "tools"
  // with the native module extension. A name without a point passes whole and matches neither case
  // below.
  std::string stem = LowerCaseName(name.substr(0, name.rfind('.')));
  if (EndsWithIgnoringCase(name, kDosModuleExtension)) {
    return FindFile(directory, stem.append(kNativeModuleExtension));
  }
  if (EndsWithIgnoringCase(name, kDosProgramExtension)) {
    return FindFile(directory, stem, S_IXUSR | S_IXGRP | S_IXOTH);
  }
  return std::nullopt;
}

}  // namespace

Result<Location> Locate(std::string_view dos_path) {
  Result<ParsedPath> path = Drives().Parse(dos_path);
  if (!path.ok()) return path.error();
  Result<std::string> full_path = Spell(*path);
  if (!full_path.ok()) return full_path.error();

  // Parse has already refused unmapped drives, so Find cannot give null here.
  const Drive& drive = *Drives().Find(path->drive);
  Location location = {.dos_path = std::move(*full_path), .exists = true, .remote = drive.remote};
  if (!path->names.empty()) {
    location.name = std::move(path->names.back());
    path->names.pop_back();
  }
  // A file that is there as spelt lies in a directory that is there as spelt, which is what the
  // search below would find first.
  if (!location.name.empty()) {
    std::string exact = JoinAll(drive.root, path->names);
    if (CheckEntry(JoinNative(exact, location.name)).ok()) {
      location.directory = std::move(exact);
      return location;
    }
  }
  Result<std::string> directory = Descend(drive.root, path->names);
  if (!directory.ok()) return directory.error();
  location.directory = std::move(*directory);
  // The path was a drive's root: the directory is the whole answer, and `exists` stays true.
  if (location.name.empty()) return location;

  Result<std::string> entry = FindEntry(location.directory, location.name);
  // For a missing file `name` stays as the caller spelt it.
  location.exists = entry.ok();
  if (entry.ok()) {
    location.name = std::move(*entry);
  } else if (entry.error() != DosError::kFileNotFound) {
    return entry.error();
  }
  return location;
}

Result<Location> LocateNew(std::string_view dos_path, Spelling spelling) {
  Result<Location> location = Locate(dos_path);
  // An existing file keeps its spelling on the disk; only a new one is changed, "Notes.txt"
  // becoming "NOTES.TXT".
  if (location.ok() && !location->exists && spelling == Spelling::kUpperCase) {
    location->name = UpperCaseName(location->name);
  }
  return location;
}

Result<std::string> LocateDirectory(ParsedPath& path) {
  // The text is thrown away; spelling it only proves that the path is not too long and can be
  // expressed.
  if (const Result<std::string> text = Spell(path); !text.ok()) return text.error();
  // The drive must be mapped, since the result of Find is used unchecked. The caller's `path` gets
  // the names as the disk spells them.
  return Descend(Drives().Find(path.drive)->root, path.names);
}

Result<std::string> LocateDirectory(std::string_view dos_path) {
  Result<ParsedPath> path = Drives().Parse(dos_path);
  if (!path.ok()) return path.error();
  return LocateDirectory(*path);
}

Result<std::string> LocateFileOrImage(std::string_view dos_path) {
  const Result<Location> location = Locate(dos_path);
  if (!location.ok()) return location.error();
  // The native image is tried first, so it wins over a file that really bears the DOS name.
  if (std::optional<std::string> image = FindImage(location->directory, location->name)) {
    return std::move(*image);
  }
  // A missing file gets this far, because Locate lets it through, and comes back as the error of
  // Stat.
  const Result<NativeInfo> info = Stat(location->native());
  if (!info.ok()) return info.error();
  if (S_ISDIR(info->st_mode)) return DosError::kFileNotFound;
  return location->native();
}

}  // namespace qx::platform::internal
