// The text of a profile, which can be queried and edited with its other lines left as they are.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qx::platform::internal {

// See Profile for the syntax.
class ProfileText {
 public:
  explicit ProfileText(std::string_view text);

  // Whether Set would write lines that read back as this entry.
  static bool CanHold(std::string_view section, std::string_view key, std::string_view value);

  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  std::vector<std::string> Keys(std::string_view section) const;

  void Set(std::string_view section, std::string_view key, std::string_view value);
  void DeleteKey(std::string_view section, std::string_view key);
  void DeleteSection(std::string_view section);

  std::string Text() const;

 private:
  // The lines from a section's header up to the next header.
  struct Section {
    size_t header;
    size_t end;
  };

  std::optional<Section> FindSection(std::string_view name) const;
  std::optional<size_t> FindKey(std::string_view section, std::string_view key) const;
  size_t EndOfEntries(const Section& section) const;
  void InsertLine(size_t index, const std::string& text);

  std::vector<std::string> lines_;  // Each with its line break, which the last may lack.
  std::string_view line_break_;     // For new lines: the one that the file uses.
};

}  // namespace qx::platform::internal
