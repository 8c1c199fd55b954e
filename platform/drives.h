// Drives and current directories. They are the platform's own: the process's working directory
// gives the first current directory, and is never changed.
//
// Drives are numbered from 1 for A to 26 for Z. A number that names no mapped drive gives
// kInvalidDrive.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace qx::platform {

// Stands for the current drive in the two calls that say so.
inline constexpr int kCurrentDrive = 0;

// Takes either case. Anything but a letter gives a number that is no drive's.
constexpr int DriveNumber(char letter) {
  if (letter >= 'A' && letter <= 'Z') return letter - 'A' + 1;
  if (letter >= 'a' && letter <= 'z') return letter - 'a' + 1;
  return -1;
}

constexpr char DriveLetter(int drive) { return static_cast<char>('A' + drive - 1); }

// The mapped drives in ascending order.
std::vector<int> ListDrives();

// Whether the drive, which may be kCurrentDrive, is marked as a network drive.
Result<bool> IsRemoteDrive(int drive);

int CurrentDrive();
Status SelectDrive(int drive);

// The current directory of the drive, which may be kCurrentDrive, as a full path: "D:\" or
// "D:\data\Sales". DOS's own form is this without its first three characters.
Result<std::string> CurrentDirectory(int drive = kCurrentDrive);

// Makes `path` the current directory of its drive, without selecting that drive. Gives
// kPathNotFound for anything but an existing directory, and for a drive alone ("D:").
Status ChangeDirectory(std::string_view path);

}  // namespace qx::platform
