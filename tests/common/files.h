// Files for tests, reached by native paths behind the platform's back. A failure throws, which
// fails the test.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qx::test {

std::string ReadFile(const std::filesystem::path& path);
std::vector<std::byte> ReadFileBytes(const std::filesystem::path& path);

// Replaces the file, making its directories as needed.
void WriteFile(const std::filesystem::path& path, std::string_view contents);
void WriteFile(const std::filesystem::path& path, std::span<const std::byte> contents);

// The names in a directory, sorted.
std::vector<std::string> ListNames(const std::filesystem::path& directory);

// An empty directory that is removed with all it holds on destruction.
//
// All scratch directories of a process lie on the local drive S:, so their DOS paths are short
// ("S:\D1") and any number can exist. Programs that the test starts see the same drive. For a
// remote directory, put a ScopedDrive (settings.h) on one.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  ~ScratchDirectory();

  // The directory itself, or `name` within it.
  std::filesystem::path native(std::string_view name = {}) const;
  std::string dos(std::string_view name = {}) const;

  // The functions above, for a name in this directory as it is spelt on the disk.
  std::string Read(std::string_view name) const { return ReadFile(native(name)); }
  void Write(std::string_view name, std::string_view text) const { WriteFile(native(name), text); }
  std::vector<std::string> Names() const { return ListNames(native()); }

 private:
  class Root;

  std::shared_ptr<Root> root_;
  std::filesystem::path native_;
};

}  // namespace qx::test
