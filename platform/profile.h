// Private profiles: settings files made of "[section]" lines and "key=value" lines.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/result.h"

namespace qx::platform {

// Names a profile. Every call reads the file afresh, so changes by other programs are seen.
//
// Sections and keys match without regard to ASCII case, and the first of equals counts. Blanks
// around names and values do not count, nor does a pair of quotes around a value. A line that
// begins with ";" is a comment; a ";" further on is ordinary text.
class Profile {
 public:
  // A bare name lies in the Windows directory; anything else is a DOS path.
  explicit Profile(std::string name) : name_(std::move(name)) {}

  // Gives `fallback` if the key is absent or the file missing or unreadable.
  std::string Get(std::string_view section, std::string_view key,
                  std::string_view fallback = {}) const;

  // The decimal number that the value begins with, or 0; `fallback` as for Get.
  int GetInt(std::string_view section, std::string_view key, int fallback) const;

  // The keys of a section in the file's order.
  std::vector<std::string> Keys(std::string_view section) const;

  // A change keeps every other line, waits for other writers and replaces the file in one step.

  // Adds the file, the section and the key as needed. Gives kInvalidParameter for a text that would
  // not read back, such as one with a line break or a key with "=".
  Status Set(std::string_view section, std::string_view key, std::string_view value) const;

  // Deleting what is not there succeeds.
  Status DeleteKey(std::string_view section, std::string_view key) const;
  Status DeleteSection(std::string_view section) const;

 private:
  std::string name_;
};

}  // namespace qx::platform
