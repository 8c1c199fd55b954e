// The platform's settings. They are read from the environment on first use:
//
//   QUARRIX_DRIVES    D=/srv/data;N=/srv/share,remote    drives besides C:, which is the root
//   QUARRIX_CODEPAGE  850                                the system code page, by default 437
//   QUARRIX_WINDIR    /etc/quarrix                       by default the program directory
//
// While one of them is malformed, every call that takes a path gives kBadEnvironment: a guess could
// open the wrong file, or share a table without its locks.
//
// Like all the platform's state, the settings exist once per process, and are for one thread at a
// time. The calls that change them are for hosts and tests, not for components.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/result.h"

namespace qx::platform {

enum class DriveKind : uint8_t { kLocal, kRemote };

// The name of the variable that is malformed, for an error message; empty when all is well.
std::string_view MalformedSetting();

// Reads the environment again, forgetting every drive letter and current directory.
Status ReloadSettings();

// Maps a drive (see drives.h) to an absolute native directory, in place of what it was before.
Status MapDrive(int drive, std::string_view native_directory, DriveKind kind = DriveKind::kLocal);

// Frees the letter of any drive but C:. If the drive was current, C: becomes so.
Status UnmapDrive(int drive);

// Gives kInvalidParameter for a code page that has no character map.
Status SetSystemCodePage(int code_page);

// An empty text stands for the program directory.
void SetWindowsDirectory(std::string_view native_directory);

}  // namespace qx::platform
