/*
 * Reads lines of keys and values into a list in which later sources override earlier ones.
 * ReadKeyedSource and ReadValue draw on the same Lines, so a value that runs over several lines
 * moves the position and the line number on for both. An entry's place is fixed before its value
 * is read, and thus names the line where the entry starts.
 */
#include "tools/dbcore/keyed_source.h"

#include <algorithm>
#include <optional>
#include <set>

#include "platform/ascii.h"

namespace qx::tools {
namespace {

constexpr char kFieldSeparator = 0x7F;

class Lines {
 public:
  explicit Lines(std::string_view text) : rest_(text) {}

  bool done() const { return rest_.empty(); }
  int number() const { return number_; }

  std::string_view Next() {
    const std::string_view line = rest_.substr(0, rest_.find('\n'));
    // The last line may lack its newline, and then there is no extra byte to remove.
    rest_.remove_prefix(std::min(line.size() + 1, rest_.size()));
    ++number_;
    return Trim(line);
  }

 private:
  std::string_view rest_;
  int number_ = 0;
};

// Removes what follows a backslash from `text`, and returns the byte that it stands for.
char TakeEscaped(std::string_view& text, const std::string& place) {
  // An escape with x takes two digits along, so \x41 is the byte "A". Cut short by the end of the
  // line, it fails the size check below.
  const std::string_view escape = text.substr(0, text.starts_with('x') ? 3 : 1);
  text.remove_prefix(escape.size());
  if (escape == "\\") return '\\';
  if (escape == "|") return kFieldSeparator;
  const std::optional<unsigned char> byte =
      escape.size() == 3 ? TextToNumber<unsigned char>(escape.substr(1), 16) : std::nullopt;
  if (!byte) throw SourceError(place, "\\" + std::string(escape) + " is no escape");
  return static_cast<char>(*byte);
}

std::string ReadValue(std::string_view text, Lines& lines, const std::string& place) {
  std::string value;
  while (!text.empty()) {
    const char c = text.front();
    text.remove_prefix(1);
    if (c != '\\') {
      value += c;
    } else if (text.empty()) {
      // The backslash ended its line. Blanks in front of it are kept and those of the next line
      // are trimmed, so "a \" and "  b" give "a b". After the last line Next returns an empty
      // text, which ends the loop.
      text = lines.Next();
    } else {
      value += TakeEscaped(text, place);
    }
  }
  if (value.find('\0') != std::string::npos) throw SourceError(place, "a value cannot hold a NUL");
  return value;
}

}  // namespace

void ReadKeyedSource(std::string_view name, std::string_view text, std::vector<Entry>& entries) {
  // Holds the keys of this source only, since a key that is already in `entries` from an earlier
  // source may be given again.
  std::set<std::string> keys;
  for (Lines lines(text); !lines.done();) {
    const std::string_view line = lines.Next();
    if (line.empty() || line.starts_with('#')) continue;
    const std::string place = std::string(name) + ":" + std::to_string(lines.number());
    const size_t equals = line.find('=');
    const std::string key(Trim(line.substr(0, equals)));
    if (equals == std::string_view::npos || key.empty()) {
      throw SourceError(place, "expected a key, \"=\" and a value");
    }
    if (!keys.insert(key).second) throw SourceError(place, key + " is given twice");

    // The new entry goes to the end of the list and does not take the old one's position.
    std::erase_if(entries, [&](const Entry& entry) { return entry.key == key; });
    entries.push_back({key, ReadValue(Trim(line.substr(equals + 1)), lines, place), place});
  }
}

}  // namespace qx::tools
