/*
 * Holds a profile as its raw lines, each with its own line break, and edits them in place, so that
 * untouched lines come out as they went in. Nothing is indexed: each lookup finds the section's
 * header and parses the lines after it anew. Names are compared trimmed and without regard to
 * case, and the first match counts. Set does not check its arguments, so CanHold has to be asked
 * before.
 */
#include "platform/internal/profile_text.h"

#include <algorithm>

#include "platform/ascii.h"

namespace qx::platform::internal {
namespace {

// DOS editors end a text with Ctrl-Z.
constexpr char kEndOfText = '\x1A';

// Both are views into the parsed line and end with any change to it.
struct Entry {
  std::string_view key;
  std::string_view value;
};

std::optional<std::string_view> HeaderIn(std::string_view line) {
  line = Trim(line);
  if (!line.starts_with('[')) return std::nullopt;
  line.remove_prefix(1);
  // Without a closing bracket the rest of the line is the name, and text after the bracket is
  // ignored: "[ Main ] x" gives "Main".
  return Trim(line.substr(0, line.find(']')));
}

bool IsQuoted(std::string_view value) {
  // A lone quote is both front and back. Without the size test EntryIn would strip two characters
  // from one.
  return value.size() >= 2 && value.front() == value.back() &&
         (value.front() == '"' || value.front() == '\'');
}

std::optional<Entry> EntryIn(std::string_view line) {
  line = Trim(line);
  const size_t equals = line.find('=');
  // The first equals sign divides the line, so "a=b=c" has the key "a" and the value "b=c".
  if (equals == 0 || equals == std::string_view::npos || line.starts_with(';')) return std::nullopt;
  const std::string_view value = Trim(line.substr(equals + 1));
  return Entry{Trim(line.substr(0, equals)),
               IsQuoted(value) ? value.substr(1, value.size() - 2) : value};
}

std::string EntryLine(std::string_view key, std::string_view value) {
  // EntryIn trims a value and strips one pair of quotes, so a value that would lose something gets
  // an extra pair. "x" with its quotes is written as ""x"" and reads back with them.
  const std::string_view quote = IsQuoted(value) || Trim(value) != value ? "\"" : "";
  return std::string(Trim(key)).append("=").append(quote).append(value).append(quote);
}

bool HasAny(std::string_view text, std::string_view characters) {
  return text.find_first_of(characters) != std::string_view::npos;
}

}  // namespace

ProfileText::ProfileText(std::string_view text) {
  while (text.ends_with(kEndOfText)) text.remove_suffix(1);
  while (!text.empty()) {
    // A last line without a break makes find give npos, and the minimum then takes all that is
    // left. "ab\ncd" gives lengths 3 and 2.
    const size_t length = std::min(text.find('\n'), text.size() - 1) + 1;
    lines_.emplace_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  // The first line decides for all lines added later. An empty text, or a single line without a
  // break, gets CR LF.
  const bool uses_bare_lf =
      !lines_.empty() && lines_.front().ends_with('\n') && !lines_.front().ends_with("\r\n");
  line_break_ = uses_bare_lf ? "\n" : "\r\n";
}

bool ProfileText::CanHold(std::string_view section, std::string_view key, std::string_view value) {
  key = Trim(key);
  // Such a key would read back as a header or a comment.
  if (key.empty() || key.starts_with('[') || key.starts_with(';')) return false;
  return !HasAny(section, "]\r\n") && !HasAny(key, "=\r\n") && !HasAny(value, "\r\n");
}

std::optional<std::string> ProfileText::Get(std::string_view section, std::string_view key) const {
  const std::optional<size_t> index = FindKey(section, key);
  if (!index) return std::nullopt;
  // FindKey returns only lines that EntryIn can parse, so there is an entry here.
  return std::string(EntryIn(lines_[*index])->value);
}

std::vector<std::string> ProfileText::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  if (const std::optional<Section> found = FindSection(section)) {
    for (size_t index = found->header + 1; index < found->end; ++index) {
      if (const std::optional<Entry> entry = EntryIn(lines_[index])) keys.emplace_back(entry->key);
    }
  }
  return keys;
}

void ProfileText::Set(std::string_view section, std::string_view key, std::string_view value) {
  if (const std::optional<size_t> index = FindKey(section, key)) {
    std::string& line = lines_[*index];
    // The key keeps the file's spelling. It is a view into `line`, which is why the new text is
    // built in full before it is assigned.
    line = EntryLine(EntryIn(line)->key, value).append(line_break_);
  } else if (const std::optional<Section> found = FindSection(section)) {
    InsertLine(EndOfEntries(*found), EntryLine(key, value));
  } else {
    // A blank line sets the new section apart, unless the text is empty or already ends with one.
    if (!lines_.empty() && !Trim(lines_.back()).empty()) InsertLine(lines_.size(), "");
    InsertLine(lines_.size(), "[" + std::string(Trim(section)) + "]");
    InsertLine(lines_.size(), EntryLine(key, value));
  }
}

void ProfileText::DeleteKey(std::string_view section, std::string_view key) {
  // The loop removes duplicates too; otherwise deleting the first would bring the next one to
  // light.
  while (const std::optional<size_t> index = FindKey(section, key)) {
    lines_.erase(lines_.begin() + *index);
  }
}

void ProfileText::DeleteSection(std::string_view section) {
  while (const std::optional<Section> found = FindSection(section)) {
    // At least the header goes in each round, so the loop ends. Comments after the last entry
    // stay.
    lines_.erase(lines_.begin() + found->header, lines_.begin() + EndOfEntries(*found));
  }
}

std::string ProfileText::Text() const {
  std::string text;
  for (const std::string& line : lines_) text += line;
  return text;
}

std::optional<ProfileText::Section> ProfileText::FindSection(std::string_view name) const {
  const auto header = std::ranges::find_if(lines_, [&](const std::string& line) {
    const std::optional<std::string_view> found = HeaderIn(line);
    return found && EqualsIgnoringCase(*found, Trim(name));
  });
  if (header == lines_.end()) return std::nullopt;
  // Any header ends the section, even one of the same name, and `end` is one past its last line.
  const auto end = std::find_if(header + 1, lines_.end(),
                                [](const std::string& line) { return HeaderIn(line).has_value(); });
  return Section{static_cast<size_t>(header - lines_.begin()),
                 static_cast<size_t>(end - lines_.begin())};
}

std::optional<size_t> ProfileText::FindKey(std::string_view section, std::string_view key) const {
  const std::optional<Section> found = FindSection(section);
  if (!found) return std::nullopt;
  for (size_t index = found->header + 1; index < found->end; ++index) {
    const std::optional<Entry> entry = EntryIn(lines_[index]);
    if (entry && EqualsIgnoringCase(entry->key, Trim(key))) return index;
  }
  return std::nullopt;
}

// The comments and blank lines after a section's last entry introduce the next section.
size_t ProfileText::EndOfEntries(const Section& section) const {
  // With the header at 0, entries at 1 and 2, a blank line at 3 and a comment at 4, `end` goes
  // from 5 to 3. A section without entries gives the line after its header.
  size_t end = section.end;
  while (end > section.header + 1 && !EntryIn(lines_[end - 1])) --end;
  return end;
}

void ProfileText::InsertLine(size_t index, const std::string& text) {
  // The line before may be the text's last and lack a break; "a=1" and "b=2" would then run
  // together.
  if (index > 0 && !lines_[index - 1].ends_with('\n')) lines_[index - 1] += line_break_;
  lines_.insert(lines_.begin() + index, text + std::string(line_break_));
}

}  // namespace qx::platform::internal
