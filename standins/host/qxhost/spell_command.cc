// qxhost spell: checks the text on the standard input.

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/ascii.h"
#include "platform/charmap.h"
#include "standins/host/qxhost/commands.h"
#include "standins/host/spelling/speller.h"

namespace qx::qxhost {
namespace {

// What separates words: the blanks of the C locale. A line end is one of them, so the text can be
// split into words without first being split into lines.
constexpr bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Where the word that begins at `start` ends, and whether any of its bytes lies beyond ASCII.
// Every blank lies below '!', so eight bytes of which none does are passed in one look.
size_t WordEnd(std::string_view text, size_t start, bool& beyond_ascii) {
  constexpr uint64_t kOnes = 0x0101010101010101;
  constexpr uint64_t kHighBits = kOnes * 0x80;
  uint64_t high = 0;
  size_t end = start + 1;
  for (uint64_t bytes = 0; end + sizeof bytes <= text.size(); end += sizeof bytes) {
    std::memcpy(&bytes, text.data() + end, sizeof bytes);
    // Nonzero exactly when some byte is below '!' (a value below 0x80 for the borrow to mark).
    if (((bytes - kOnes * '!') & ~bytes & kHighBits) != 0) break;
    high |= bytes & kHighBits;
  }
  unsigned char bits = text[start];
  while (end < text.size() && !IsBlank(text[end])) bits |= text[end++];
  beyond_ascii = high != 0 || !IsAscii(static_cast<char>(bits));
  return end;
}

// The standard input, as much as has arrived, and the standard output, written out before each
// wait for more input so that every answer leaves as soon as its word has come.
class Stream {
 public:
  // The text read so far and not yet taken; false at the end of the input.
  bool Fill(std::string& pending) {
    Flush();
    char chunk[kChunkSize];
    ssize_t count;
    do {
      count = ::read(STDIN_FILENO, chunk, sizeof(chunk));
    } while (count < 0 && errno == EINTR);
    if (count < 0) throw std::runtime_error("cannot read the text");
    pending.append(chunk, static_cast<size_t>(count));
    return count > 0;
  }

  std::string& out() { return out_; }

  void Flush() {
    for (std::string_view rest = out_; !rest.empty();) {
      const ssize_t count = ::write(STDOUT_FILENO, rest.data(), rest.size());
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) throw std::runtime_error("cannot write the result");
      rest.remove_prefix(static_cast<size_t>(count));
    }
    out_.clear();
  }

 private:
  static constexpr size_t kChunkSize = 1 << 16;
  std::string out_;
};

std::string ToUtf8(const std::string& ansi) {
  return platform::Cp1252WithEuroToUtf8(ansi).value_or(ansi);
}

// The line for a word that is refused, and nothing for one that is right.
std::optional<std::string> Complaint(const host::Speller& speller, std::string_view utf8,
                                     const std::string& ansi) {
  const host::Speller::Verdict verdict = speller.Verify(ansi);
  if (verdict.code == SP_VERIFY_OK) return std::nullopt;
  if (verdict.code == SP_VERIFY_ERROR) return std::string(utf8) + ':';

  const std::string word = ansi.substr(verdict.start, verdict.length);
  std::string line = ToUtf8(word) + ':';
  std::string_view separator = " ";

  // Without a word the library goes on from the stem and the affixes that it has just told apart.
  const IcBuffer& block = speller.block();
  const bool has_affix = block.prefix[0] != '\0' || block.suffix[0] != '\0';
  for (const std::string& suggestion :
       speller.Suggest(has_affix && block.lastCode == SP_ENG_NOT_FOUND ? "" : word)) {
    line.append(separator).append(ToUtf8(suggestion));
    separator = ", ";
  }
  return line;
}

// Appends the line for a word that is refused, and nothing for one that is right. `ansi` is room
// for the word in code page 1252.
void Complain(const host::Speller& speller, std::string_view utf8, bool is_ascii, std::string& ansi,
              std::string& out) {
  if (is_ascii) {
    ansi.assign(utf8);  // It reads the same in code page 1252.
  } else if (!platform::Cp1252WithEuroFromUtf8(utf8, ansi)) {
    // No dictionary has a word that the library cannot even be asked about.
    out.append(utf8).append(":\n");
    return;
  }
  if (const std::optional<std::string> complaint = Complaint(speller, utf8, ansi)) {
    out.append(*complaint).append("\n");
  }
}

void Spell(int16_t language) {
  const host::SpellingLibrary library;
  const host::Speller speller(library, {.language = language});
  if (!speller.is_open()) {
    throw std::runtime_error("no dictionary opens for language " + std::to_string(language));
  }

  Stream stream;
  std::string pending;
  std::string ansi;
  for (bool more = true; more;) {
    more = stream.Fill(pending);
    // A word that may go on in the input still to come waits for it.
    const size_t taken = more ? pending.find_last_of(" \t\n\v\f\r") : pending.size();
    if (taken == std::string::npos) continue;
    const std::string_view text = std::string_view(pending).substr(0, taken);
    for (size_t start = 0; start < text.size();) {
      if (IsBlank(text[start])) {
        ++start;
        continue;
      }
      bool beyond_ascii = false;
      const size_t end = WordEnd(text, start, beyond_ascii);
      Complain(speller, text.substr(start, end - start), !beyond_ascii, ansi, stream.out());
      start = end;
    }
    pending.erase(0, taken);
  }
  stream.Flush();
}

}  // namespace

void AddSpellCommand(CLI::App& app) {
  CLI::App* command = app.add_subcommand(
      "spell", "Checks the UTF-8 text on stdin, and prints each wrong word with its suggestions.");
  const auto language = std::make_shared<int16_t>(0);
  command->add_option("--language", *language, "0 is American English (the default), 2 British")
      ->type_name("INDEX");
  command->callback([language] { Spell(*language); });
}

}  // namespace qx::qxhost
