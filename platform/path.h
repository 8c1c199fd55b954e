// DOS paths, the only kind that components see, and how they relate to native ones.
//
// A DOS path is text in the system code page: an optional drive, then names separated by "\" or
// "/". Without a drive it is on the current drive, and without a leading separator it starts at
// that drive's current directory. ".." stops at the root, and points that end a name are dropped.
// Names may be of any length and match without regard to case, an exact match first.
//
// A path that is empty, too long, on an unmapped drive, or has a control character or one of
// < > : " | * ? in a name gives kPathNotFound, as does a missing directory on the way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace qx::platform {

// In bytes, without a terminator. It holds for a path both as given and in full.
inline constexpr size_t kMaxPathLength = 259;

// The longest path that DosPathOf spells through an existing drive.
inline constexpr size_t kMaxShortPathLength = 63;

// The path with its drive in upper case and every directory from the root, such as "D:\data\X.DB".
// Only a root ends in "\". The disk is not consulted.
Result<std::string> FullPath(std::string_view path);

// The DOS path of a native file or directory, which need not exist, through the deepest drive that
// holds it. If that is longer than kMaxShortPathLength or cannot be spelt, the directory (for a
// file, the one it is in) gets a free letter, the same each time, with its drive's remote mark.
// Gives kInvalidDrive when no letter is left, and kPathNotFound if the file's name cannot be spelt.
Result<std::string> DosPathOf(std::string_view native_path);

// The native path of a DOS one, for handing to outside libraries. The directory must exist; a file
// that does not is spelt as given.
Result<std::string> NativePathOf(std::string_view path);

// The directory that holds the platform library. It has a letter of its own, so this is like "Z:\".
Result<std::string> ProgramDirectory();

// The Windows and system directory: QUARRIX_WINDIR, by default the program directory.
Result<std::string> WindowsDirectory();

// These four only handle text.

// Two names match exactly when their upper cases are equal.
std::string UpperCasePath(std::string_view path);

// What follows the last separator or colon, and what precedes that: "X.DB" and "D:\data\".
std::string_view NamePart(std::string_view path);
std::string_view DirectoryPart(std::string_view path);

// Puts a "\" between the two unless `directory` is empty or ends in a separator or a colon.
std::string JoinPath(std::string_view directory, std::string_view name);

}  // namespace qx::platform
