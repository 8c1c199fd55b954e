/*
 * Drives the hyphenator through SpHyphenate and BreakWord, with one request object that carries
 * the open pattern file and the last word's result from call to call. The fixture writes a pattern
 * file, either the one that ships or one compiled from a few lines, to a scratch directory and
 * opens it there. Words are then compared in a form that shows their breaks as "|". A test must
 * open a file before it marks words. The last test looks at the built library itself, with nm.
 */
#include <filesystem>

#include "spell/hyphen/format.h"
#include "spell/hyphen/hyphenate.h"
#include "tests/common/process.h"
#include "tests/spell/spell_fixture.h"
#include "tools/hyphenation/compiler.h"

namespace qx::spell::hyphen {
namespace {

using ::testing::FieldsAre;

class Hyphenation : public ::testing::Test {
 protected:
  static std::string English() { return test::ReadFile(test::ProgramPath("KELVOEN1.HYP")); }

  // The file has to be on disk before the call that opens it. Assigning a new request drops the
  // status, errors and breaks of an earlier one, and leaves the operation at its default, which is
  // the one that opens.
  Outcome Open(Language language, std::string_view file) {
    scratch_.Write("P.HYP", file);
    request_ = {.path = scratch_.dos("P.HYP"), .language = language};
    return SpHyphenate("", request_);
  }

  // The language goes into the source as its number, so that the compiled file agrees with the
  // language that Open asks for. ASSERT_EQ needs a function that returns void, and a failure ends
  // this helper but not the test that called it.
  void OpenSource(Language language, const std::string& sections) {
    const std::string id = std::to_string(static_cast<int>(language));
    const Bytes file = mkdict::CompilePatterns("[settings]\nlanguage " + id + '\n' + sections);
    ASSERT_EQ(Open(language, AsText(file)), Outcome::kDone);
  }

  // The word with a "|" at each break.
  std::string Marked(const std::string& word) {
    // Set on each call, because Open and the closing step leave another operation in the request.
    request_.operation = Operation::kHyphenate;
    if (SpHyphenate(word, request_) != Outcome::kDone) return "failed";
    std::string marked;
    for (size_t i = 0; i < word.size(); ++i) {
      // Bit i stands for a break after byte i: with bit 2 set, "record" becomes "rec|ord". Words
      // come here with one byte per letter, so an index never falls inside a letter.
      marked.append(1, word[i]).append(request_.breaks.Has(i) ? "|" : "");
    }
    return marked;
  }

  // The expected text also supplies the input: "un|der" is stripped to "under", hyphenated, and
  // must come back as "un|der".
  void ExpectBreaks(const Words& words) {
    for (const std::string& word : words) EXPECT_EQ(Marked(Without(Ansi(word), '|')), Ansi(word));
  }

