// The spelling checker beside hunspell and aspell. All three run as programs, so every time
// includes starting up and opening the dictionary.

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/harness/compare.h"
#include "bench/spelling/running_text.h"
#include "build_paths.h"
#include "platform/ascii.h"
#include "platform/charmap.h"
#include "platform/large_memory.h"
#include "standins/host/spelling/speller.h"
#include "tests/common/files.h"
#include "tests/common/process.h"

namespace qx::bench {
namespace {

using Words = std::vector<std::string>;

constexpr double kFirstGoal = 84;
constexpr double kTopTenGoal = 95;
constexpr double kMemoryGoal = 8;

// QX_BENCH_LANGUAGE names one list, such as "french", to measure that language alone;
// "english" measures the American list's jobs alone.
std::string Only() {
  const char* only = std::getenv("QX_BENCH_LANGUAGE");
  return only == nullptr ? "" : only;
}

// QX_BENCH_WRITE_MISSPELLINGS names a directory: instead of measuring, each list's first fair
// misspellings go there as LIST.txt, which the tests of the dictionaries read.
std::string MisspellingsDirectory() {
  const char* directory = std::getenv("QX_BENCH_WRITE_MISSPELLINGS");
  return directory == nullptr ? "" : directory;
}

// QX_BENCH_REFUSED names a directory: each list's frequent words of its manual pages that ours
// refuses and both peers accept go there as LIST.txt, one a line, most frequent first; the random
// joins that ours accepts and both peers refuse as LIST-joins.txt (direct) and
// LIST-joinsELEMENT.txt (through the linking element); and the listed words and their forms that
// ours refuses as LIST-listed.txt and LIST-forms.txt.
std::string RefusedDirectory() {
  const char* directory = std::getenv("QX_BENCH_REFUSED");
  return directory == nullptr ? "" : directory;
}

Words Split(const std::string& text, char separator) {
  Words parts;
  std::istringstream stream(text);
  for (std::string part; std::getline(stream, part, separator);) parts.emplace_back(Trim(part));
  return parts;
}

std::string Lines(const Words& words, std::string_view line_start = "") {
  std::string text;
  for (const std::string& word : words) text.append(line_start).append(word).append("\n");
  return text;
}

std::string Run(const Words& command, const std::string& input) {
  const test::ProgramOutcome outcome =
      test::RunProgram(command, {.input = input, .environment = {{"LC_ALL", "C.UTF-8"}}});
  Require(outcome.exit_code == 0, command[0] + " runs");
  return outcome.out;
}

// Code page 1252 with the euro sign at 0x80, as `qxhost spell` and mkdict read it: "€10-biljet" is
// a Dutch word. Null for a word that the code page cannot write.
std::optional<std::string> ToAnsi(std::string_view utf8) {
  return platform::Cp1252WithEuroFromUtf8(utf8);
}

Words Ours(int language = 0) {
  return {test::ProgramPath("qxhost"), "spell", "--language", std::to_string(language)};
}

struct Misspellings {
  Words written;
  Words meant;
};

Misspellings ReadMisspellings() {
  Misspellings list;
  for (const std::string& line :
       Split(test::ReadFile(QX_SOURCE_DIR "/bench/spelling/misspellings.txt"), '\n')) {
    if (line.empty() || line[0] == '#') continue;
    const Words pair = Split(line, ' ');
    list.written.push_back(pair.at(0));
    list.meant.push_back(pair.at(1));
  }
  return list;
}

struct Quality {
  double first = 0;  // Per cent.
  double top_ten = 0;
  double seconds_per_word = 0;
};

// Every checker ends the line for a refused word with a colon and its suggestions. Ours begins it
// with the word; the peers begin it with "& " and the word, and take a line that begins with "^".
Quality MeasureQuality(const Words& command, const Misspellings& list) {
  const bool ours = command[0] == Ours()[0];
  const auto start = std::chrono::steady_clock::now();
  const std::string output = '\n' + Run(command, Lines(list.written, ours ? "" : "^"));
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

  const auto count = static_cast<double>(list.written.size());
  Quality quality = {.seconds_per_word = elapsed.count() / count};
  for (size_t i = 0; i < list.written.size(); ++i) {
    const std::string& word = list.written[i];
    const size_t line = output.find(ours ? '\n' + word + ':' : "\n& " + word + ' ');
    if (line == std::string::npos) continue;
    const size_t colon = output.find(':', line);
    Words offered = Split(output.substr(colon + 1, output.find('\n', colon) - colon - 1), ',');
    offered.resize(SP_MAX_DELIVERED);
    if (offered[0] == list.meant[i]) quality.first += 100 / count;
    if (std::ranges::count(offered, list.meant[i]) > 0) quality.top_ten += 100 / count;
  }
  return quality;
}

void CompareSuggestions() {
  const Misspellings list = ReadMisspellings();
  const Quality ours = MeasureQuality(Ours(), list);
  const Quality hunspell = MeasureQuality({"hunspell", "-d", "en_US", "-a"}, list);
  const Quality aspell = MeasureQuality({"aspell", "-d", "en_US", "-a"}, list);

  const auto report = [&](std::string_view what, double Quality::*figure, double goal) {
    Report(what, "%", {"ours", ours.*figure}, {"goal", goal}, AtLeast(1));
    Report(what, "%", {"ours", ours.*figure}, {"hunspell", hunspell.*figure});
    Report(what, "%", {"ours", ours.*figure}, {"aspell", aspell.*figure});
  };
  report("right word first", &Quality::first, kFirstGoal);
  report("right word in the first ten", &Quality::top_ten, kTopTenGoal);

  const Figure our_time = {"ours", ours.seconds_per_word};
  Report("a list of suggestions", "s", our_time, {"hunspell", hunspell.seconds_per_word},
         AsFastAs(10));
  Report("a list of suggestions", "s", our_time, {"aspell", aspell.seconds_per_word}, AsFastAs(1));
}

void CompareVerification(const Words& words) {
  const std::string text = Lines(words);
  const Contender ours = {"ours", [&] { Require(Run(Ours(), text) == "i: I\n", "words pass"); }};
  const Contender hunspell = {"hunspell", [&] { Run({"hunspell", "-d", "en_US", "-l"}, text); }};
  const Contender aspell = {"aspell", [&] { Run({"aspell", "-d", "en_US", "list"}, text); }};
  Compare("verify the shuffled word list", ours, hunspell, AsFastAs(3));
  Compare("verify the shuffled word list", ours, aspell, AsFastAs(1));
}

// From starting the program to its last answer, on words that are all right.
void CompareWholeProcess(const Words& words) {
  constexpr size_t kWordCount = 100'000;
  Words correct;
  std::ranges::copy_if(words, std::back_inserter(correct), [](const std::string& word) {
    return word != "i";  // The only word of the list that we correct.
  });
  correct.resize(std::min(correct.size(), kWordCount));
  const std::string text = Lines(correct);
  const Contender ours = {"ours", [&] { Require(Run(Ours(), text).empty(), "words pass"); }};
  const Contender aspell = {"aspell", [&] { Run({"aspell", "-d", "en_US", "list"}, text); }};
  Compare("a whole process on 100,000 correct words", ours, aspell, AsFastAs(1));
}

// The C heap, and the large buffers that the platform maps beside it.
double HeapMegabytes() {
  const struct mallinfo2 heap = mallinfo2();
  const size_t mapped = platform::LargeBuffer::MappedBytes();
  return static_cast<double>(heap.uordblks + heap.hblkhd + mapped) / (1 << 20);
}

// The words reach every block, so the session ends at its largest.
// A session's memory once it has verified the words, which are in code page 1252.
void ReportMemory(const Words& words, int16_t language = 0, const std::string& name = "") {
  const host::SpellingLibrary library;
  const double before = HeapMegabytes();
  const host::Speller speller(library, {.language = language});
  Require(speller.is_open(), "the dictionary opens");
  for (const std::string& word : words) speller.Verify(word);
  Report(name.empty() ? "memory of a session" : name + ": memory of a session", "MB",
         {"ours", HeapMegabytes() - before}, {"goal", kMemoryGoal}, AtMost(1));
}

// Words of 64 letters that are strung together from these split in the most ways.
struct HardPieces {
  int16_t language;
  Words pieces;
};

void ReportSlowestWord() {
  constexpr int kWordsPerLanguage = 2000;
  constexpr double kNoticeable = 0.1;
  const HardPieces languages[] = {{3, {"l'", "qu'", "-t-il", "-y", "-en", "e", "E", "ecole"}},
                                  {5, {"l'", "dell'", "lo", "glielo", "mangiar", "a"}},
                                  {6, {"dando", "nos", "selo", "a", "e", "o"}},
                                  {12, {"fazer", "-lo", "-ei", "-o", "a", "e"}},
                                  {7, {"STRASSE", "SS", "FUSS", "WASSER", "-", "SCHIFF"}},
                                  {8, {"zee", "auto", "ee", "station", "s", "-", "\xEB"}}};
  const host::SpellingLibrary library;
  std::mt19937 random;
  for (const HardPieces& hard : languages) {
    const host::Speller speller(library, {.language = hard.language});
    Require(speller.is_open(), "the sample opens");
    std::chrono::duration<double> slowest{};
    for (int count = 0; count < kWordsPerLanguage; ++count) {
      std::string word;
      while (word.size() < SP_MAX_WORD) word += hard.pieces[random() % hard.pieces.size()];
      word.erase(count % 2 == 0 ? 0 : SP_MAX_WORD, word.size() - SP_MAX_WORD);
      const auto start = std::chrono::steady_clock::now();
      if (speller.Verify(word).code != SP_VERIFY_OK) speller.Suggest(word);
      slowest = std::max<decltype(slowest)>(slowest, std::chrono::steady_clock::now() - start);
    }
    Report("slowest 64-letter word, language " + std::to_string(hard.language), "s",
           {"ours", slowest.count()}, {"noticeable", kNoticeable}, AtMost(1));
  }
}

// A language that Debian has a word list for, and the peers' dictionaries of it.
struct ListedLanguage {
  int language;
  std::string list;
  bool is_latin1;
  std::string hunspell;
  std::string aspell;
  Words (*forms)(const Words& words);     // Elided, clitic or compound forms that must verify.
  const char* linking_element = nullptr;  // Where there are compounds: the commonest.
  std::string manual_pages = "";          // The folder of its manual pages; none for nynorsk.
  std::string full_forms = "";            // The build's file of its full forms; else `hunspell`.
};

Words Joined(Words first, const Words& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The words of a list, one to a line, in UTF-8; pieces such as "demi-" and phrases left out. The
// few that only the euro sign keeps out of the plain code page ("€10-biljet") go to `euro`: they
// count among the listed words, while the shuffled list and the samples drawn from it stay those of
// the other words, so that the misspellings and joins are the same whether a list has them or not.
Words ListedWords(const ListedLanguage& listed, Words& euro) {
  const platform::CharMap& latin1 = platform::CharMap::Of(platform::Charset::kIso8859_1);
  const platform::CharMap& plain = platform::CharMap::Of(platform::Charset::kCp1252);
  Words words;
  for (std::string& line : Split(test::ReadFile(QX_WORD_LISTS "/" + listed.list), '\n')) {
    if (listed.is_latin1) line = latin1.ToUtf8(line).value_or("");
    if (line.empty() || line.find(' ') != std::string::npos || line.front() == '-' ||
        line.back() == '-' || !ToAnsi(line)) {
      continue;
    }
    (plain.FromUtf8(line) ? words : euro).push_back(std::move(line));
  }
  return words;
}

// No capital of ASCII or of Latin-1, in UTF-8.
bool IsLowerCase(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<uint8_t>(utf8[i]);
    if (IsAsciiUpper(utf8[i])) return false;
    if (c == 0xC3 && i + 1 < utf8.size() && static_cast<uint8_t>(utf8[i + 1]) < 0x9F) return false;
  }
  return true;
}

// The first letter of a word in UTF-8 in lower case, where ASCII or Latin-1 has one.
void LowerFirstLetter(std::string& word) {
  constexpr uint8_t kLatinLead = 0xC3;
  constexpr uint8_t kFirstCapital = 0x80;
  constexpr uint8_t kTimes = 0x97;
  constexpr uint8_t kLastCapital = 0x9E;
  constexpr uint8_t kToLower = 0x20;
  if (IsAsciiUpper(word[0])) {
    word[0] = AsciiLower(word[0]);
    return;
  }
  if (word.size() < 2 || static_cast<uint8_t>(word[0]) != kLatinLead) return;
  const auto next = static_cast<uint8_t>(word[1]);
  if (next >= kFirstCapital && next <= kLastCapital && next != kTimes) {
    word[1] = static_cast<char>(next + kToLower);
  }
}

// One edit of a word with a fixed seed: a letter dropped, doubled, changed to one of the word's
// own letters, or swapped with the next. All in code page 1252, so a letter is a byte.
std::string OneEdit(const std::string& word, std::mt19937& random) {
  const size_t at = random() % word.size();
  std::string edited = word;
  switch (random() % 4) {
    case 0:
      edited.erase(at, 1);
      break;
    case 1:
      edited.insert(at, 1, word[at]);
      break;
    case 2:
      edited[at] = word[random() % word.size()];
      break;
    default:
      if (at + 1 < word.size()) std::swap(edited[at], edited[at + 1]);
  }
  return edited;
}

// Misspellings of `words` in lower case that none of `known` is and both peers refuse, so that the
// set is fair to all three.
Misspellings MakeMisspellings(const ListedLanguage& listed, const Words& words,
                              const std::set<std::string>& known) {
  constexpr size_t kWanted = 300;
  std::mt19937 random(20240);
  Misspellings candidates;
  while (candidates.written.size() < 3 * kWanted) {
    const std::string& word = words[random() % words.size()];
    const std::string bytes = *ToAnsi(word);
    if (bytes.size() < 5 || !IsLowerCase(word)) continue;
    const std::string misspelt = *platform::Cp1252WithEuroToUtf8(OneEdit(bytes, random));
    if (known.contains(misspelt)) continue;
    candidates.written.push_back(misspelt);
    candidates.meant.push_back(word);
  }
  const auto refused_by = [&](const Words& command) {
    const Words refused = Split(Run(command, Lines(candidates.written)), '\n');
    return std::set<std::string>(refused.begin(), refused.end());
  };
  const std::set<std::string> hunspell = refused_by({"hunspell", "-d", listed.hunspell, "-l"});
  const std::set<std::string> aspell = refused_by({"aspell", "-d", listed.aspell, "list"});
  Misspellings fair;
  for (size_t i = 0; i < candidates.written.size() && fair.written.size() < kWanted; ++i) {
    const std::string& word = candidates.written[i];
    if (!hunspell.contains(word) || !aspell.contains(word)) continue;
    if (std::ranges::count(fair.written, word) > 0) continue;
    fair.written.push_back(word);
    fair.meant.push_back(candidates.meant[i]);
  }
  return fair;
}

// Misspellings of listed words.
Misspellings MakeMisspellings(const ListedLanguage& listed, const Words& words) {
  return MakeMisspellings(listed, words, std::set<std::string>(words.begin(), words.end()));
}

// The full forms that the build took from the peers' dictionaries, in UTF-8; none where it took
// none.
Words FullForms(const ListedLanguage& listed) {
  const std::string path = std::string(QX_FULL_FORMS "/") +
                           (listed.full_forms.empty() ? listed.hunspell : listed.full_forms) +
                           ".txt";
  if (!std::filesystem::exists(path)) return {};
  return Split(test::ReadFile(path), '\n');
}

// The share of the words that our checker accepts. With QX_BENCH_REFUSED, those it refuses go to
// the file `refused_name` there, one a line.
double AcceptedShare(int language, const Words& words, const std::string& refused_name) {
  std::string refused;
  for (const std::string& line : Split(Run(Ours(language), Lines(words)), '\n')) {
    if (!line.empty()) refused += line.substr(0, line.find(':')) + '\n';
  }
  if (!RefusedDirectory().empty())
    test::WriteFile(RefusedDirectory() + "/" + refused_name, refused);
  const auto count = static_cast<double>(std::ranges::count(refused, '\n'));
  return 100.0 - 100.0 * count / static_cast<double>(words.size());
}

Words Select(const Words& words, size_t count,
             const std::function<bool(const std::string&)>& keep) {
  Words selected;
  for (const std::string& word : words) {
    if (selected.size() == count) break;
    if (keep(word)) selected.push_back(word);
  }
  return selected;
}

constexpr size_t kFormCount = 500;

// An "h" may be mute or not, and the rules cannot tell every case, so only vowels are taken.
bool BeginsWithVowel(const std::string& word) {
  return std::string_view("aeiou\xC3").find(word[0]) != std::string_view::npos;
}

Words Elided(const Words& words) {
  Words forms;
  for (const std::string& word : Select(words, kFormCount, [](const std::string& word) {
         return IsLowerCase(word) && BeginsWithVowel(word) && word.find('\'') == std::string::npos;
       })) {
    forms.push_back("l'" + word);
  }
  return forms;
}

// The list also holds words after an elided article ("l'affare", "all'entrare"), which are no verbs
// that take a pronoun.
Words Clitic(const std::string& ending, const std::string& pronoun, const Words& words) {
  Words forms;
  for (const std::string& word : Select(words, kFormCount, [&](const std::string& word) {
         return IsLowerCase(word) && word.size() > 4 && word.ends_with(ending) &&
                word.find('\'') == std::string::npos;
       })) {
    forms.push_back(word + pronoun);
  }
  return forms;
}

Words ItalianClitics(const Words& words) {
  Words forms = Clitic("are", "", words);
  for (std::string& form : forms) form.back() = 'l', form += 'o';  // parlare: parlarlo
  return forms;
}
Words SpanishClitics(const Words& words) { return Clitic("ar", "lo", words); }
Words PortugueseClitics(const Words& words) {
  Words forms = Clitic("ar", "", words);
  for (std::string& form : forms) form.resize(form.size() - 2), form += "\xC3\xA1-lo";  // amá-lo
  return forms;
}

// A first part's ending, and the linking element that the language's rules put after it.
struct LinkedEnding {
  const char* ending;
  const char* element;
};

// In UTF-8, as the words of the lists are.
constexpr LinkedEnding kGermanLinks[] = {
    {"ung", "s"},        {"heit", "s"}, {"keit", "s"}, {"schaft", "s"}, {"ion", "s"},
    {"t\xC3\xA4t", "s"}, {"ling", "s"}, {"tum", "s"},  {"sicht", "s"},  {"e", "n"}};
constexpr LinkedEnding kDutchLinks[] = {{"heid", "s"}, {"teit", "s"}, {"schap", "s"}, {"ing", "s"},
                                        {"tie", "s"},  {"dom", "s"},  {"sel", "s"}};

// Two listed words that may begin and end a compound, joined directly, and joined by the linking
// element of the first one's ending. The compound index has room for a fifth of the possible first
// parts, those that begin the most listed words, so the first part is one that begins a hundred or
// more.
Words Compounds(const Words& words, bool capitalised, std::span<const LinkedEnding> links) {
  constexpr long kBegun = 100;
  constexpr size_t kLinkedFormCount = 50;
  Words sorted = words;
  std::ranges::sort(sorted);
  const auto begins_many = [&](const std::string& part) {
    const auto first = std::ranges::upper_bound(sorted, part);
    const auto last = std::ranges::find_if_not(
        first, sorted.end(), [&](const std::string& word) { return word.starts_with(part); });
    return std::distance(first, last) >= kBegun;
  };
  // Letters, not the bytes of UTF-8: the languages' rules count letters ("iaën" has four). Letters
  // only: an abbreviation such as "v.v.t" is no noun.
  const auto noun = [&](const std::string& word) {
    const bool capital = IsAsciiUpper(word[0]) && IsLowerCase(word.substr(1));
    const size_t letters = ToAnsi(word)->size();
    const bool only_letters =
        std::ranges::all_of(word, [](char c) { return IsAsciiLetter(c) || !IsAscii(c); });
    return letters >= 5 && letters <= 8 && only_letters &&
           (capitalised ? capital : IsLowerCase(word));
  };
  // Endings that ask for a linking element.
  const auto joins_directly = [](const std::string& word) {
    for (const char* ending :
         {"e", "s", "x", "z", "ung", "heit", "keit", "schaft", "ion", "ling", "tum", "sicht", "ing",
          "heid", "teit", "schap", "tie", "dom", "sel"}) {
      if (word.ends_with(ending)) return false;
    }
    return true;
  };
  // The dictionaries learn from the list's own compounds: a first part is one that they join to a
  // listed word, and one that they join only through a linking element ("Geburtstagsgeschenk")
  // needs it. Where nouns have capitals, the compounds are the nouns ("verkehrtest" is none).
  std::set<std::string, std::less<>> lowered;
  for (const std::string& word : words) {
    if (!capitalised || !IsLowerCase(word.substr(0, 2))) lowered.insert(AsciiLower(word));
  }
  const auto count_through = [&](const std::string& part, std::string_view element, size_t enough) {
    const std::string beginning = AsciiLower(part).append(element);
    size_t count = 0;
    for (auto word = lowered.upper_bound(beginning);
         word != lowered.end() && word->starts_with(beginning) && count < enough; ++word) {
      const std::string_view tail = std::string_view(*word).substr(beginning.size());
      if (tail.size() >= 4 && lowered.contains(tail)) ++count;
    }
    return count;
  };
  const auto joined_through = [&](const std::string& part, std::string_view element) {
    return count_through(part, element, 1) > 0;
  };
  // Dutch: a part that the list joins four times as often through "e", "en" or "n" needs them.
  const auto prefers_element = [&](const std::string& part) {
    constexpr size_t kShare = 4;
    const size_t wanted = std::max<size_t>(1, kShare * count_through(part, "", 1000));
    return !capitalised &&
           std::ranges::any_of(std::initializer_list<std::string_view>{"e", "en", "n"},
                               [&](std::string_view element) {
                                 return count_through(part, element, wanted) >= wanted;
                               });
  };
  const Words tails = Select(words, kFormCount, noun);
  Words forms;
  const auto join = [&](const Words& parts, const char* element) {
    const size_t first_tail = forms.size();
    for (size_t i = 0; i < parts.size() && !tails.empty(); ++i) {
      std::string tail = tails[(first_tail + i) % tails.size()];
      LowerFirstLetter(tail);
      forms.push_back(parts[i] + element + tail);
    }
  };
  join(Select(words, kFormCount,
              [&](const std::string& word) {
                return noun(word) && joins_directly(word) && begins_many(word) &&
                       joined_through(word, "") && !prefers_element(word);
              }),
       "");
  for (const auto& [ending, element] : links) {
    join(Select(words, kLinkedFormCount,
                [&](const std::string& word) {
                  return noun(word) && word.ends_with(ending) && begins_many(word) &&
                         (joined_through(word, "") || joined_through(word, element)) &&
                         !prefers_element(word);
                }),
         element);
  }
  return forms;
}
Words GermanCompounds(const Words& words) { return Compounds(words, true, kGermanLinks); }
Words DutchCompounds(const Words& words) { return Compounds(words, false, kDutchLinks); }
// Their first parts join as the list's compounds join them, so the bench joins them directly.
Words ScandinavianCompounds(const Words& words) { return Compounds(words, false, {}); }

// Random joins of two listed nouns of five to eight letters, directly and through the language's
// commonest linking element, that both peers refuse: how many of them ours accepts. A checker
// that takes any two words for a compound accepts them all.
void ReportRandomJoins(const ListedLanguage& listed, const Words& words) {
  constexpr size_t kJoins = 300;
  const bool capitalised = listed.language == 7 || listed.language == 15;
  Words nouns;
  for (const std::string& word : words) {
    const size_t letters = ToAnsi(word)->size();
    const bool only_letters =
        std::ranges::all_of(word, [](char c) { return IsAsciiLetter(c) || !IsAscii(c); });
    const bool cased =
        capitalised ? IsAsciiUpper(word[0]) && IsLowerCase(word.substr(1)) : IsLowerCase(word);
    if (letters >= 5 && letters <= 8 && only_letters && cased) nouns.push_back(word);
  }
  if (nouns.empty()) return;
  std::mt19937 random(20245);
  const std::set<std::string> known(words.begin(), words.end());
  for (const std::string element : {"", listed.linking_element}) {
    Words joins;
    while (joins.size() < kJoins) {
      std::string tail = nouns[random() % nouns.size()];
      LowerFirstLetter(tail);
      std::string join = nouns[random() % nouns.size()] + element + tail;
      if (!known.contains(join)) joins.push_back(std::move(join));
    }
    const auto refused_by = [&](const Words& command) {
      const Words refused = Split(Run(command, Lines(joins)), '\n');
      return std::set<std::string>(refused.begin(), refused.end());
    };
    const std::set<std::string> ours = refused_by(Ours(listed.language));
    const std::set<std::string> hunspell = refused_by({"hunspell", "-d", listed.hunspell, "-l"});
    const std::set<std::string> aspell = refused_by({"aspell", "-d", listed.aspell, "list"});
    double refused = 0;
    double accepted = 0;
    std::string accepted_joins;
    for (const std::string& join : joins) {
      if (!hunspell.contains(join) || !aspell.contains(join)) continue;
      ++refused;
      // Ours prints a refused word with a colon and its suggestions.
      const bool ours_refused = std::ranges::any_of(ours, [&](const std::string& line) {
        return line.starts_with(join + ':') || line == join;
      });
      if (!ours_refused) {
        ++accepted;
        accepted_joins += join + '\n';
      }
    }
    if (!RefusedDirectory().empty()) {
      test::WriteFile(RefusedDirectory() + "/" + listed.list + "-joins" + element + ".txt",
                      accepted_joins);
    }
    Report(listed.list + " (" + std::to_string(listed.language) + "): random " +
               (element[0] == '\0' ? "direct" : "linked") +
               " joins of two nouns that both peers refuse, of 300",
           "", {"ours accepts", accepted}, {"both refuse", refused});
  }
}

// The first of the fair misspellings, one "misspelling<TAB>right word" to a line in UTF-8.
void WriteMisspellings(const ListedLanguage& listed, const Misspellings& misspellings) {
  constexpr size_t kWritten = 200;
  std::string text =
      "# One edit of a listed " + listed.list +
      " word in lower case, made with a fixed seed, that no list holds and that hunspell and "
      "aspell both refuse: misspelling<TAB>right word\n";
  for (size_t i = 0; i < misspellings.written.size() && i < kWritten; ++i) {
    text += misspellings.written[i] + '\t' + misspellings.meant[i] + '\n';
  }
  test::WriteFile(MisspellingsDirectory() + "/" + listed.list + ".txt", text);
}

// The most frequent words of the language's manual pages, as ours and the peers judge them: the
// share of them that ours refuses and both peers accept, and the other way round.
void CompareRunningText(const ListedLanguage& listed, const std::string& name) {
  constexpr size_t kFrequentWords = 6000;
  if (listed.manual_pages.empty()) return;
  const Words words = FrequentWords(listed.manual_pages, kFrequentWords);
  if (words.empty()) return;
  const std::string text = Lines(words);
  const auto refused_by = [&](const Words& command, bool ours) {
    std::set<std::string> refused;
    for (const std::string& line : Split(Run(command, text), '\n')) {
      if (!line.empty()) refused.insert(ours ? line.substr(0, line.find(':')) : line);
    }
    return refused;
  };
  const std::set<std::string> ours = refused_by(Ours(listed.language), true);
  const std::set<std::string> hunspell =
      refused_by({"hunspell", "-d", listed.hunspell, "-l"}, false);
  const std::set<std::string> aspell = refused_by({"aspell", "-d", listed.aspell, "list"}, false);
  const auto share = [&](const std::function<bool(const std::string&)>& counts) {
    return 100.0 * static_cast<double>(std::ranges::count_if(words, counts)) /
           static_cast<double>(words.size());
  };
  if (!RefusedDirectory().empty()) {
    std::string refused;
    for (const std::string& word : words) {
      if (ours.contains(word) && !hunspell.contains(word) && !aspell.contains(word)) {
        refused += word + '\n';
      }
    }
    test::WriteFile(RefusedDirectory() + "/" + listed.list + ".txt", refused);
  }
  const std::string what =
      name + ": " + std::to_string(words.size()) + " frequent words of its manual pages";
  Report(what + ", refused by one and accepted by both others", "%",
         {"ours", share([&](const std::string& word) {
            return ours.contains(word) && !hunspell.contains(word) && !aspell.contains(word);
          })},
         {"hunspell", share([&](const std::string& word) {
            return hunspell.contains(word) && !ours.contains(word) && !aspell.contains(word);
          })});
  Report(what + ", refused by one and accepted by both others", "%",
         {"ours", share([&](const std::string& word) {
            return ours.contains(word) && !hunspell.contains(word) && !aspell.contains(word);
          })},
         {"aspell", share([&](const std::string& word) {
            return aspell.contains(word) && !ours.contains(word) && !hunspell.contains(word);
          })});
  Report(what + ", accepted by one and refused by both others", "%",
         {"ours", share([&](const std::string& word) {
            return !ours.contains(word) && hunspell.contains(word) && aspell.contains(word);
          })},
         {"hunspell", share([&](const std::string& word) {
            return !hunspell.contains(word) && ours.contains(word) && aspell.contains(word);
          })});
  Report(what + ", accepted by one and refused by both others", "%",
         {"ours", share([&](const std::string& word) {
            return !ours.contains(word) && hunspell.contains(word) && aspell.contains(word);
          })},
         {"aspell", share([&](const std::string& word) {
            return !aspell.contains(word) && ours.contains(word) && hunspell.contains(word);
          })});
}

// Right word first and in the first ten, as the bench's misspellings have it, beside both peers.
void ReportQuality(const std::string& what, const Quality& ours, const Quality& hunspell,
                   const Quality& aspell) {
  for (const auto& [figure, label] :
       {std::pair{&Quality::first, "right word first"},
        std::pair{&Quality::top_ten, "right word in the first ten"}}) {
    Report(what + label, "%", {"ours", ours.*figure}, {"hunspell", hunspell.*figure});
    Report(what + label, "%", {"ours", ours.*figure}, {"aspell", aspell.*figure});
  }
}

// Misspellings made as the bench's are, but of the full forms that no list has and that ours
// verifies. Where the dictionary holds such a form only to verify it, the form is no suggestion
// of its own, and this is what that costs.
void CompareMisspeltForms(const ListedLanguage& listed, const std::string& name,
                          const Words& words) {
  constexpr size_t kTried = 20'000;
  std::set<std::string> known(words.begin(), words.end());
  Words unlisted;
  for (std::string& form : FullForms(listed)) {
    if (!form.empty() && ToAnsi(form) && !known.contains(form)) {
      unlisted.push_back(std::move(form));
    }
  }
  if (unlisted.empty()) return;
  known.insert(unlisted.begin(), unlisted.end());
  std::ranges::shuffle(unlisted, std::mt19937());
  Words tried = Select(unlisted, kTried, [](const std::string& form) { return IsLowerCase(form); });
  std::set<std::string> refused;
  for (const std::string& line : Split(Run(Ours(listed.language), Lines(tried)), '\n')) {
    refused.insert(line.substr(0, line.find(':')));
  }
  std::erase_if(tried, [&](const std::string& form) { return refused.contains(form); });
  if (tried.empty()) return;

  const Misspellings misspellings = MakeMisspellings(listed, tried, known);
  const std::string what = name + ": misspelt forms, ";
  Report(what + "fair misspellings", "", {"ours", static_cast<double>(misspellings.written.size())},
         {"wanted", 300});
  ReportQuality(what, MeasureQuality(Ours(listed.language), misspellings),
                MeasureQuality({"hunspell", "-d", listed.hunspell, "-a"}, misspellings),
                MeasureQuality({"aspell", "-d", listed.aspell, "-a"}, misspellings));
}

void CompareLanguage(const ListedLanguage& listed) {
  Words euro;
  Words words = ListedWords(listed, euro);
  std::ranges::shuffle(words, std::mt19937());
  const std::string name = listed.list + " (" + std::to_string(listed.language) + ")";
  if (!MisspellingsDirectory().empty()) {
    WriteMisspellings(listed, MakeMisspellings(listed, words));
    return;
  }

  Report(name + ": listed words verified", "%",
         {"ours", AcceptedShare(listed.language, Joined(words, euro), listed.list + "-listed.txt")},
         {"goal", 100}, AtLeast(1));
  if (listed.forms != nullptr) {
    Report(
        name + ": forms of listed words verified", "%",
        {"ours", AcceptedShare(listed.language, listed.forms(words), listed.list + "-forms.txt")},
        {"goal", 100}, AtLeast(1));
  }
  if (listed.linking_element != nullptr) ReportRandomJoins(listed, words);

  CompareRunningText(listed, name);

  const Misspellings misspellings = MakeMisspellings(listed, words);
  Report(name + ": fair misspellings", "",
         {"ours", static_cast<double>(misspellings.written.size())}, {"wanted", 300});
  const Quality ours = MeasureQuality(Ours(listed.language), misspellings);
  const Quality hunspell = MeasureQuality({"hunspell", "-d", listed.hunspell, "-a"}, misspellings);
  const Quality aspell = MeasureQuality({"aspell", "-d", listed.aspell, "-a"}, misspellings);
  const auto report = [&](std::string_view what, double Quality::*figure) {
    const double better = std::max(hunspell.*figure, aspell.*figure);
    Report(name + ": " + std::string(what), "%", {"ours", ours.*figure},
           {"hunspell", hunspell.*figure});
    Report(name + ": " + std::string(what), "%", {"ours", ours.*figure},
           {"aspell", aspell.*figure});
    Report(name + ": " + std::string(what), "%", {"ours", ours.*figure}, {"better peer", better},
           AtLeast(1));
  };
  report("right word first", &Quality::first);
  report("right word in the first ten", &Quality::top_ten);
  Report(name + ": a list of suggestions", "s", {"ours", ours.seconds_per_word},
         {"hunspell", hunspell.seconds_per_word});
  Report(name + ": a list of suggestions", "s", {"ours", ours.seconds_per_word},
         {"aspell", aspell.seconds_per_word});
  CompareMisspeltForms(listed, name, words);

  const std::string text = Lines(words);
  Words ansi_words;
  for (const std::string& word : words) ansi_words.push_back(*ToAnsi(word));
  ReportMemory(ansi_words, static_cast<int16_t>(listed.language), name);
  const Contender our_check = {"ours", [&] { Run(Ours(listed.language), text); }};
  Compare(name + ": verify the shuffled list", our_check,
          {"hunspell", [&] {
             Run({"hunspell", "-d", listed.hunspell, "-l"}, text);
           }});
  Compare(name + ": verify the shuffled list", our_check,
          {"aspell", [&] {
             Run({"aspell", "-d", listed.aspell, "list"}, text);
           }});
}

void CompareListedLanguages() {
  const ListedLanguage languages[] = {
      {3, "french", false, "fr_FR", "fr", Elided, nullptr, "fr"},
      {5, "italian", false, "it_IT", "it", ItalianClitics, nullptr, "it"},
      {6, "spanish", false, "es_ES", "es", SpanishClitics, nullptr, "es"},
      {7, "ngerman", false, "de_DE", "de_DE", GermanCompounds, "s", "de"},
      {15, "swiss", false, "de_CH", "de_CH", GermanCompounds, "s", "de"},
      {8, "dutch", false, "nl", "nl", DutchCompounds, "s", "nl", "nl_NL"},
      {12, "portuguese", false, "pt_PT", "pt_PT", PortugueseClitics, nullptr, "pt"},
      {17, "brazilian", false, "pt_BR", "pt_BR", PortugueseClitics, nullptr, "pt_BR"},
      {10, "swedish", true, "sv_SE", "sv", ScandinavianCompounds, "s", "sv"},
      {11, "danish", false, "da_DK", "da", ScandinavianCompounds, "s", "da"},
      {9, "bokmaal", true, "nb_NO", "nb", ScandinavianCompounds, "s", "nb"},
      {22, "nynorsk", true, "nn_NO", "nn", ScandinavianCompounds, "s"}};
  for (const ListedLanguage& listed : languages) {
    if (Only().empty() || Only() == listed.list) CompareLanguage(listed);
  }
}

}  // namespace
}  // namespace qx::bench

int main() {
  using namespace qx::bench;
  CompareListedLanguages();
  if (!MisspellingsDirectory().empty() || !(Only().empty() || Only() == "english")) return 0;
  Words words = Split(qx::test::ReadFile(QX_AMERICAN_WORDS), '\n');
  std::ranges::shuffle(words, std::mt19937());
  CompareSuggestions();
  CompareVerification(words);
  CompareWholeProcess(words);
  ReportMemory(words);
  ReportSlowestWord();
}
