#include "bench/spelling/running_text.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>
#include <utility>

#include "platform/utf8.h"
#include "tests/common/process.h"

namespace qx::bench {
namespace {

constexpr std::string_view kManualPages = "/usr/share/man/";

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsWordByte(char c) { return IsAsciiLetter(c) || static_cast<unsigned char>(c) >= 0x80; }

// The letters that roff writes as an accent and a letter, such as "\(~a", in UTF-8.
std::string AccentedLetter(char accent, char letter) {
  constexpr std::string_view kAccents = "`'^~:,";
  constexpr std::string_view kLetters[] = {"AEIOUaeiou", "AEIOUYaeiouy", "AEIOUaeiou",
                                           "ANOano",     "AEIOUaeiouy",  "Cc"};
  constexpr std::u32string_view kComposed[] = {
      U"\u00C0\u00C8\u00CC\u00D2\u00D9\u00E0\u00E8\u00EC\u00F2\u00F9",
      U"\u00C1\u00C9\u00CD\u00D3\u00DA\u00DD\u00E1\u00E9\u00ED\u00F3\u00FA\u00FD",
      U"\u00C2\u00CA\u00CE\u00D4\u00DB\u00E2\u00EA\u00EE\u00F4\u00FB",
      U"\u00C3\u00D1\u00D5\u00E3\u00F1\u00F5",
      U"\u00C4\u00CB\u00CF\u00D6\u00DC\u00E4\u00EB\u00EF\u00F6\u00FC\u00FF",
      U"\u00C7\u00E7"};
  const size_t kind = kAccents.find(accent);
  if (kind == std::string_view::npos) return "";
  const size_t at = kLetters[kind].find(letter);
  if (at == std::string_view::npos) return "";
  std::string utf8;
  platform::AppendUtf8(utf8, kComposed[kind][at]);
  return utf8;
}
bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

// The text of a line of roff without its escapes; nothing for a request, whose words are markup.
// Bold and italic spans go, since the pages set names, options and arguments in them.
std::string Prose(std::string_view line) {
  if (line.empty() || line[0] == '.' || line[0] == '\'') return "";
  std::string prose;
  bool set_apart = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\\') {
      if (!set_apart) prose += line[i];
      continue;
    }
    if (i + 1 >= line.size()) break;
    const char escape = line[++i];
    if (escape == 'f' && i + 1 < line.size()) {
      const char font = line[++i];
      set_apart = font == 'B' || font == 'I';
    } else if (escape == '(' && i + 2 < line.size()) {
      const std::string letter = AccentedLetter(line[i + 1], line[i + 2]);
      i += 2;
      if (!letter.empty()) {
        if (!set_apart) prose += letter;
        continue;
      }
    } else if (escape == '[') {
      i = std::min(line.find(']', i), line.size());
    } else if (escape == '*' || escape == 'n') {
      if (i + 1 < line.size() && line[i + 1] == '(') i += 2;
      ++i;
    }
    prose += ' ';
  }
  return prose;
}

// The length of the no-break space that begins at `i`, which separates words as a space does, or 0.
size_t SpaceLength(std::string_view text, size_t i) {
  for (const std::string_view space : {"\xC2\xA0", "\xE2\x80\xAF"}) {
    if (text.substr(i).starts_with(space)) return space.size();
  }
  return 0;
}

// A word that may be a name, an abbreviation or an identifier rather than a word of the language.
bool LooksLikeAName(std::string_view word) {
  return std::ranges::any_of(word.substr(1), IsCapital);
}

}  // namespace

std::vector<std::string> FrequentWords(const std::string& directory, size_t count) {
  const std::string pages = std::string(kManualPages) + directory;
  const test::ProgramOutcome outcome = test::RunProgram(
      {"sh", "-c", "find '" + pages + "' -name '*.gz' | LC_ALL=C sort | xargs -r zcat 2>/dev/null"},
      {});
  std::map<std::string, size_t> frequency;
  std::string_view text = outcome.out;
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size());
    const std::string prose = Prose(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    for (size_t i = 0; i < prose.size();) {
      if (!IsWordByte(prose[i]) || SpaceLength(prose, i) > 0) {
        i += std::max<size_t>(SpaceLength(prose, i), 1);
        continue;
      }
      size_t j = i;
      while (j < prose.size() && IsWordByte(prose[j]) && SpaceLength(prose, j) == 0) ++j;
      // A word that runs into a digit or an underscore is an identifier.
      const bool joined = (i > 0 && (std::isdigit(static_cast<unsigned char>(prose[i - 1])) ||
                                     prose[i - 1] == '_')) ||
                          (j < prose.size() &&
                           (std::isdigit(static_cast<unsigned char>(prose[j])) || prose[j] == '_'));
      const std::string word = prose.substr(i, j - i);
      if (!joined && word.size() >= 2 && !LooksLikeAName(word)) ++frequency[word];
      i = j;
    }
  }
  std::vector<std::pair<std::string, size_t>> ranked(frequency.begin(), frequency.end());
  std::ranges::stable_sort(ranked, std::ranges::greater{}, &std::pair<std::string, size_t>::second);
  std::vector<std::string> words;
  for (size_t i = 0; i < ranked.size() && i < count; ++i) words.push_back(ranked[i].first);
  return words;
}

}  // namespace qx::bench
