// The texts of a message file: entries of a key, "=", a text and a NUL.
#pragma once

#include <cstddef>
#include <memory_resource>
#include <string>
#include <string_view>

namespace qx::core {

// The most bytes that an entry has, its NUL included.
inline constexpr size_t kLongestMessageEntry = 512;

class MessageFile {
 public:
  explicit MessageFile(std::pmr::memory_resource* memory) : entries_(memory) {}

  // Keeps the sound entries of a file: those that have their NUL within kLongestMessageEntry bytes.
  void Load(std::string_view file);

  // The text of the first entry with that key, or else empty.
  std::string_view CoreMessageLookup(std::string_view key) const;

  // The list that names the standard types in the user's words. It may be missing.
  std::string_view type_names() const { return CoreMessageLookup("DT"); }

 private:
  std::pmr::string entries_;  // Each between two NULs.
};

}  // namespace qx::core
