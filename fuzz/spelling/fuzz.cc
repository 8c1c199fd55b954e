// The input is a dictionary file. The bytes of its header that the library does not read supply the
// host's settings and the words to check, so any dictionary is a seed as it stands. When the top
// bit of the listing byte is set, a dictionary that does not open sends the session to the external
// program, the stand-in, which has a LEX file for every language that it serves. Each such session
// starts the program anew, so most inputs leave it out.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/global_memory.h"
#include "platform/profile.h"
#include "spell/dictionary/format.h"
#include "spell/languages.h"
#include "spell/user/user_dict.h"
#include "standins/host/spelling/speller.h"
#include "tests/common/files.h"
#include "tests/common/settings.h"

namespace qx::spell {
namespace {

enum HeaderByte : size_t {
  kDialect = 1,
  kOptions,
  kHyphenChar,
  kHyphenMode,
  kListing,  // How the harness's own user dictionary is listed, and whether the program may serve.
  kWords,
  kWordsEnd = 384
};

// Taken after the header's words. Each is verified and corrected, and looked up in the harness's
// own user dictionary, unless it begins with one of these:
//   +word  is added to the session's user dictionary and to the harness's,
//   -word  is deleted from the harness's,
//   ~word  is skipped from now on, and
//   a=b    has a replaced with b.
// A word with '*' is a wildcard pattern, searched for in the harness's user dictionary.
constexpr char kStockWords[] =
    "the The (teh) fone N.A.T.O. well-known 'tis etc. 12nd -zimmer Ecole ELEVE Ijs STRASSE l'ami "
    "lhomme a-t-il! mangiarelo casaglielo vamonos dandolo fazer-lo vejo-na Arbeits- Schiffahrt "
    "Tee-Ei Kind-Garten Hauszukker radfahren 3fach stationplein boek-kast zee\xEB"
    "end autotje +fone fone +Tee-Ei +Fone +t=e=e -fone fone f*e* ~zork zork teh=the teh Teh";

constexpr uint8_t kProgramOffered = 0x80;  // In the listing byte; the bits below it list.
constexpr uint8_t kLimitBits = 0x1F;
constexpr size_t kMostWildcardRounds = 64;
constexpr size_t kMostListedWords = 1000;

// The external program's LEX files: one for every language, and one for its user words.
constexpr char kLexWords[] = "the hus ba bb bc la le un una ein der het";

// Where the library finds its profiles and the external program, for the whole run.
class Surroundings {
 public:
  Surroundings() {
    for (const LanguageRow& language : LanguageTable) {
      if (!language.external_code.empty()) {
        scratch_.Write(MainLexPath("", language).substr(1), kLexWords);
      }
    }
    platform::Profile("scrivo.ini").Set("Scrivo", "dictionary", scratch_.dos()).IgnoreError();
  }

  // Without the program's directory the library cannot start it.
  void OfferProgram(bool offered) {
    if (offered == offered_) return;
    const std::string directory = offered ? host::DefaultDictionaryDirectory() : "";
    platform::Profile("Kelvo.ini").Set("Spell Checker", "Program Path", directory).IgnoreError();
    offered_ = offered;
  }

  const test::ScratchDirectory& scratch() const { return scratch_; }

 private:
  test::ScratchDirectory scratch_;
  test::ScratchDirectory runtime_;
  test::ScopedVariable runtime_variable_{"XDG_RUNTIME_DIR", runtime_.native().string()};
  test::ScopedWindowsDirectory windows_{scratch_.native()};
  std::optional<bool> offered_;
};

// A user dictionary that the harness drives through the operations that no export reaches.
class OwnUserDict {
 public:
  OwnUserDict() { Run(UD_OP_CREATE); }
  ~OwnUserDict() { Run(UD_OP_FREE); }

  UserDictDetail Run(int16_t operation, std::string_view word = {}) {
    const platform::GlobalHandle block = platform::AllocateGlobal(word.size() + 1);
    word.copy(static_cast<char*>(platform::LockGlobal(block)), word.size());
    record_.Op = operation;
    SpUserDictCall(block, static_cast<int>(word.size()), 0, record_);
    platform::FreeGlobal(block);
    return record_.Detail;
  }

