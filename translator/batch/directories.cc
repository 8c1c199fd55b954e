/*
 * Keeps a source and a target directory and lists what they hold. Every change goes through Open,
 * which also makes the directory the process's current one and stores its path only if that
 * worked. The target moves along with the source until the two first differ.
 */
#include "translator/batch/directories.h"

#include <optional>

#include "platform/ascii.h"
#include "platform/code_page.h"
#include "platform/drives.h"
#include "platform/path.h"
#include "platform/profile.h"
#include "platform/search.h"

namespace qx::translator {
namespace {

using platform::DirectoryEntry;

std::vector<std::string> ListNames(std::string_view directory,
                                   bool (*is_wanted)(const DirectoryEntry&)) {
  std::vector<std::string> names;
  // A directory that cannot be read gives an empty list.
  for (const DirectoryEntry& entry : platform::ListDirectory(directory).value_or({})) {
    if (!entry.info.is_hidden() && is_wanted(entry)) names.push_back(entry.name);
  }
  return names;
}

// Gives the directory's full path, spelt as on the disk.
std::optional<std::string> MakeCurrent(const std::string& directory) {
  const platform::Result<std::string> full = platform::FullPath(directory);
  // Listing comes first, so an unreadable directory is refused before anything changes. Under DOS,
  // changing the directory does not change the drive, hence the separate SelectDrive.
  if (!full.ok() || !platform::ListDirectory(*full).ok() ||
      !platform::ChangeDirectory(*full).ok() ||
      !platform::SelectDrive(platform::DriveNumber(full->front())).ok()) {
    return std::nullopt;
  }
  return platform::CurrentDirectory().value_or(*full);
}

}  // namespace

std::vector<std::string> ListWorksheets(std::string_view directory) {
  return ListNames(directory, [](const DirectoryEntry& entry) {
    return !entry.info.is_directory() && EndsWithIgnoringCase(entry.name, ".WK3");
  });
}

std::vector<std::string> ListSubdirectories(std::string_view directory) {
  std::vector<std::string> names =
      ListNames(directory, [](const DirectoryEntry& entry) { return entry.info.is_directory(); });
  // A root such as "C:\" has no name part and no parent to offer.
  const bool is_root = platform::NamePart(directory).empty();
  if (!is_root) names.insert(names.begin(), "..");
  return names;
}

Directories::Directories()
    : source_(platform::CurrentDirectory().value_or("C:\\")), target_(source_) {
  std::string preferred =
      platform::AnsiToOem(platform::Profile("CVXR4.INI").Get("CONFIG", "Default_Dir"));
  // A bare "D:" would mean the drive's current directory, so it becomes the root "D:\".
  if (preferred.ends_with(':')) preferred += '\\';
  // If this fails, the current directory stays in use.
  if (!preferred.empty()) Open(Side::kSource, preferred);
}

bool Directories::OpenSubdirectory(Side side, std::string_view name) {
  return Open(side, platform::JoinPath(path(side), name));
}

bool Directories::OpenDrive(Side side, int drive) {
  // "D:." stands for the directory that is current on that drive, not its root.
  return Open(side, std::string(1, platform::DriveLetter(drive)) + ":.");
}

bool Directories::Open(Side side, const std::string& directory) {
  const std::optional<std::string> opened = MakeCurrent(directory);
  if (!opened) return false;
  if (side == Side::kSource) source_ = *opened;
  if (side == Side::kTarget || target_follows_source_) target_ = *opened;
  // With both at C:\A, opening C:\B as target ends the following, and a later change of source
  // leaves C:\B alone.
  if (target_ != source_) target_follows_source_ = false;
  return true;
}

}  // namespace qx::translator
