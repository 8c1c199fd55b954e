#include "bench/spelling/running_text.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/utf8.h"
#include "tests/common/process.h"

namespace qx::bench {
namespace {

constexpr std::string_view kManualPages = "/usr/share/man/";

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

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

// A letter of a word: of ASCII, or of another script; not the punctuation, quotes, arrows and
// symbols that the pages also write in UTF-8 ("»", "…", "§", "→"), nor the spaces of Unicode.
bool IsLetter(char32_t c) {
  constexpr char32_t kFirstLatinLetter = 0xC0;
  constexpr char32_t kTimes = 0xD7;
  constexpr char32_t kDivide = 0xF7;
  constexpr char32_t kFirstSpacingAccent = 0x2B0;
  constexpr char32_t kFirstCombiningAccent = 0x300;
  constexpr char32_t kFirstPunctuation = 0x2000;
  if (c < 0x80) return IsAsciiLetter(static_cast<char>(c));
  if (c >= kFirstSpacingAccent && c < kFirstCombiningAccent) return false;
  return c >= kFirstLatinLetter && c != kTimes && c != kDivide && c < kFirstPunctuation;
}

// The typographic apostrophe, which belongs to a word between two of its letters ("l’option").
constexpr char32_t kApostrophe = 0x2019;

// A word that may be a name, an abbreviation or an identifier rather than a word of the language.
bool LooksLikeAName(std::string_view word) {
  return std::ranges::any_of(word.substr(1), IsCapital);
}

bool LetterFollows(std::string_view text) {
  const std::optional<char32_t> next = platform::TakeUtf8(text);
  return next && IsLetter(*next);
}

bool IsIdentifierByte(char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '_'; }

// Counts the words of a line of prose: runs of letters. A word that runs into a digit, an
// underscore or a byte that is no UTF-8 is left out.
void CountWords(std::string_view prose, std::map<std::string, size_t>& frequency) {
  std::string word;
  bool joined = false;
  const auto end_word = [&] {
    if (!joined && word.size() >= 2 && !LooksLikeAName(word)) ++frequency[word];
    word.clear();
  };
  char before = ' ';
  while (!prose.empty()) {
    const std::string_view at = prose;
    const std::optional<char32_t> c = platform::TakeUtf8(prose);
    if (!c) {
      prose.remove_prefix(1);
      joined = true;
      end_word();
      before = '_';
      continue;
    }
    const std::string_view character = at.substr(0, at.size() - prose.size());
    const bool inner_apostrophe = *c == kApostrophe && !word.empty() && LetterFollows(prose);
    if (IsLetter(*c) || inner_apostrophe) {
      if (word.empty()) joined = IsIdentifierByte(before);
      word += character;
    } else {
      if (!word.empty()) joined = joined || IsIdentifierByte(character.front());
      end_word();
      joined = false;
    }
    before = character.back();
  }
  end_word();
}

}  // namespace

std::vector<std::string> FrequentWordsIn(std::string_view pages, size_t count) {
  std::map<std::string, size_t> frequency;
  while (!pages.empty()) {
    const size_t end = std::min(pages.find('\n'), pages.size());
    CountWords(Prose(pages.substr(0, end)), frequency);
    pages.remove_prefix(std::min(end + 1, pages.size()));
  }
  std::vector<std::pair<std::string, size_t>> ranked(frequency.begin(), frequency.end());
  std::ranges::stable_sort(ranked, std::ranges::greater{}, &std::pair<std::string, size_t>::second);
  std::vector<std::string> words;
  for (size_t i = 0; i < ranked.size() && i < count; ++i) words.push_back(ranked[i].first);
  return words;
}

std::vector<std::string> FrequentWords(const std::string& directory, size_t count) {
  const std::string pages = std::string(kManualPages) + directory;
  const test::ProgramOutcome outcome = test::RunProgram(
      {"sh", "-c", "find '" + pages + "' -name '*.gz' | LC_ALL=C sort | xargs -r zcat 2>/dev/null"},
      {});
  return FrequentWordsIn(outcome.out, count);
}

}  // namespace qx::bench
