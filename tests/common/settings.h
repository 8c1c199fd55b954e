// Settings that last for a scope. Each takes effect in this process at once, and through the
// environment in the programs that the test starts.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/settings.h"

namespace qx::test {

// Sets an environment variable, or removes it for std::nullopt.
class ScopedVariable {
 public:
  ScopedVariable(std::string name, const std::optional<std::string>& value);
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;
  ~ScopedVariable();

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

// Maps a drive letter. Take one from D to R: S is the scratch drive, and the platform gives out
// letters from Z downwards.
class ScopedDrive {
 public:
  ScopedDrive(char letter, const std::filesystem::path& directory,
              platform::DriveKind kind = platform::DriveKind::kLocal);
  ScopedDrive(const ScopedDrive&) = delete;
  ScopedDrive& operator=(const ScopedDrive&) = delete;
  ~ScopedDrive();

  // The root ("N:\"), or `name` within it.
  std::string dos(std::string_view name = {}) const;

 private:
  char letter_;
};

class ScopedCodePage {
 public:
  explicit ScopedCodePage(int code_page);
  ~ScopedCodePage();

 private:
  int previous_;
  ScopedVariable variable_;
};

// Moves the Windows directory, where profiles with bare names lie.
class ScopedWindowsDirectory {
 public:
  explicit ScopedWindowsDirectory(const std::filesystem::path& directory);
  ~ScopedWindowsDirectory();

 private:
  std::string previous_;
  ScopedVariable variable_;
};

// Selects the drive of a DOS path and makes the path its current directory. This one holds for this
// process and for what platform::StartProgram starts.
class ScopedCurrentDirectory {
 public:
  explicit ScopedCurrentDirectory(std::string_view path);
  ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
  ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;
  ~ScopedCurrentDirectory();

 private:
  int previous_drive_;
  std::string previous_directory_;  // Of the drive that `path` is on.
};

}  // namespace qx::test
