// What the compiler refuses. What it accepts is read back by the spelling library's tests.

#include "tools/dictionary/compiler.h"
#include "tools/dictionary/derivation.h"
#include "tools/dictionary/full_forms.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "build_paths.h"
#include "tests/common/files.h"
#include "tests/common/process.h"

namespace qx::mkdict {
namespace {

std::string ManyKeys() {
  std::string words;
  for (int n = 0; n < 26 * 26 * 26 * 2; ++n) {
    for (const int letter : {n / 17576, n / 676, n / 26, n}) {
      words += static_cast<char>('a' + letter % 26);
    }
    words += '\n';
  }
  return words;
}

TEST(DictionaryCompiler, SaysWhatTheFormatCannotHold) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "no words"},
      {std::string(64, 'a'), "over 63 letters"},
      {std::string(32, 'a') + 'B', "capital after letter 32"},
      {"abc\nAbc\nABC\naBc", "\"abc\" has over 3 homographs"},
      {"word\nłódź", "line 5: the text is not UTF-8, or has a character outside code page 1252"},
      {"wo\x02rd", "control character"},
      {"word 1 2 3 4", "over 3 flag bytes"},
      {"word 100", "\"100\" is not a number from 0 to 255"},
      {"word\n[rules]\nsshun>tion", "1 to 4 letters"},
      {"word\n[strategies]\n1 2 3", "12 numbers"},
      {"word\n[frequent]\nother", "\"other\" is frequent, but not"},
      {"word\n[misspelt]\nother", "no known section"},
      {"word verb=1", "\"verb\" is no annotation in this language"},
      {"word\n[suffixes]\n1 -la -la", "\"-la\" has the same key"},
      {"word\n[prefixes]\n1 quoiqu'il'", "is too long"},
      {"word\n[links]\n1 direct ines", "\"ines\" has over 3 letters"},
      {"word\n[derive]\njoins= => begins", "names no linking element"},
      {"word\n[dictionary]\ncompound-pieces 0", "not a number from 1 to 1000"},
      {ManyKeys(), "header field 512"}};
  for (const auto& [words, reason] : cases) {
    const std::string source = "[dictionary]\nlanguage 16\n[words]\n" + words;
    EXPECT_THAT([&] { CompileDictionary(ParseSource(source)); },
                ::testing::ThrowsMessage<Refusal>(::testing::HasSubstr(reason)));
  }
  // Portuguese has four verb classes; a fifth number would read as a word that takes any pronoun.
  EXPECT_THAT(
      [] { CompileDictionary(ParseSource("[dictionary]\nlanguage 12\n[words]\nama verb=5")); },
      ::testing::ThrowsMessage<Refusal>(::testing::HasSubstr("not a number from 0 to 4")));
}

TEST(DictionaryCompiler, FindsTheStressOfASpanishWord) {
  const std::pair<std::string, size_t> cases[] = {{"dando", 4},
                                                  {"canta", 4},
                                                  {"comer", 2},
                                                  {"cantad", 2},
                                                  {"o\xEDr", 2},
                                                  {"piensa", 4},
                                                  {"cuida", 3},
                                                  {"quiere", 3},
                                                  {"guerra", 4},
                                                  {"cantemos", 4},
                                                  {"da", 1},
                                                  {"baile", 4},
                                                  {"le\xED"
                                                   "do",
                                                   3}};
  for (const auto& [word, stress] : cases) EXPECT_EQ(SpanishStress(word), stress) << word;
}

TEST(DictionaryCompiler, LeavesOutWhatAListCannotHold) {
  // A Latin-1 list, with a control character of Latin-1 and a phrase.
  const ListedWords listed = ReadWordList("caf\xE9\n\x85\nmot\ndeux mots\n");
  EXPECT_THAT(listed.words, ::testing::ElementsAre("caf\xE9", "mot"));
  EXPECT_EQ(listed.left_out, 2);
  // UTF-8, with a character outside code page 1252.
  EXPECT_EQ(ReadWordList("caf\xC3\xA9\nCO\xE2\x82\x82\n").left_out, 1);
}

// The build caches the full forms and takes them into the dictionary: a peer that cannot read its
// dictionary must fail the build, not leave a language without its forms.
TEST(FullForms, FailAndWriteNothingWhenAPeerCannotReadItsDictionary) {
  const test::ScratchDirectory scratch;
  const std::string script = QX_SOURCE_DIR "/tools/dictionary/full-forms";
  const struct {
    const char* aspell;
    const char* hunspell;
  } cases[] = {{"xx_none", "nl_NL"}, {"nl", "xx_NONE"}};
  for (const auto& [aspell, hunspell] : cases) {
    const std::filesystem::path output = scratch.native(std::string(aspell) + hunspell);
    const test::ProgramOutcome outcome =
        test::RunProgram({script, aspell, "nl", hunspell, output.string()});
    EXPECT_NE(outcome.exit_code, 0) << aspell << " " << hunspell;
    EXPECT_THAT(scratch.Names(), ::testing::IsEmpty()) << aspell << " " << hunspell;
  }
}

// mkdict asks the engine about some forms in the dictionary that the source makes without them,
// written to a scratch file; a source that cannot be compiled is refused, and leaves no file.
TEST(FullForms, LeaveNoScratchFileWhenTheSourceCannotBeCompiled) {
  const test::ScratchDirectory scratch;
  const char* const temporary = std::getenv("TMPDIR");
  const std::optional<std::string> kept =
      temporary != nullptr ? std::optional<std::string>(temporary) : std::nullopt;
  setenv("TMPDIR", scratch.native().c_str(), 1);

  DictionarySource source = ParseSource(test::ReadFile(QX_SOURCE_DIR "/spell/spanish/spanish.txt"));
  AddWordList("buscar\nbuscando\n" + std::string(64, 'a') + "\n", 0xC0, source);
  // The form looks like a gerund and a clitic, so the engine is asked.
  EXPECT_THROW(AddFullForms("busc\xC3\xA1ndolo\n", 0xC0, source), Refusal);

  if (kept) {
    setenv("TMPDIR", kept->c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  EXPECT_THAT(scratch.Names(), ::testing::IsEmpty());
}

// What the format refuses in the words of the lists is no fault of a form list, even where mkdict
// finds it while it takes the forms.
TEST(FullForms, LeaveTheListsRefusalsToTheLists) {
  const test::ScratchDirectory scratch;
  scratch.Write("list", "buscar\nbuscando\n" + std::string(64, 'a') + "\n");
  scratch.Write("forms", "busc\xC3\xA1ndolo\n");
  const test::ProgramOutcome outcome =
      test::RunProgram({QX_BIN_DIR "/../tools/mkdict", QX_SOURCE_DIR "/spell/spanish/spanish.txt",
                        scratch.native("out").string(), "C0", scratch.native("list").string(),
                        "--forms", "C0", scratch.native("forms").string()},
                       {.environment = {{"TMPDIR", scratch.native().string()}}});
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_THAT(outcome.err, ::testing::HasSubstr("has over 63 letters"));
  EXPECT_THAT(outcome.err, ::testing::Not(::testing::HasSubstr(scratch.native("forms").string())));
}

}  // namespace
}  // namespace qx::mkdict
