// The drive letters of the process, and the translation of paths as far as it needs no search.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "platform/settings.h"

namespace qx::platform::internal {

// A full DOS path, taken apart.
struct ParsedPath {
  int drive = 0;
  std::vector<std::string> names = {};  // From the root down, in UTF-8.
};

// The text of the path, or kPathNotFound if it cannot be spelt or is too long.
Result<std::string> Spell(const ParsedPath& path);

struct Drive {
  std::string root;  // Native, absolute and free of links.
  bool remote = false;
  std::vector<std::string> current_directory = {};
};

class DriveTable {
 public:
  static constexpr int kDriveCount = 26;

  // Starts from the configuration and the process's working directory.
  DriveTable();

  // Null for a number that is not a mapped drive's.
  Drive* Find(int drive);

  int current() const { return current_; }
  Status Select(int drive);
  Status Map(int drive, std::string_view native_directory, DriveKind kind);
  Status Unmap(int drive);

  Result<ParsedPath> Parse(std::string_view dos_path);

  // See DosPathOf.
  Result<ParsedPath> FromNative(std::string_view native_path);

  // The drive whose root is this link-free directory, on a free letter if there is none yet.
  Result<int> DriveAt(const std::string& native_directory);

 private:
  // The path of a link-free directory through the deepest drive that holds it.
  std::optional<ParsedPath> ThroughDeepestDrive(std::string_view native_directory);

  std::array<std::optional<Drive>, kDriveCount> drives_;
  int current_;
};

DriveTable& Drives();

// The absolute path without links, "." or ".."; the end of it need not exist.
Result<std::string> Canonical(std::string_view native_path);

}  // namespace qx::platform::internal
