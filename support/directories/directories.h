// How a module finds the files that lie beside it.
//
// The two getters store a NUL-terminated DOS path that ends in "\" only at a root, and answer
// RC_OK. Otherwise they leave an empty text and answer RC_BAD_PARAMETER.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace qx {

inline constexpr int16_t kDirectoryNotChanged = 47;

// The directory of a loaded module. `buffer` must have room for the module's whole file name and
// two bytes more.
int16_t DirGetModuleDirectory(std::string_view module, std::span<char> buffer);

// The current drive with its current directory.
int16_t DirGetCurrentDirectory(std::span<char> buffer);

// Selects the drive of `path`, which begins with an upper-case letter and a colon, and changes its
// directory. Answers RC_OK, or kDirectoryNotChanged with everything as it was.
int16_t DirSetCurrentDirectory(std::string_view path);

// Makes the directory of a loaded module current for a scope. It changes nothing if either that
// directory or the present one cannot be had.
class ScopedModuleDirectory {
 public:
  explicit ScopedModuleDirectory(std::string_view module);
  ScopedModuleDirectory(const ScopedModuleDirectory&) = delete;
  ScopedModuleDirectory& operator=(const ScopedModuleDirectory&) = delete;
  ~ScopedModuleDirectory();

 private:
  static constexpr size_t kPathSize = 80;

  std::array<char, kPathSize> saved_{};
  bool changed_ = false;
};

}  // namespace qx
