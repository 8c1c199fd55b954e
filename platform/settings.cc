#include "platform/settings.h"

#include "platform/internal/configuration.h"
#include "platform/internal/drive_table.h"

namespace qx::platform {

using internal::CurrentConfiguration;
using internal::Drives;

std::string_view MalformedSetting() { return CurrentConfiguration().malformed; }

Status ReloadSettings() {
  CurrentConfiguration() = internal::Configuration();
  Drives() = internal::DriveTable();
  return MalformedSetting().empty() ? DosError::kNone : DosError::kBadEnvironment;
}

Status MapDrive(int drive, std::string_view native_directory, DriveKind kind) {
  return Drives().Map(drive, native_directory, kind);
}

Status UnmapDrive(int drive) { return Drives().Unmap(drive); }

Status SetSystemCodePage(int code_page) {
  const CharMap* map = CharMap::ForCodePage(code_page);
  if (map == nullptr) return DosError::kInvalidParameter;
  CurrentConfiguration().code_page = map;
  return kOk;
}

void SetWindowsDirectory(std::string_view native_directory) {
  CurrentConfiguration().windows_directory = native_directory;
}

}  // namespace qx::platform
