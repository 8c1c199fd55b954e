// The input is a dictionary file. The bytes of its header that the library does not read supply the
// host's settings and the words to check, so any dictionary is a seed as it stands.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "spell/dictionary/format.h"
#include "spell/languages.h"
#include "standins/host/spelling/speller.h"
#include "tests/common/files.h"

namespace qx::spell {
namespace {

enum HeaderByte : size_t {
  kDialect = 1,
  kOptions,
  kHyphenChar,
  kHyphenMode,
  kWords,
  kWordsEnd = 384
};

// Checked after the header's words. A word that begins with '+' is first added to the user
// dictionary.
constexpr char kStockWords[] =
    "the The (teh) fone N.A.T.O. well-known 'tis etc. 12nd -zimmer Ecole ELEVE Ijs STRASSE l'ami "
    "lhomme a-t-il! mangiarelo casaglielo vamonos dandolo fazer-lo vejo-na Arbeits- Schiffahrt "
    "Tee-Ei Kind-Garten Hauszukker radfahren 3fach stationplein boek-kast zee\xEB"
    "end autotje +fone fone +Tee-Ei";

// The first or the last index of the header's language.
int16_t LanguageIndex(std::string_view file) {
  const Language language{Byte(CharAt(file, DicHeader::kLanguage))};
  int16_t chosen = 0;
  for (int16_t index = 0; index < SP_LANGUAGE_COUNT; ++index) {
    if (LanguageTable[index].id != language) continue;
    chosen = index;
    if (CharAt(file, kDialect) == 0) break;
  }
  return chosen;
}

void Check(const host::SpellingLibrary& library, const host::Speller& speller,
           const std::string& word) {
  if (word.starts_with('+')) library.OURADDUSER(speller.handle(), word.c_str() + 1, 0, 0);
  if (speller.VerifyNext(word).code == SP_VERIFY_OK) return;
  // An empty word stands for the one just verified.
  for (const std::string& suggestion : speller.Suggest(word.ends_with('!') ? "" : word)) {
    if (suggestion.size() > kMaxWordLength) std::abort();
  }
}

void Run(std::string_view file) {
  static const host::SpellingLibrary library;
  static const test::ScratchDirectory scratch;

  const int16_t language = LanguageIndex(file);
  scratch.Write(DictionaryPath("", LanguageTable[language]).substr(1), file);
  const host::Speller speller(library, {scratch.dos(), language, Byte(CharAt(file, kOptions))});
  if (!speller.is_open()) return;
  speller.block().hyphenChar = file[kHyphenChar];
  speller.block().hyphenMode = Byte(file[kHyphenMode]);

  std::string text(file.substr(kWords, kWordsEnd - kWords));
  std::ranges::replace(text, '\0', ' ');
  std::istringstream words(text + ' ' + kStockWords);
  for (std::string word; words >> word;) Check(library, speller, word);
}

}  // namespace
}  // namespace qx::spell

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qx::spell::Run({reinterpret_cast<const char*>(data), size});
  return 0;
}
