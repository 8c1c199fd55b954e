// The source and target directories, as the user moves them about in the selection dialog.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qx::translator {

// The names to offer in a directory, in order. Hidden ones are left out.
std::vector<std::string> ListWorksheets(std::string_view directory);
std::vector<std::string> ListSubdirectories(std::string_view directory);  // ".." comes first.

enum class Side : uint8_t { kSource, kTarget };

// The target follows the source until the user gives it a directory of its own.
class Directories {
 public:
  // Both start at Default_Dir of CVXR4.INI if that exists, else at the current directory.
  Directories();

  // A full path.
  const std::string& path(Side side) const { return side == Side::kSource ? source_ : target_; }

  // These make the directory the current one, or give false and change nothing.
  bool OpenSubdirectory(Side side, std::string_view name);
  bool OpenDrive(Side side, int drive);  // At that drive's current directory.

 private:
  bool Open(Side side, const std::string& directory);

  std::string source_;
  std::string target_;
  bool target_follows_source_ = true;
};

}  // namespace qx::translator
