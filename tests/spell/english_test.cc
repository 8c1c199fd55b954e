// The English dictionary that the build makes, through the loaded library.

#include <sstream>

#include "tests/spell/spell_fixture.h"

namespace qx::spell {
namespace {

using ::testing::ElementsAre;
using ::testing::FieldsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Checks the built English dictionary against words with known answers. Googletest builds the
// fixture anew for each test, so a test starts with its own session, and one that needs another
// language or option opens a second Speller on the same library_. VerdictsOfText feeds words in
// sequence, where the previous word matters. Correct goes on from a word that Verify has just
// seen, so the tests call the two in that order.
class English : public SpellTest {
 protected:
  // The previous word is cleared first, since it would otherwise carry over from the last text.
  // After "the," and "the", for example, a new text that opens with "the" would come back as
  // SP_VERIFY_REPEATED.
  std::vector<int16_t> VerdictsOfText(const Words& words) {
    library_.CLEARPREVWORD(speller_.handle());
    std::vector<int16_t> verdicts;
    for (const std::string& word : words) verdicts.push_back(speller_.VerifyNext(word).code);
    return verdicts;
  }

  // library_ belongs to the base class, so it is built before this session and destroyed after it.
  Speller speller_{library_};
};

TEST_F(English, KnowsEveryAmericanWord) {
  std::istringstream list(Ansi(test::ReadFile(QX_AMERICAN_WORDS)));
  // Refusals are gathered instead of checked one by one, so that a single failure message shows
  // them all.
  Words refused;
  for (std::string word; list >> word;) {
    if (speller_.Verify(word).code != kOk) refused.push_back(word);
  }
  // The list has a lower-case i, which the speller refuses in favour of I. An empty list would
  // fail here too, because i would be missing.
  EXPECT_THAT(refused, ElementsAre("i"));
}

TEST_F(English, KeepsTheDialectsApart) {
  ExpectVerdicts(speller_, {{"colour", kWrong, "color"}, {"color", kOk}});
  // The British session opens while the American one is still open, so neither may disturb the
  // other.
  ExpectVerdicts(Speller(library_, {.language = kBritish}),
                 {{"colour", kOk}, {"color", kWrong, "colour"}});
}

TEST_F(English, ReportsThePartItChecked) {
  // The fields are the verdict, the start and length of the part checked, and the correction. In
  // "--wrod--" two hyphens are passed over, which gives start 2 and length 4.
  EXPECT_THAT(speller_.Verify("word,"), FieldsAre(kOk, 0, 4, ""));
  EXPECT_THAT(speller_.Verify("(word)"), FieldsAre(kOk, 1, 4, ""));
  EXPECT_THAT(speller_.Verify("--wrod--"), FieldsAre(kWrong, 2, 4, ""));
  EXPECT_THAT(speller_.Verify("'word'"), FieldsAre(kOk, 1, 4, ""));
  // In Windows-1252 the bytes 93 and 94 are curly quotes and 85 is the ellipsis, each a single
  // byte, so the word starts at 1.
  EXPECT_THAT(speller_.Verify("\x93word\x85\x94"), FieldsAre(kOk, 1, 4, ""));
  EXPECT_THAT(speller_.Verify(""), FieldsAre(kWrong, 0, 0, ""));
}

TEST_F(English, CorrectsCapitals) {
  // A word in capitals throughout passes where its entry has fewer, as PARIS does, but missing
  // capitals are an error. A full stop rescues "i." and not "paris.". The second unix must get the
  // same verdict as the first.
  ExpectVerdicts(speller_, {{"Paris", kOk},
                            {"PARIS", kOk},
                            {"paris", kWrong, "Paris"},
                            {"paris.", kWrong, "Paris"},
                            {"i", kWrong, "I"},
                            {"i.", kOk},
                            {"THe", kWrong, "The"},
                            {"tHe", kWrong, "the"},
                            {"MCDONALD", kWrong, "McDonald"},
                            {"pH", kOk},
                            {"kw", kWrong, "kW"},
                            {"ipod", kWrong, "iPod"},
                            {"UNIX", kOk},
                            {"unix", kWrong},
                            {"unix", kWrong}});
}

// The closing "given" returns after "namon" has competed for its place, and must be right whether
// or not it is still held.
TEST_F(English, AnswersFromItsCacheOnlyForTheWordThatItHolds) {
  // In each pair the second would take the first's place in the cache, and has its length, its
  // last letter and its remainder.
  ExpectVerdicts(speller_, {{"given", kOk},
                            {"namon", kWrong},
                            {"collate", kOk},
                            {"jgcvate", kWrong},
                            {"antics", kOk},
                            {"hfkscs", kWrong},
                            {"given", kOk}});
}

TEST_F(English, RescuesOrdinalsAbbreviationsAndHyphenatedWords) {
  // Ordinals must have the suffix that fits the number, so 12nd becomes 12th and 3st becomes 3rd.
  // A hyphenated word passes on its parts, though data-base still offers database. The last two
  // rows mark the length limit: 64 letters are checked and found wrong, while 65 are an error.
  ExpectVerdicts(speller_, {{"21st", kOk},
                            {"(111th).", kOk},
                            {"12nd", kWrong, "12th"},
                            {"3st", kWrong, "3rd"},
                            {"1999", kOk},
                            {"N.A.T.O.", kWrong, "NATO"},
                            {"us", kOk},
                            {"U.S.", kWrong, "US"},
                            {"well-known", kOk},
                            {"Anglo-Saxon", kOk},
                            {"data-base", kOk, "database"},
                            {"well-knwon", kWrong},
                            {"-word-", kWrong},
                            {"?", kWrong},
                            {"w?rd", kWrong},
                            {std::string(64, 'a'), kWrong},
                            {std::string(65, 'a'), SP_VERIFY_ERROR}});
  // In lower case the dotted form must not be answered with NATO alone, unlike N.A.T.O. above.
  EXPECT_THAT(SuggestionsFor(speller_, "n.a.t.o."), ::testing::Not(ElementsAre("NATO")));
}

TEST_F(English, ReportsARepetition) {
  // Case is ignored in the comparison, and a repeated misspelling is reported as a repetition, not
  // as wrong.
  EXPECT_THAT(VerdictsOfText({"The", "the"}), ElementsAre(kOk, SP_VERIFY_REPEATED));
  EXPECT_THAT(VerdictsOfText({"teh", "teh"}), ElementsAre(kWrong, SP_VERIFY_REPEATED));
  // Punctuation between the two words, after the first or before the second, means that they are
  // no repetition.
  EXPECT_THAT(VerdictsOfText({"the,", "the"}), ElementsAre(kOk, kOk));
  EXPECT_THAT(VerdictsOfText({"the", "(the"}), ElementsAre(kOk, kOk));
  // "had had" can be good English, so this pair is exempt, as is "a a" below.
  EXPECT_THAT(VerdictsOfText({"had", "had"}), ElementsAre(kOk, kOk));
  EXPECT_THAT(VerdictsOfText({"the", "1st", "the"}), ElementsAre(kOk, kOk, kOk));
  EXPECT_THAT(VerdictsOfText({"a", "a"}), ElementsAre(kOk, kOk));
}

TEST_F(English, FlagsTheWrongArticleInTheBlock) {
  // Each number is the caseFlags value expected after the second word. Sound decides and not
  // spelling: "hour" wants an, "union" wants a, and "FBI" is read letter by letter. The verdict
  // stays kOk, so a host learns of the wrong article from the flags alone.
  const std::pair<Words, int> cases[] = {
      {{"a", "apple"}, SP_CASE_NEEDS_AN}, {{"an", "apple"}, 0}, {{"A", "hour"}, SP_CASE_NEEDS_AN},
      {{"an", "union"}, SP_CASE_NEEDS_A}, {{"a", "union"}, 0},  {{"an", "FBI"}, 0}};
  for (const auto& [text, flags] : cases) {
    EXPECT_THAT(VerdictsOfText(text), ElementsAre(kOk, kOk));
    EXPECT_EQ(int{speller_.block().caseFlags}, flags) << text[0] << ' ' << text[1];
  }
}

TEST_F(English, ReportsSeparatorsOnRequest) {
  ExpectVerdicts(speller_, {{"and/or", kWrong}, {"this--that", kWrong}});
  ExpectVerdicts(
      Speller(library_, {.options = SP_OPTION_REPORT_SEPARATORS}),
      {{"and/or", SP_VERIFY_SLASH}, {"this--that", SP_VERIFY_DASH}, {"this—that", SP_VERIFY_DASH}});
}

TEST_F(English, FollowsTheHostsSettingsInTheBlock) {
  // This is a reference to the block that the library itself reads and writes, so a setting stored
  // here applies from the next call and results can be read without fetching the block again.
  IcBuffer& block = speller_.block();
  block.hyphenChar = '~';
  // Both marks are dropped before the lookup, the leading one included, which leaves "hyphen" in
  // block.word.
  EXPECT_EQ(speller_.Verify("~hy~phen").code, kOk);
  EXPECT_STREQ(block.word, "hyphen");
  EXPECT_EQ(int{block.lookupFlags}, SP_LOOKUP_SOFT_HYPHENS);

  // hyphenChar is still '~' from above, because settings last until the host changes them.
  block.hyphenMode = 1;
  speller_.Verify("hy~phen");
  EXPECT_EQ(int{block.wordFlags}, SP_WORD_BAD_SOFT_HYPHEN);

  // Without trimming, the comma counts as part of the word, so "word," fails here although it
  // passes with the default settings.
  block.trimPunctuation = 0;
  EXPECT_EQ(speller_.Verify("word,").code, kWrong);
}

TEST_F(English, PutsTheRightWordFirst) {
  // The third column is the suggestion that must come first. It follows the capitals of the word
  // typed, as in Receive and RECEIVE, unless the entry has its own, as McDonald does.
  ExpectVerdicts(speller_, {{"teh", kWrong, "the"},
                            {"recieve", kWrong, "receive"},
                            {"seperate", kWrong, "separate"},
                            {"occured", kWrong, "occurred"},
                            {"fone", kWrong, "phone"},
                            {"nife", kWrong, "knife"},
                            {"alot", kWrong, "a lot"},
                            {"Recieve", kWrong, "Receive"},
                            {"RECIEVE", kWrong, "RECEIVE"},
                            {"mcdonlad", kWrong, "McDonald"}});
}

TEST_F(English, DeliversAQuickCorrectionOnce) {
  // The first Correct uses up the correction that Verify found, and the second gets none. Round
  // two shows that a new Verify brings it back.
  for (int round = 0; round < 2; ++round) {
    speller_.Verify("paris");
    EXPECT_THAT(speller_.Correct("paris"), FieldsAre(SP_CORRECT_LIST, ElementsAre("Paris")));
    EXPECT_THAT(speller_.Correct("paris"), FieldsAre(SP_CORRECT_NONE, IsEmpty()));
  }
}

TEST_F(English, DeliversTenOfMore) {
  speller_.Verify("speling");
  Speller::Answer answer = speller_.Correct("speling");
  // Correct may return before it has any suggestions, so it is asked up to three more times. If
  // the list is still empty after that, the match below fails.
  for (int call = 0; call < 3 && answer.suggestions.empty(); ++call)
    answer = speller_.Correct("speling");
  EXPECT_THAT(answer, FieldsAre(SP_CORRECT_TRUNCATED, SizeIs(10)));
}

TEST_F(English, NeverAsksAgainForAWordItCannotCorrect) {
  // One letter, a number and a word over the length limit must give SP_CORRECT_NONE at once in
  // both modes, because a host that was told to ask again would go on asking.
  for (const std::string& word : Words{"x", "42", std::string(65, 'a')}) {
    for (const int16_t mode : {int16_t{0}, SP_MODE_DELIVER}) {
      speller_.Verify(word);
      EXPECT_THAT(speller_.Correct(word, mode), FieldsAre(SP_CORRECT_NONE, IsEmpty())) << word;
    }
  }
}

TEST_F(English, CorrectsTheWordLastVerifiedIntoTheSlotsAfterTheFirst) {
  speller_.Verify("(recieve)");
  // Thirteen slots leave room for ten suggestions after the three that this call passes over.
  char slots[13][SP_WORD_BYTES] = {};
  int16_t count = 0;
  // A null word with SP_NO_WORD stands for the word last verified, here "recieve" without its
  // parentheses. The argument 2 makes the list begin at slot 3, and slot 2 stays empty.
  EXPECT_EQ(library_.OURCORRECT(speller_.handle(), nullptr, SP_NO_WORD, slots[0], &count, 2,
                                SP_MODE_DELIVER),
            SP_CORRECT_LIST);
  EXPECT_STREQ(slots[2], "");
  EXPECT_STREQ(slots[3], "receive");
}

}  // namespace
}  // namespace qx::spell
