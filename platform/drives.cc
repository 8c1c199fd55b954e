/*
 * Answers for drives and their current directories from the one table behind Drives(), and records
 * changes there. A drive number goes through ActualDrive where kCurrentDrive is allowed, and a
 * drive that is not found becomes kInvalidDrive.
 */
#include "platform/drives.h"

#include "platform/internal/drive_table.h"
#include "platform/internal/location.h"

namespace qx::platform {
namespace {

using internal::Drive;
using internal::Drives;
using internal::ParsedPath;

int ActualDrive(int drive) { return drive == kCurrentDrive ? CurrentDrive() : drive; }

}  // namespace

std::vector<int> ListDrives() {
  std::vector<int> mapped;
  for (int drive = 1; drive <= internal::DriveTable::kDriveCount; ++drive) {
    if (Drives().Find(drive) != nullptr) mapped.push_back(drive);
  }
  return mapped;
}

Result<bool> IsRemoteDrive(int drive) {
  const Drive* found = Drives().Find(ActualDrive(drive));
  if (found == nullptr) return DosError::kInvalidDrive;
  return found->remote;
}

int CurrentDrive() { return Drives().current(); }

Status SelectDrive(int drive) { return Drives().Select(drive); }

Result<std::string> CurrentDirectory(int drive) {
  const Drive* found = Drives().Find(ActualDrive(drive));
  if (found == nullptr) return DosError::kInvalidDrive;
  return internal::Spell({ActualDrive(drive), found->current_directory});
}

Status ChangeDirectory(std::string_view path) {
  Result<ParsedPath> parsed = Drives().Parse(path);
  if (!parsed.ok()) return parsed.error();
  if (path.ends_with(':')) return DosError::kPathNotFound;
  // Looked up before anything is stored, so a failure leaves the old current directory in force.
  if (const Result<std::string> found = internal::LocateDirectory(*parsed); !found.ok()) {
    return found.error();
  }
  // Find's result is used without a null test, which relies on Parse succeeding for mapped drives
  // alone.
  Drives().Find(parsed->drive)->current_directory = std::move(parsed->names);
  return kOk;
}

}  // namespace qx::platform