  test::ScratchDirectory scratch_;
  HyphenRequest request_;
};

TEST_F(Hyphenation, FollowsThePatternsAndExceptions) {
  ASSERT_EQ(Open(Language::kEnglish, English()), Outcome::kDone);
  ExpectBreaks({"Hy|phen|a|tion", "un|der|stand|ing", "com|mit|ment's", "changed", "at", "units",
                "through", "rec|ord"});
  // The flag tells of the last word hyphenated, so "rec|ord" has to stay at the end of the list
  // above.
  EXPECT_TRUE(request_.by_exception);

  // One element is spelled out as a std::pair because the type of a braced list can't be deduced
  // from bare braces alone.
  for (const auto& [word, status] : {std::pair("well-|known", WordStatus::kOwnHyphensOnly),
                                     {"commitment/promise", WordStatus::kHasSlash},
                                     {"commitment.", WordStatus::kStopped}}) {
    ExpectBreaks({word});
    // Comparing the whole bit set also rules out a second status beside the expected one.
    EXPECT_EQ(request_.word_status.bits(), static_cast<int>(status)) << word;
  }
  EXPECT_EQ(Marked(std::string(65, 'a')), "failed");
  EXPECT_TRUE(request_.status.Has(RequestStatus::kWordTooLong));

  request_.operation = Operation::kClose;
  EXPECT_EQ(SpHyphenate("", request_), Outcome::kDone);
  // Marked asks for hyphenation, not for an opening, so a closed request stays closed and says so.
  EXPECT_EQ(Marked("word"), "failed");
  EXPECT_TRUE(request_.status.Has(RequestStatus::kNotOpen));
}

TEST_F(Hyphenation, ACachedWordNeedsNoBlock) {
  ASSERT_EQ(Open(Language::kEnglish, English()), Outcome::kDone);
  const std::string long_word = "un|der|com|mit|ment|com|mit|ment|com|mit|ment|ful|ness";
  const std::string marked = Marked(Without(long_word, '|'));
  // Emptying the file leaves the request open but with nothing more to read. The same word must
  // still get its breaks from memory, while "understanding", not yet asked for here, fails because
  // its patterns would have to be read.
  std::filesystem::resize_file(scratch_.native("P.HYP"), 0);
  EXPECT_THAT(marked, ::testing::EndsWith("|ness"));
  ExpectBreaks({marked});
  EXPECT_EQ(Marked("understanding"), "failed");
}

TEST_F(Hyphenation, LeavesAffixesAndLoneVowelsAlone) {
  // A digit 1 allows a break at its place, so "1m" gives "a|mi|tié". The expected words show where
  // a permitted break is still withheld: "l'ami|tié" has none before its m, and "a|mée" has none
  // between é and e.
  OpenSource(Language::kFrench, "[patterns]\n1m 1n 1s 1t 1v é1e i1o o1a");
  ExpectBreaks({"a|mi|tié", "l'ami|tié", "jusqu'a|vant", "di|sent-|nous", "di|sent-ils", "a|mée",
                "a|vant-|ni|veau", "bio|al"});
}

TEST_F(Hyphenation, RespellsAtABreak) {
  OpenSource(Language::kGerman, "[patterns]\n1ck\n[exceptions]\nschif=fahrt");
  ExpectBreaks({"Zuc|ker"});
  // BreakWord works on the word that the request hyphenated last, and takes the index of the byte
  // before the break. In "Zuc|ker" that is 2, the c, which turns into k on the first line.
  EXPECT_THAT(BreakWord(request_, 2), FieldsAre("Zuk", "ker"));
  ExpectBreaks({"Schif|fahrt"});
  EXPECT_THAT(BreakWord(request_, 4), FieldsAre("Schiff", "fahrt"));

  // Without a single pattern, the break before ï must come from the rules for Dutch. The accent
  // goes once the break itself shows that a new syllable starts.
  OpenSource(Language::kDutch, "");
  ExpectBreaks({"ru|ïne"});
  EXPECT_THAT(BreakWord(request_, 1), FieldsAre("ru", "ine"));
}

TEST_F(Hyphenation, SaysWhyAFileDoesNotOpen) {
  const auto changed = [](size_t offset) { return English().replace(offset, 1, "\x7F"); };
  // Each file has one defect, so that one error bit can be expected. A changed byte in the header
  // or the pair table is noticed as such, a changed kSkippedBlocks leads to a failed seek, and a
  // copy cut to 600 bytes runs out while it is read.
  const std::pair<std::string, Error> cases[] = {
      {changed(FileHeader::kLanguage + 1), Error::kBadHeader},
      {changed(0), Error::kBadHeader},
      {changed(kBlockSize + 2 * kPairMask), Error::kBadHeader},
      {changed(FileHeader::kSkippedBlocks), Error::kSeekFailed},
      {English().substr(0, 600), Error::kReadFailed}};
  for (const auto& [file, error] : cases) {
    EXPECT_EQ(Open(Language::kEnglish, file), Outcome::kFailed);
    EXPECT_EQ(request_.errors.bits(), static_cast<int>(error));
    EXPECT_TRUE(request_.status.Has(RequestStatus::kNotOpen));
  }
}

// No export leads to the engine, so only the library's own symbols show that it is there.
TEST(HyphenationEngine, IsPartOfTheLibraryWithItsPatternFile) {
  const test::ProgramOutcome nm =
      test::RunProgram({"nm", "--demangle", "--defined-only", test::ProgramPath("orthochk.so")});
  ASSERT_EQ(nm.exit_code, 0) << nm.err;
  // The parenthesis at the end of each name keeps a longer name with the same beginning from
  // matching.
  for (const char* routine : {"qx::spell::hyphen::SpHyphenate(", "qx::spell::hyphen::BreakWord(",
                              "qx::spell::hyphen::PatternFile::Load("}) {
    EXPECT_NE(nm.out.find(routine), std::string::npos) << routine;
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(test::ProgramPath("KELVOEN1.HYP")));
}

}  // namespace
}  // namespace qx::spell::hyphen
