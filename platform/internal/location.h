// Finding the native file behind a DOS path, without regard to case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "platform/internal/drive_table.h"
#include "platform/internal/posix.h"
#include "platform/result.h"

namespace qx::platform::internal {

// Where a file is, or would be.
struct Location {
  std::string native() const { return JoinNative(directory, name); }

  std::string dos_path;   // In full, and spelt as it was given.
  std::string directory;  // Native; it exists.
  std::string name;       // As on the disk if it exists, else as given. Empty for a drive's root.
  bool exists = false;
  bool remote = false;
};

// A missing last name is no error; a missing directory gives kPathNotFound.
Result<Location> Locate(std::string_view dos_path);

// The same, with a name that does not exist yet spelt as a new file's should be.
Result<Location> LocateNew(std::string_view dos_path, Spelling spelling);

// Finds a directory, and changes the names of `path` to their spelling on the disk.
Result<std::string> LocateDirectory(ParsedPath& path);
Result<std::string> LocateDirectory(std::string_view dos_path);

// The native path of an existing file, where NAME.DLL also finds `name.so` and NAME.EXE the program
// `name`. Gives kFileNotFound for a directory.
Result<std::string> LocateFileOrImage(std::string_view dos_path);

inline constexpr std::string_view kDosModuleExtension = ".DLL";
inline constexpr std::string_view kNativeModuleExtension = ".so";

}  // namespace qx::platform::internal
