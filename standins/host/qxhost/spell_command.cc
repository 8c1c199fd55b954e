// qxhost spell: checks the text on the standard input.

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/charmap.h"
#include "standins/host/qxhost/commands.h"
#include "standins/host/spelling/speller.h"

namespace qx::qxhost {
namespace {

const platform::CharMap& Ansi() {
  static const platform::CharMap& ansi = platform::CharMap::Of(platform::Charset::kCp1252);
  return ansi;
}

// What separates words: the blanks of the C locale.
constexpr bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The words of a line, one after another.
class Words {
 public:
  explicit Words(std::string_view line) : rest_(line) {}

  std::optional<std::string_view> Next() {
    while (!rest_.empty() && IsBlank(rest_.front())) rest_.remove_prefix(1);
    if (rest_.empty()) return std::nullopt;
    size_t length = 1;
    while (length < rest_.size() && !IsBlank(rest_[length])) ++length;
    const std::string_view word = rest_.substr(0, length);
    rest_.remove_prefix(length);
    return word;
  }

 private:
  std::string_view rest_;
};

std::string ToUtf8(const std::string& ansi) { return Ansi().ToUtf8(ansi).value_or(ansi); }

// The line for a word that is refused, and nothing for one that is right.
std::optional<std::string> Complaint(const host::Speller& speller, std::string_view utf8) {
  // No dictionary has a word that the library cannot even be asked about.
  const std::optional<std::string> ansi = Ansi().FromUtf8(utf8);
  if (!ansi) return std::string(utf8) + ':';
  const host::Speller::Verdict verdict = speller.Verify(*ansi);
  if (verdict.code == SP_VERIFY_OK) return std::nullopt;
  if (verdict.code == SP_VERIFY_ERROR) return std::string(utf8) + ':';

  const std::string word = ansi->substr(verdict.start, verdict.length);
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

void Spell(int16_t language) {
  const host::SpellingLibrary library;
  const host::Speller speller(library, {.language = language});
  if (!speller.is_open()) {
    throw std::runtime_error("no dictionary opens for language " + std::to_string(language));
  }

  // A line at a time, which costs less than a word at a time and still answers each line as it
  // comes.
  std::ios::sync_with_stdio(false);
  for (std::string line; std::cout && std::getline(std::cin, line);) {
    Words words(line);
    for (std::optional<std::string_view> word; std::cout && (word = words.Next());) {
      if (const std::optional<std::string> complaint = Complaint(speller, *word)) {
        std::cout << *complaint << '\n';
      }
    }
  }
  if (std::cin.bad()) throw std::runtime_error("cannot read the text");
  if (!std::cout.flush()) throw std::runtime_error("cannot write the result");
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
