/*
 * Changes a setting in a constructor and undoes the change in the destructor, by a platform call
 * for this process, an environment variable for the programs it starts, or both. A scoped drive is
 * unmapped at its end, while the other classes put back the value they found, so objects for one
 * setting must end in the reverse order of their making.
 */
#include "tests/common/settings.h"

#include <cstdlib>
#include <map>
#include <stdexcept>

#include "platform/code_page.h"
#include "platform/drives.h"
#include "platform/path.h"

namespace qx::test {
namespace {

constexpr char kWindowsDirectoryVariable[] = "QUARRIX_WINDIR";

void Require(platform::Status status, const std::string& action) {
  if (status.ok()) return;
  throw std::runtime_error("cannot " + action + ": DOS error " + std::to_string(status.code()));
}

std::optional<std::string> GetVariable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  // Tells an unset variable from one set to nothing, so that each can be put back as it was.
  return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

void SetVariable(const std::string& name, const std::optional<std::string>& value) {
  if (value) {
    setenv(name.c_str(), value->c_str(), /*overwrite=*/1);
  } else {
    unsetenv(name.c_str());
  }
}

// Makes QUARRIX_DRIVES list the scoped drives; an empty `setting` takes a letter off the list.
void PublishDrive(char letter, const std::string& setting) {
  // Never destroyed, so a drive that outlives main can still publish.
  static auto& settings = *new std::map<char, std::string>;
  settings[letter] = setting;
  std::string list;
  for (const auto& [drive, text] : settings) {
    // With D on /a and a remote E on /b, the list is "D=/a/;E=/b/,remote;".
    if (!text.empty()) list += std::string{drive, '='} + text + ";";
  }
  SetVariable("QUARRIX_DRIVES", list);
}

}  // namespace

// The old value is looked up through name_, since `name` has been moved from by then.
ScopedVariable::ScopedVariable(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)), previous_(GetVariable(name_)) {
  SetVariable(name_, value);
}

ScopedVariable::~ScopedVariable() { SetVariable(name_, previous_); }

ScopedDrive::ScopedDrive(char letter, const std::filesystem::path& directory,
                         platform::DriveKind kind)
    : letter_(letter) {
  Require(platform::MapDrive(platform::DriveNumber(letter), directory.string(), kind),
          "map " + directory.string());
  // Published only once the mapping has succeeded, since no destructor takes the letter off again
  // if the constructor throws.
  PublishDrive(letter,
               directory.string() + (kind == platform::DriveKind::kRemote ? "/,remote" : "/"));
}

ScopedDrive::~ScopedDrive() {
  platform::UnmapDrive(platform::DriveNumber(letter_)).IgnoreError();
  PublishDrive(letter_, "");
}

std::string ScopedDrive::dos(std::string_view name) const {
  return std::string{letter_, ':', '\\'}.append(name);
}

// If the platform refuses the code page, variable_ is already complete and its destructor restores
// the environment.
ScopedCodePage::ScopedCodePage(int code_page)
    : previous_(platform::SystemCodePage()),
      variable_("QUARRIX_CODEPAGE", std::to_string(code_page)) {
  Require(platform::SetSystemCodePage(code_page), "set the code page");
}

ScopedCodePage::~ScopedCodePage() { platform::SetSystemCodePage(previous_).IgnoreError(); }

// previous_ must be read before variable_ overwrites the same environment variable, which the
// order of their declarations ensures.
ScopedWindowsDirectory::ScopedWindowsDirectory(const std::filesystem::path& directory)
    : previous_(GetVariable(kWindowsDirectoryVariable).value_or("")),
      variable_(kWindowsDirectoryVariable, directory.string()) {
  platform::SetWindowsDirectory(directory.string());
}

ScopedWindowsDirectory::~ScopedWindowsDirectory() { platform::SetWindowsDirectory(previous_); }

ScopedCurrentDirectory::ScopedCurrentDirectory(std::string_view path)
    : previous_drive_(platform::CurrentDrive()) {
  const platform::Result<std::string> full_path = platform::FullPath(path);
  Require(full_path, "find " + std::string(path));
  const int drive = platform::DriveNumber(full_path->front());
  // Each drive has its own current directory, so the one to restore is the target drive's, read
  // before the change.
  previous_directory_ = *platform::CurrentDirectory(drive);
  Require(platform::ChangeDirectory(*full_path), "change to " + *full_path);
  Require(platform::SelectDrive(drive), "select the drive of " + *full_path);
}

ScopedCurrentDirectory::~ScopedCurrentDirectory() {
  platform::ChangeDirectory(previous_directory_).IgnoreError();
  platform::SelectDrive(previous_drive_).IgnoreError();
}

}  // namespace qx::test
