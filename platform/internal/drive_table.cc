/*
 * Keeps the drive letters of the process, each with a native root and a current directory, and
 * translates between DOS and native paths. Parse turns DOS text into a drive and a list of names
 * without searching the disk for them. FromNative goes the other way: it resolves links, takes the
 * deepest drive that holds the directory, and falls back on DriveAt, which may map a free letter.
 * Roots are stored without links or a trailing "/", and the prefix comparisons rely on that.
 */
#include "platform/internal/drive_table.h"

#include <filesystem>

#include "platform/code_page.h"
#include "platform/drives.h"
#include "platform/internal/configuration.h"
#include "platform/internal/names.h"
#include "platform/internal/posix.h"
#include "platform/internal/process_wide.h"
#include "platform/path.h"

namespace qx::platform::internal {
namespace {

constexpr int kRootDrive = DriveNumber('C');
constexpr std::string_view kSeparators = "\\/";

bool IsDriveNumber(int drive) { return drive >= 1 && drive <= DriveTable::kDriveCount; }

// Parse, FromNative and DriveAt ask this first, so a variable that was not understood stops
// translation instead of sending paths to the wrong directory.
Status CheckConfiguration() {
  return CurrentConfiguration().malformed.empty() ? DosError::kNone : DosError::kBadEnvironment;
}

// Follows one name of a path from the directory `names`.
bool Step(std::vector<std::string>& names, std::string_view name) {
  // "." and ".." must be dealt with before trailing points are removed, or nothing would be left
  // of them.
  if (name == ".") return true;
  if (name == "..") {
    // At the root ".." stays at the root, so a path cannot climb out of its drive.
    if (!names.empty()) names.pop_back();
    return true;
  }
  while (name.ends_with('.')) name.remove_suffix(1);
  if (!IsValidName(name)) return false;
  names.emplace_back(name);
  return true;
}

bool Contains(std::string_view directory, std::string_view path) {
  if (!path.starts_with(directory)) return false;
  // The character after the prefix must end a name: "/srv/a" holds "/srv/a/b" but not "/srv/ab".
  // "/" needs its own case because its slash is already part of the prefix.
  return directory == "/" || path.size() == directory.size() || path[directory.size()] == '/';
}

// Of two drives at one directory the remote one wins, so that no file loses its locking.
bool IsBetter(const Drive& a, const Drive& b) {
  // Compared drives hold the same directory, so the longer root is the deeper one; `remote`
  // decides only between equal lengths.
  return std::pair(a.root.size(), a.remote) > std::pair(b.root.size(), b.remote);
}

bool IsShort(const ParsedPath& path) {
  const Result<std::string> text = Spell(path);
  return text.ok() && text->size() <= kMaxShortPathLength;
}

}  // namespace

Result<std::string> Spell(const ParsedPath& path) {
  std::string text = {DriveLetter(path.drive), ':'};
  for (const std::string& name : path.names) {
    const std::optional<std::string> spelt = SpellName(name);
    if (!spelt) return DosError::kPathNotFound;
    text.append(1, '\\').append(*spelt);
  }
  // Only a root ends in a backslash: no names give "C:\", and A and B give "C:\A\B".
  if (path.names.empty()) text += '\\';
  // Checked again although Parse limits its input, since a current directory can make a short
  // relative path long.
  if (text.size() > kMaxPathLength) return DosError::kPathNotFound;
  return text;
}

DriveTable::DriveTable() : current_(kRootDrive) {
  drives_[kRootDrive - 1] = Drive{.root = "/"};
  // A drive whose directory cannot be resolved stays unmapped, so that using it is an error.
  for (const DriveSetting& setting : CurrentConfiguration().drives) {
    Map(setting.drive, setting.directory, setting.kind).IgnoreError();
  }
  // This must follow the mapping, as it looks for the deepest drive. It may itself map a letter
  // for the working directory. If it fails, the process starts at the root of C:.
  if (Result<ParsedPath> start = FromNative("."); start.ok()) {
    current_ = start->drive;
    Find(current_)->current_directory = std::move(start->names);
  }
}

// The pointer leads into the table, so it must not be used after that drive is unmapped.
Drive* DriveTable::Find(int drive) {
  if (!IsDriveNumber(drive)) return nullptr;
  std::optional<Drive>& entry = drives_[drive - 1];
  return entry ? &*entry : nullptr;
}

Status DriveTable::Select(int drive) {
  if (Find(drive) == nullptr) return DosError::kInvalidDrive;
  current_ = drive;
  return kOk;
}

Status DriveTable::Map(int drive, std::string_view native_directory, DriveKind kind) {
  if (!IsDriveNumber(drive)) return DosError::kInvalidDrive;
  if (!native_directory.starts_with('/')) return DosError::kPathNotFound;
  Result<std::string> root = Canonical(native_directory);
  if (!root.ok()) return root.error();
  // Assigned only once the root is known, so a failed call leaves the old mapping alone. A
  // successful one also puts the drive's current directory back to its root.
  drives_[drive - 1] = Drive{.root = std::move(*root), .remote = kind == DriveKind::kRemote};
  return kOk;
}

Status DriveTable::Unmap(int drive) {
  // C: can be mapped elsewhere but never removed, so there is always a drive to fall back on.
  if (drive == kRootDrive || Find(drive) == nullptr) return DosError::kInvalidDrive;
  drives_[drive - 1].reset();
  if (current_ == drive) current_ = kRootDrive;
  return kOk;
}

Result<ParsedPath> DriveTable::Parse(std::string_view dos_path) {
  if (const Status status = CheckConfiguration(); !status.ok()) return status.error();
  if (dos_path.empty() || dos_path.size() > kMaxPathLength) return DosError::kPathNotFound;

  // Converting first keeps the second byte of a double-byte character from passing for a "\".
  const std::optional<std::string> text = OemToUtf8(dos_path);
  if (!text) return DosError::kPathNotFound;
  std::string_view rest = *text;

  ParsedPath path = {.drive = current_};
  if (rest.substr(1).starts_with(':')) {
    path.drive = DriveNumber(rest.front());
    rest.remove_prefix(2);
  }
  const Drive* drive = Find(path.drive);
  if (drive == nullptr) return DosError::kPathNotFound;

  // Without a leading separator the path starts from that drive's own current directory. If that
  // is \A\B on D:, "D:..\F" gives A and F, "D:\F" gives F alone, and "D:" gives A and B.
  if (rest.find_first_of(kSeparators) != 0) path.names = drive->current_directory;
  for (const std::string_view name : Split(rest, kSeparators)) {
    if (!Step(path.names, name)) return DosError::kPathNotFound;
  }
  return path;
}

Result<ParsedPath> DriveTable::FromNative(std::string_view native_path) {
  if (const Status status = CheckConfiguration(); !status.ok()) return status.error();
  // A NUL would end the path early in a system call and so name another file.
  if (native_path.empty() || native_path.find('\0') != std::string_view::npos) {
    return DosError::kPathNotFound;
  }

  // A file keeps its own name even if it is a link; only directories are resolved.
  const std::filesystem::path given(native_path);
  const std::string file_name = IsDirectory(given) ? "" : given.filename().string();
  // Refused before DriveAt can use up a letter for a file that could not be named anyway.
  if (!file_name.empty() && !SpellName(file_name)) return DosError::kPathNotFound;
  const Result<std::string> directory =
      Canonical(native_path.substr(0, native_path.size() - file_name.size()));
  if (!directory.ok()) return directory.error();

  const auto with_file_name = [&](ParsedPath path) {
    if (!file_name.empty()) path.names.push_back(file_name);
    return path;
  };
  if (const std::optional<ParsedPath> existing = ThroughDeepestDrive(*directory)) {
    // A directory that is too long or cannot be spelt gets a drive rooted at it below, which
    // leaves only the file name to spell.
    if (ParsedPath path = with_file_name(*existing); IsShort(path)) return path;
  }
  const Result<int> drive = DriveAt(*directory);
  if (!drive.ok()) return drive.error();
  return with_file_name({.drive = *drive});
}

Result<int> DriveTable::DriveAt(const std::string& native_directory) {
  if (const Status status = CheckConfiguration(); !status.ok()) return status.error();
  const std::optional<ParsedPath> existing = ThroughDeepestDrive(native_directory);
  if (existing && existing->names.empty()) return existing->drive;

  // A new drive inside a remote one is remote too, so that its files keep their locking.
  const bool remote = existing && Find(existing->drive)->remote;
  // Letters are taken from Z: downwards and stop before C:, so A: and B: are not handed out.
  for (int drive = kDriveCount; drive > kRootDrive; --drive) {
    if (Find(drive) != nullptr) continue;
    drives_[drive - 1] = Drive{.root = native_directory, .remote = remote};
    return drive;
  }
  return DosError::kInvalidDrive;
}

std::optional<ParsedPath> DriveTable::ThroughDeepestDrive(std::string_view native_directory) {
  ParsedPath path;
  const Drive* best = nullptr;
  for (int number = 1; number <= kDriveCount; ++number) {
    const Drive* drive = Find(number);
    if (drive == nullptr || !Contains(drive->root, native_directory)) continue;
    if (best == nullptr || IsBetter(*drive, *best)) {
      best = drive;
      path.drive = number;
    }
  }
  if (best == nullptr) return std::nullopt;
  // With the root "/srv", "/srv/a/b" leaves "/a/b" and gives the names a and b.
  for (const std::string_view name : Split(native_directory.substr(best->root.size()), "/")) {
    path.names.emplace_back(name);
  }
  return path;
}

DriveTable& Drives() { return ProcessWide<DriveTable>(); }

Result<std::string> Canonical(std::string_view native_path) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path path = fs::absolute(native_path.empty() ? "." : native_path, error);
  if (!error) path = fs::weakly_canonical(path, error);
  if (error) return DosError::kPathNotFound;
  // A path that ends in "/" has no file name, and its parent is the same path without the slash:
  // "/srv/new/" becomes "/srv/new", while "/" stays as it is.
  return (path.has_filename() ? path : path.parent_path()).string();
}

}  // namespace qx::platform::internal