  void Search(std::string_view pattern) {
    Run(UD_OP_WILDCARD, pattern);
    for (size_t round = 0; round < kMostWildcardRounds && !record_.WildcardWords.empty(); ++round) {
      for (const std::string& word : record_.WildcardWords) {
        if (word.size() > kMaxWordLength) std::abort();
      }
      if (Run(UD_OP_WILDCARD) != UserDictDetail::kFoundInexactly) break;
    }
  }

  // In the order, direction and number that the byte chooses; then the index is rebuilt.
  void List(uint8_t choice) {
    record_.ListOrder = (choice & 1) != 0 ? kListSorted : kListInStorageOrder;
    record_.ListDirection = (choice & 2) != 0 ? kListBackward : kListForward;
    record_.ListLimit = static_cast<int>((choice >> 2 & kLimitBits) % (record_.EntryCount + 1));
    if (Run(UD_OP_START_LISTING) == UserDictDetail::kNone) {
      for (int listed = 0; Run(UD_OP_NEXT_WORD) == UserDictDetail::kNone; ++listed) {
        if (listed >= record_.ListLimit || record_.ListedWord.size() > kMaxWordLength) std::abort();
      }
    }
    Run(UD_OP_REBUILD);
  }

 private:
  UserDictRecord record_ = {.Size = 2048, .GrowStep = 512};
};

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

void Check(const host::SpellingLibrary& library, const host::Speller& speller, OwnUserDict& own,
           const std::string& word) {
  const std::string rest = word.substr(1);
  const size_t equals = word.find('=', 1);
  if (word.starts_with('-')) {
    own.Run(UD_OP_DELETE, rest);
    return;
  }
  if (word.starts_with('~')) {
    library.SKIPALL(rest.c_str(), 0, 0);
    return;
  }
  if (equals != std::string::npos) {
    library.REPLACEALL(word.substr(0, equals).c_str(), 0, word.c_str() + equals + 1, 0);
    return;
  }
  if (word.find('*') != std::string::npos) return own.Search(word);
  if (word.starts_with('+')) {
    library.OURADDUSER(speller.handle(), rest.c_str(), 0, 0);
    own.Run(UD_OP_ADD, rest);
  } else {
    own.Run(UD_OP_LOOKUP, word);
  }
  if (speller.VerifyNext(word).code == SP_VERIFY_OK) return;
  // An empty word stands for the one just verified.
  for (const std::string& suggestion : speller.Suggest(word.ends_with('!') ? "" : word)) {
    if (suggestion.size() > kMaxWordLength) std::abort();
  }
}

// The session's user dictionary, as OURREADUSERDICT lists it.
void ListUserWords(const host::SpellingLibrary& library, const host::Speller& speller) {
  std::string word(SP_WORD_BYTES, '\0');
  int16_t mode = SP_MODE_NEW_LISTING;
  for (size_t listed = 0; library.OURREADUSERDICT(word.data(), speller.handle(), mode) == SP_OK;
       ++listed) {
    if (listed > kMostListedWords || word.find('\0') == std::string::npos) std::abort();
    mode = 0;
  }
}

void Run(std::string_view file) {
  static const host::SpellingLibrary library;
  static Surroundings surroundings;
  const test::ScratchDirectory& scratch = surroundings.scratch();
  surroundings.OfferProgram((Byte(CharAt(file, kListing)) & kProgramOffered) != 0);

  const int16_t language = LanguageIndex(file);
  const std::string dictionary = DictionaryPath("", LanguageTable[language]).substr(1);
  scratch.Write(dictionary, file);
  const host::Speller speller(library, {scratch.dos(), language, Byte(CharAt(file, kOptions))});
  if (!speller.is_open()) return;
  speller.block().hyphenChar = CharAt(file, kHyphenChar);
  speller.block().hyphenMode = Byte(CharAt(file, kHyphenMode));

  std::string text(file.substr(std::min<size_t>(kWords, file.size()), kWordsEnd - kWords));
  std::ranges::replace(text, '\0', ' ');
  std::istringstream words(text + ' ' + kStockWords);
  OwnUserDict own;
  for (std::string word; words >> word;) Check(library, speller, own, word);
  ListUserWords(library, speller);
  own.List(Byte(CharAt(file, kListing)));
}

}  // namespace
}  // namespace qx::spell

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qx::spell::Run({reinterpret_cast<const char*>(data), size});
  return 0;
}
