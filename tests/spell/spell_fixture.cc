/*
 * Gives the spelling tests their dictionaries and their checks. A test passes a few lines of
 * source, which are compiled in memory, written to the scratch directory under the file name of
 * the language, and opened as a session. The checks take UTF-8, convert it to the library's
 * Windows-1252 before each call, and convert suggestions back for comparison. They verify a word
 * before they ask for its suggestions or corrections. HeldBytes stands apart and measures memory
 * for tests that compare two readings.
 */
#include "tests/spell/spell_fixture.h"

#include <malloc.h>

#include <sstream>

#include "build_paths.h"

#include "platform/charmap.h"
#include "platform/large_memory.h"
#include "spell/languages.h"
#include "tools/dictionary/compiler.h"

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer keeps the heap itself, and gives its figures here.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace qx::spell {
namespace {

constexpr size_t kBlankTableSize = 8192;

Words SuggestInUtf8(const Speller& speller, std::string_view word) {
  Words suggestions = speller.Suggest(Ansi(word));
  for (std::string& suggestion : suggestions)
    suggestion = platform::Cp1252WithEuroToUtf8(suggestion).value();
  return suggestions;
}

void ExpectEach(const Speller& speller, const std::string& words, int16_t verdict) {
  std::istringstream stream(words);
  // Splits at any white space and passes no suggestion, so the verdict alone is checked.
  for (std::string word; stream >> word;) ExpectVerdicts(speller, {{word, verdict}});
}

}  // namespace

std::string Ansi(std::string_view utf8) { return platform::Cp1252WithEuroFromUtf8(utf8).value(); }

void ExpectVerdicts(const Speller& speller, std::initializer_list<WordCase> cases) {
  for (const WordCase& expected : cases) {
    // Adds the word to the message of a failure, which would otherwise name just this shared line.
    SCOPED_TRACE(expected.word);
    EXPECT_EQ(speller.Verify(Ansi(expected.word)).code, expected.verdict);
    if (expected.first_suggestion.empty()) continue;
    const Words suggestions = SuggestInUtf8(speller, expected.word);
    // An empty list counts as an empty text. It then fails against the expected suggestion instead
    // of being indexed.
    EXPECT_EQ(suggestions.empty() ? "" : suggestions[0], expected.first_suggestion);
  }
}

void ExpectRight(const Speller& speller, const std::string& words) {
  ExpectEach(speller, words, kOk);
}

void ExpectWrong(const Speller& speller, const std::string& words) {
  ExpectEach(speller, words, kWrong);
}

void ExpectCorrections(const Speller& speller, std::initializer_list<CorrectionCase> cases) {
  for (const CorrectionCase& expected : cases) {
    SCOPED_TRACE(expected.word);
    EXPECT_EQ(speller.Verify(Ansi(expected.word)).code, kWrong);
    // The list must hold exactly this one word. It is compared in the library's bytes, without the
    // way back to UTF-8.
    EXPECT_THAT(speller.Correct(Ansi(expected.word)),
                ::testing::FieldsAre(SP_CORRECT_LIST, Words{Ansi(expected.correction)}));
  }
}

Words SuggestionsFor(const Speller& speller, std::string_view word) {
  // EXPECT and not ASSERT, which can't be used in a function that returns a value.
  EXPECT_EQ(speller.Verify(Ansi(word)).code, SP_VERIFY_WRONG) << word;
  return SuggestInUtf8(speller, word);
}

size_t HeldBytes() {
#if defined(__SANITIZE_ADDRESS__)
  const size_t heap = __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  // The allocator serves large requests by mapping them, outside the figure for its arenas, so
  // both are added.
  const size_t heap = info.uordblks + info.hblkhd;
#endif
  return heap + platform::LargeBuffer::MappedBytes();
}

Bytes SpellTest::Compile(int16_t language, std::string_view sections,
                         std::initializer_list<Table> tables) {
  // A language index is a row of the table, not the id that the dictionary source asks for.
  const int id = static_cast<int>(LanguageTable[language].id);
  mkdict::DictionarySource source = mkdict::ParseSource(
      "[dictionary]\nlanguage " + std::to_string(id) + '\n' + std::string(sections));
  // The compiler takes these as finished tables, here filled with zeros.
  for (const Table table : tables) source.ready_tables[table] = Bytes(kBlankTableSize);
  return mkdict::CompileDictionary(source);
}

Speller SpellTest::OpenSample(int16_t language) {
  std::string code(LanguageTable[language].dictionary_code);
  // Works for the letters A to Z, such as 'F' - 'A' + 'a', which is 'f'.
  for (char& c : code) c = static_cast<char>(c - 'A' + 'a');
  const std::string sample = QX_SOURCE_DIR "/spell/samples/" + code + ".txt";
  return Open(language, mkdict::CompileDictionary(mkdict::ParseSource(test::ReadFile(sample))));
}

Speller SpellTest::Open(int16_t language, ByteView dictionary) {
  // With an empty directory the path still begins with its separator, which is cut off to leave
  // the bare file name.
  const std::string name = DictionaryPath("", LanguageTable[language]).substr(1);
  scratch_.Write(name, AsText(dictionary));
  return Speller(library_, {.directory = scratch_.dos(), .language = language});
}

}  // namespace qx::spell
