// What can be done to a file by its name. Paths are DOS paths (see path.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/file.h"
#include "platform/result.h"

namespace qx::platform {

// The bits of a DOS attribute byte.
inline constexpr uint8_t kAttributeReadOnly = 0x01;  // A file whose owner may not write it.
inline constexpr uint8_t kAttributeHidden = 0x02;    // The name begins with a point.
inline constexpr uint8_t kAttributeSystem = 0x04;    // Never set.
inline constexpr uint8_t kAttributeVolume = 0x08;    // Never set.
inline constexpr uint8_t kAttributeDirectory = 0x10;
inline constexpr uint8_t kAttributeArchive = 0x20;  // Set for every file.

struct FileInfo {
  uint8_t attributes = 0;
  FileTime modified;
  uint64_t size = 0;  // 0 for a directory.

  bool is_directory() const { return (attributes & kAttributeDirectory) != 0; }
  bool is_read_only() const { return (attributes & kAttributeReadOnly) != 0; }
  bool is_hidden() const { return (attributes & kAttributeHidden) != 0; }
};

// Describes a file or a directory, whoever has it open.
Result<FileInfo> GetFileInfo(std::string_view path);

// Whether there is a file, not a directory, of this name. The module `name.so` counts as NAME.DLL
// and the program `name` as NAME.EXE.
bool FileExists(std::string_view path);
bool DirectoryExists(std::string_view path);

// `path` with its last name spelt as it is on the disk. For a missing file it stays as it is.
std::string AsOnDisk(std::string_view path);

// Whether both paths lead to one existing file or directory, by whatever drives and links.
bool IsSameFile(std::string_view first, std::string_view second);

// The full path of the first file `name` that FileExists sees in the current directory, the Windows
// directory, the program directory and the directories of PATH. A name with a drive or a directory
// is looked for only there. Gives kFileNotFound.
Result<std::string> SearchForFile(std::string_view name);

// Clears or sets the owner's write permission, and touches no other.
Status SetReadOnly(std::string_view path, bool read_only);

// Gives `to` the permission bits of `from` and, as far as the system allows, its owner and group.
Status CopyPermissions(std::string_view from, std::string_view to);

// The next four give kSharingViolation if any handle has one of the files open. A holder uses
// File::Delete and File::ReplaceWith instead.

// Gives kAccessDenied for a read-only file or a directory.
Status DeleteFile(std::string_view path);

// Gives kAccessDenied if `to` exists in whatever case, and kNotSameDevice across file systems.
Status RenameFile(std::string_view from, std::string_view to,
                  Spelling spelling = Spelling::kUpperCase);

// The same, but `to` is spelt as given, and only a file of exactly that spelling is in its way.
Status RenameFileExactly(std::string_view from, std::string_view to);

// Syncs `from`, moves it to `to` in one step and syncs the directory. If `to` exists it must not be
// read-only, and its spelling and permissions stay.
Status ReplaceFile(std::string_view from, std::string_view to,
                   Spelling spelling = Spelling::kUpperCase);

}  // namespace qx::platform
