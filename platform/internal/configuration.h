// The settings of settings.h, parsed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/charmap.h"
#include "platform/settings.h"

namespace qx::platform::internal {

struct DriveSetting {
  int drive;
  std::string directory;
  DriveKind kind;
};

struct Configuration {
  Configuration();  // Reads the environment.

  const CharMap* code_page;
  std::vector<DriveSetting> drives;
  std::string windows_directory;  // Native; empty for the program directory.
  std::string_view malformed;     // The name of a variable that was not understood.
};

Configuration& CurrentConfiguration();

inline const CharMap& SystemCharMap() { return *CurrentConfiguration().code_page; }

}  // namespace qx::platform::internal
