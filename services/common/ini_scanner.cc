/*
 * Runs one lookup over an INI file. Cursor reads the file in blocks and hands out characters,
 * while Scanner picks a starting offset from the flags, walks line by line to a section or key,
 * and copies its text or counts matches. The offsets in IniPositions tie lookups together: a
 * section that is found sets where its keys begin, and a run records where it stopped.
 */
#include "services/common/ini_scanner.h"

#include <array>

#include "quarrix/system_services.h"

namespace qx::services {
namespace {

// Gives the characters of a file one at a time, without its CRs.
class Cursor {
 public:
  Cursor(const platform::File& file, uint32_t position) : file_(file), position_(position) {}

  uint32_t position() const { return position_; }
  platform::Status status() const { return status_; }

  // Nothing at the end of the file or after a read error.
  std::optional<char> Peek() {
    while (!pending_.empty() || Refill()) {
      if (pending_.front() != '\r') return pending_.front();
      // Skipped CRs still count in the position, which therefore stays a true file offset.
      Advance();
    }
    return std::nullopt;
  }

  // Moves past the character that Peek gave.
  void Advance() {
    pending_.remove_prefix(1);
    ++position_;
  }

  bool Take(char expected) {
    if (Peek() != expected) return false;
    Advance();
    return true;
  }

  void SkipBlanks() {
    while (Take(' ') || Take('\t')) continue;
  }

  void SkipLine() {
    while (Peek() && !Take('\n')) Advance();
  }

 private:
  bool Refill() {
    // After an error nothing more is read, so the first error is the one kept.
    if (!status_.ok()) return false;
    const platform::Result<size_t> count =
        file_.ReadAt(position_, std::as_writable_bytes(std::span(buffer_)));
    status_ = count.error();
    pending_ = {buffer_.data(), count.value_or(0)};
    return !pending_.empty();
  }

  const platform::File& file_;
  uint32_t position_;
  platform::Status status_;
  static constexpr size_t kBufferSize = 1024;

  std::array<char, kBufferSize> buffer_{};
  std::string_view pending_;
};

class Scanner {
 public:
  Scanner(const platform::File& file, const IniQuery& query, IniPositions& positions)
      : query_(query), positions_(positions), cursor_(file, StartPosition()) {}

  IniAnswer Run() {
    bool found = true;
    // Without INI_FIND the last text is copied again from its start, for example into a larger
    // buffer after INI_TOO_LONG.
    if (Asks(INI_RESTART) && !Asks(INI_FIND)) {
      CopyText();
    } else {
      found = Asks(INI_SECTION) ? FindSection() : FindKey();
    }
    positions_.resume = cursor_.position();
    if (!found && Asks(INI_VALUE)) answer_.result = INI_NOT_FOUND;
    // A read error replaces the other results, since the match may lie in the part not read.
    if (!cursor_.status().ok()) answer_.result = cursor_.status().code();
    return answer_;
  }

 private:
  bool Asks(uint16_t flag) const { return (query_.flags & flag) != 0; }

  uint32_t StartPosition() const {
    if (!Asks(INI_RESTART)) return positions_.resume;
    if (!Asks(INI_FIND)) return positions_.value;
    return Asks(INI_SECTION) ? 0 : positions_.section;
  }

  // Stops on the '[' of the next section, so that a further lookup stops there too.
  bool FindKey() {
    for (; cursor_.Peek(); cursor_.SkipLine()) {
      cursor_.SkipBlanks();
      // The '[' delimiter keeps a name such as "[A" from consuming the bracket of a header, which
      // the next line must still see.
      const bool matches = query_.name ? TakeName("[=") : StartsEntry();
      if (cursor_.Peek() == '[') return false;
      // For the key LMB850, the line "LMB8501=X" passes TakeName but has a 1 where '=' must stand,
      // so the search goes on with the next line.
      if (!matches || (query_.name && !cursor_.Take('='))) continue;
      if (Asks(INI_VALUE) || !query_.name) {
        CopyText();
        return true;
      }
      ++answer_.length;
    }
    return false;
  }

  bool FindSection() {
    for (; cursor_.Peek(); cursor_.SkipLine()) {
      cursor_.SkipBlanks();
      if (!cursor_.Take('[')) continue;
      if (!query_.name) {
        CopyText();
        return true;
      }
      if (TakeName("]=") && cursor_.Take(']')) {
        Terminate(0);
        FinishLine();
        // Without INI_VALUE a missing section also answers result 0, so this count of 1 tells the
        // two apart.
        if (!Asks(INI_VALUE)) ++answer_.length;
        return true;
      }
    }
    return false;
  }

  bool StartsEntry() {
    const std::optional<char> first = cursor_.Peek();
    return first && first != '\n' && first != ';';
  }

  // Moves past the name and the blanks after it. A name cannot reach over one of the `delimiters`.
  bool TakeName(std::string_view delimiters) {
    for (const char c : *query_.name) {
      const bool is_special = c == '\n' || c == ';' || delimiters.find(c) != std::string_view::npos;
      if (is_special || !cursor_.Take(c)) return false;
    }
    cursor_.SkipBlanks();
    return true;
  }

  // Copies the rest of a value, an entry or a section name, without the blanks around it.
  void CopyText() {
    positions_.value = cursor_.position();
    cursor_.SkipBlanks();
    size_t stored = 0;
    for (auto c = cursor_.Peek(); c && !EndsText(*c); c = cursor_.Peek()) {
      cursor_.Advance();
      const bool is_blank = *c == ' ' || *c == '\t';
      // One place is kept for the NUL. The length follows the last nonblank, so "AB  " in a large
      // buffer stores 4 characters but has length 2. Blanks that do not fit are no overflow: "ABC
      // " in a buffer of 4 gives length 3 and result 0.
      if (stored + 1 < query_.buffer.size()) {
        query_.buffer[stored++] = *c;
        if (!is_blank) answer_.length = static_cast<uint16_t>(stored);
      } else if (!is_blank) {
        answer_.result = INI_TOO_LONG;
      }
    }
    Terminate(answer_.length);
    if (cursor_.Peek() && !cursor_.Take('\n')) FinishLine();
  }

  bool EndsText(char c) const { return c == '\n' || c == ';' || (c == ']' && Asks(INI_SECTION)); }

  void Terminate(size_t length) {
    if (!query_.buffer.empty()) query_.buffer[length] = '\0';
  }

  void FinishLine() {
    cursor_.SkipLine();
    // Key lookups with INI_RESTART and INI_FIND begin here.
    if (Asks(INI_SECTION)) positions_.section = cursor_.position();
  }

  // Must stay declared before cursor_, as must positions_: the initializer of cursor_ calls
  // StartPosition, which reads both.
  const IniQuery& query_;
  IniPositions& positions_;
  Cursor cursor_;
  IniAnswer answer_;
};

}  // namespace

IniAnswer ScanIni(const platform::File& file, const IniQuery& query, IniPositions& positions) {
  return Scanner(file, query, positions).Run();
}

}  // namespace qx::services
