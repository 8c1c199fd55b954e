#include "support/directories/directories.h"

#include <algorithm>
#include <string>

#include "platform/ascii.h"
#include "platform/drives.h"
#include "platform/module.h"
#include "quarrix/return_codes.h"
#include "support/kit/guard.h"

namespace qx {
namespace {

constexpr size_t kRootLength = 3;  // Of "C:\".

int16_t Refuse(std::span<char> buffer) {
  if (!buffer.empty()) buffer.front() = '\0';
  return RC_BAD_PARAMETER;
}

int16_t Deliver(std::string_view path, std::span<char> buffer) {
  if (path.size() >= buffer.size()) return Refuse(buffer);
  buffer[path.copy(buffer.data(), path.size())] = '\0';
  return RC_OK;
}

}  // namespace

int16_t DirGetModuleDirectory(std::string_view module, std::span<char> buffer) {
  const platform::Result<std::string> file = platform::LoadedModuleFileName(module);
  if (!file.ok() || file->size() + 2 > buffer.size()) return Refuse(buffer);
  const size_t length = std::max(file->rfind('\\'), kRootLength);
  return Deliver(std::string_view(*file).substr(0, length), buffer);
}

int16_t DirGetCurrentDirectory(std::span<char> buffer) {
  const platform::Result<std::string> directory = platform::CurrentDirectory();
  return directory.ok() ? Deliver(*directory, buffer) : Refuse(buffer);
}

int16_t DirSetCurrentDirectory(std::string_view path) {
  const bool names_a_drive = path.size() >= 2 && IsAsciiUpper(path[0]) && path[1] == ':';
  const bool changed = names_a_drive && platform::ChangeDirectory(path).ok() &&
                       platform::SelectDrive(platform::DriveNumber(path[0])).ok();
  return changed ? RC_OK : kDirectoryNotChanged;
}

ScopedModuleDirectory::ScopedModuleDirectory(std::string_view module) {
  std::array<char, kPathSize> directory{};
  changed_ = DirGetCurrentDirectory(saved_) == RC_OK &&
             DirGetModuleDirectory(module, directory) == RC_OK &&
             DirSetCurrentDirectory(directory.data()) == RC_OK;
}

ScopedModuleDirectory::~ScopedModuleDirectory() {
  if (!changed_) return;
  Guard([this] { return DirSetCurrentDirectory(saved_.data()); }, kDirectoryNotChanged,
        kDirectoryNotChanged);
}

}  // namespace qx
