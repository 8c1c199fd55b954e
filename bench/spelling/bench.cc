// The spelling checker beside hunspell and aspell. All three run as programs, so every time
// includes starting up and opening the dictionary.

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/harness/compare.h"
#include "build_paths.h"
#include "platform/ascii.h"
#include "standins/host/spelling/speller.h"
#include "tests/common/files.h"
#include "tests/common/process.h"

namespace qx::bench {
namespace {

using Words = std::vector<std::string>;

constexpr double kFirstGoal = 84;
constexpr double kTopTenGoal = 95;
constexpr double kMemoryGoal = 8;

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

Words Ours() { return {test::ProgramPath("qxhost"), "spell"}; }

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
  const bool ours = command == Ours();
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

double HeapMegabytes() {
  const struct mallinfo2 heap = mallinfo2();
  return static_cast<double>(heap.uordblks + heap.hblkhd) / (1 << 20);
}

// The words reach every block, so the session ends at its largest.
void ReportMemory(const Words& words) {
  const host::SpellingLibrary library;
  const double before = HeapMegabytes();
  const host::Speller speller(library);
  Require(speller.is_open(), "the dictionary opens");
  for (const std::string& word : words) speller.Verify(word);
  Report("memory of a session", "MB", {"ours", HeapMegabytes() - before}, {"goal", kMemoryGoal},
         AtMost(1));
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

}  // namespace
}  // namespace qx::bench

int main() {
  using namespace qx::bench;
  Words words = Split(qx::test::ReadFile(QX_AMERICAN_WORDS), '\n');
  std::ranges::shuffle(words, std::mt19937());
  CompareSuggestions();
  CompareVerification(words);
  CompareWholeProcess(words);
  ReportMemory(words);
  ReportSlowestWord();
}
