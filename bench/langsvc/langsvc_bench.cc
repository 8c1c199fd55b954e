// LANGSVC beside glibc: translating Windows text, and sorting a word list.

#include <iconv.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/harness/compare.h"
#include "platform/charmap.h"
#include "platform/lmbcs.h"
#include "quarrix/langsvc.h"
#include "tests/common/files.h"
#include "tests/common/process.h"
#include "tests/common/settings.h"

namespace qx::bench {
namespace {

constexpr std::string_view kWesternText =
    "Le relevé de février présente les dépenses déjà réglées et celles qui restent à vérifier. "
    "Für die Prüfung müssen sämtliche Beträge in der größeren Übersicht aufgeführt werden. "
    "El año próximo la compañía abrirá más almacenes en Málaga, según anunció la dirección. "
    "The quarterly figures follow in the table below, with the totals for each region.\n";
// The text ends up less than one paragraph longer than this. It has to stay well under 65,535
// bytes, since the output size is a 16-bit number and some characters may grow.
constexpr size_t kTextSize = 60000;
constexpr char kWordList[] = "/usr/share/dict/american-english";

void CompareTranslation() {
  // The literal is UTF-8, while both contenders read Windows text, where each of these letters is
  // one byte.
  const std::string paragraph =
      platform::CharMap::Of(platform::Charset::kCp1252).FromUtf8(kWesternText).value();
  std::string text;
  while (text.size() < kTextSize) text += paragraph;
  std::vector<char> output(UINT16_MAX);

  const auto ours = [&] {
    // Goes in as the room in the buffer and comes back as the length written, so it is set anew
    // for each call.
    uint16_t size = UINT16_MAX;
    uint16_t flags = 0;
    const TxsStatus status = TXS_XLATE_STRING(
        text.c_str(), TXS_TERMINATED, TXS_PREDEFINED_HANDLE(CLS_INFO_ANSI), output.data(), &size,
        XLATE_TERMINATE, TXS_PREDEFINED_HANDLE(CLS_INFO_LMBCS), &flags);
    Require(status == TXS_OK && flags == 0 && size >= text.size(), "LANGSVC translates all of it");
  };
  // The target comes first. CP 850 has all the letters of the text, so iconv can return 0, which
  // means that nothing was replaced by a lookalike.
  const iconv_t converter = iconv_open("CP850", "CP1252");
  const auto peer = [&] {
    char* in = text.data();
    char* out = output.data();
    size_t in_left = text.size();
    size_t out_left = output.size();
    Require(iconv(converter, &in, &in_left, &out, &out_left) == 0, "iconv translates all of it");
  };
  // Half the speed is enough here: the goal becomes a ratio of at most 2.
  Compare("translate 60 KB of Western European text", {"TXS_XLATE_STRING", ours}, {"iconv", peer},
          AsFastAs(0.5));
  iconv_close(converter);
}

template <typename Less>
void SortCopy(const std::vector<std::string>& words, Less less) {
  // Only pointers are sorted. The words stay in their shuffled order, so every round does the same
  // work, and the pointers hold as long as the vector is left alone.
  std::vector<const char*> order;
  order.reserve(words.size());
  for (const std::string& word : words) order.push_back(word.c_str());
  std::sort(order.begin(), order.end(), less);
  // Needs at least two words that differ. An empty list has no front at all.
  Require(less(order.front(), order.back()), "the words are sorted");
}

bool CollatesBefore(const char* a, const char* b) {
  int16_t order = 0;
  TXS_STRCMP_COLLATED(a, TXS_TERMINATED, b, TXS_TERMINATED, &order, COLLATE_WITH_CASE,
                      TXS_PREDEFINED_HANDLE(CLS_INFO_LMBCS));
  // Equal strings must give false both ways, or std::sort would have no valid ordering to work
  // with.
  return order < 0;
}

void CompareSorting() {
  // The machine may have no language locale, so one is compiled for the occasion.
  const test::ScratchDirectory locales;
  test::RunProgram({"localedef", "-i", "en_US", "-f", "UTF-8", locales.native("en_US.UTF-8")});
  // Has to be set before setlocale, which looks for the compiled locale there. Only the collation
  // category changes, and that is the one strcoll follows.
  const test::ScopedVariable locale_path("LOCPATH", locales.native().string());
  Require(std::setlocale(LC_COLLATE, "en_US.UTF-8") != nullptr, "the locale en_US.UTF-8 loads");

  std::vector<std::string> utf8;
  std::istringstream lines(test::ReadFile(kWordList));
  for (std::string word; std::getline(lines, word);) utf8.push_back(word);
  // The generator has its default seed, so each run of the program sorts the same sequence.
  std::shuffle(utf8.begin(), utf8.end(), std::mt19937());
  // Copied after the shuffle, so that both sides start from the same order of words.
  std::vector<std::string> lmbcs = utf8;
  for (std::string& word : lmbcs) word = platform::Utf8ToLmbcs(word).value();

  const auto ours = [&] { SortCopy(lmbcs, CollatesBefore); };
  const auto peer = [&] {
    SortCopy(utf8, [](const char* a, const char* b) { return std::strcoll(a, b) < 0; });
  };
  Compare("sort " + std::to_string(utf8.size()) + " words", {"TXS_STRCMP_COLLATED", ours},
          {"strcoll", peer}, AsFastAs(1));
}

}  // namespace
}  // namespace qx::bench

int main() {
  // The service is started before the first comparison and ended after the last.
  qx::bench::Require(CLSINIT() == TXS_OK, "LANGSVC starts");
  qx::bench::CompareTranslation();
  qx::bench::CompareSorting();
  CLSEXIT();
}
