// The strategy driver, the key generators, the matchers and the ranking.

#include "spell/suggest/matchers.h"
#include "spell/suggest/ranking.h"
#include "tests/spell/spell_fixture.h"

namespace qx::spell {
namespace {

using ::testing::ElementsAre;
using ::testing::FieldsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// A strategy row has twelve numbers, of which the first two are the variant and the method. This
// one finds nothing and serves to push other rows further down.
const std::string kIdle = "0 0 0 0 0 0 0 0 0 0 0 1\n";
const std::string kOneEditAtEnd = "3 2 1 1 1 0 1 1 1 1 0 1\n";

// Each copy ends its own line, so a row can be appended directly, and zero rows give an empty
// text.
std::string Idle(int rows) { return rows == 0 ? "" : kIdle + Idle(rows - 1); }

class Strategies : public SpellTest {
 protected:
  Speller OpenWith(const std::string& words, const std::string& rows) {
    return Open(kAmerican, Compile(kAmerican, "[rules]\nf>ph n>kn\n[words]\n" + words +
                                                  "\n[strategies]\n" + rows));
  }
};

// With method 2 the variant is the place of the edit, counted from 0. For "fone", 0 finds "tone",
// 1 "fine", 2 "foe" and "fore", and 3 "font". Method 1 finds swapped letters, as in "ofre", and
// method 3 applies the rule f>ph to reach "phone".
TEST_F(Strategies, EachMethodReachesItsOwnKeys) {
  const std::string words = "phone\ntone\nfine\nfore\nfont\nknit\nabout\nam\nstone\nfoe";
  const struct {
    std::string variant_and_method, word;
    Words expected;
  } cases[] = {{"3 2", "fone", {"font"}},
               {"2 2", "fone", {"foe", "fore"}},
               {"1 2", "fone", {"fine"}},
               {"0 2", "fone", {"tone"}},
               {"0 2", "ttone", {"stone"}},
               {"0 1", "ofre", {"fore"}},
               {"0 1", "tsone", {"stone", "tone"}},
               {"0 3", "fone", {"phone"}},
               {"0 6", "obout", {"about"}},
               {"0 6", "nit", {"knit"}},
               {"1 7", "fone", {"fine"}},
               {"1 7", "fonx", {}},
               {"0 8", "a.m", {"am"}},
               {"0 8", "nit", {"knit"}},
               {"0 4", "fone", {}}};
  for (const auto& [row, word, expected] : cases) {
    // The two idle rows make the tested row the third, the first one where rules count.
    const Speller speller = OpenWith(words, Idle(2) + row + " 1 1 1 1 1 1 1 1 1 1");
    EXPECT_EQ(SuggestionsFor(speller, word), expected) << row << ' ' << word;
  }
}

TEST_F(Strategies, RulesApplyFromTheThirdRow) {
  // The row would find "phone" one place further down, as in the test above. As the second row it
  // finds nothing.
  EXPECT_THAT(SuggestionsFor(OpenWith("phone", kIdle + "0 3 1 1 1 1 1 1 1 1 1 1"), "fone"),
              IsEmpty());
}

// Rows count from 0 here. With a find in row 0, row 8 still runs and adds "fine", but row 9 with
// "tone" does not. With a find in row 6, rows 7 to 10 run, and "tone" in row 11 is left out. Both
// layouts therefore give the same list.
TEST_F(Strategies, StopAtTheFirstFindAndThenRunFourMoreButAtLeastToRowEight) {
  const std::string second_letter = "1 2 1 1 1 0 1 1 1 1 0 1\n";
  const std::string first_letter = "0 2 1 1 1 0 1 1 1 1 0 1\n";
  for (const auto& [before, between] : {std::pair{0, 7}, {6, 3}}) {
    const Speller speller =
        OpenWith("font\nfine\ntone",
                 Idle(before) + kOneEditAtEnd + Idle(between) + second_letter + first_letter);
    speller.Verify("fone");
    // The search is spread over calls: 1 and 2 come back without words, the third call delivers
    // the list, and a fourth has nothing more to give.
    EXPECT_THAT(speller.Correct("fone"), FieldsAre(1, IsEmpty()));
    EXPECT_THAT(speller.Correct("fone"), FieldsAre(2, IsEmpty()));
    EXPECT_THAT(speller.Correct("fone"), FieldsAre(SP_CORRECT_LIST, ElementsAre("font", "fine")));
    EXPECT_THAT(speller.Correct("fone"), FieldsAre(SP_CORRECT_NONE, IsEmpty()));
  }
}

// Both words need two edits, "xx" for "ar". With 8 letters that is refused, and with 9 it is
// allowed.
TEST_F(Strategies, AllowTwoGeneralEditsOnlyInLongWords) {
  const Speller speller = OpenWith("standard\nstandards", "3 2 2 0 2 0 0 1 1 1 0 1");
  EXPECT_THAT(SuggestionsFor(speller, "standxxd"), IsEmpty());
  EXPECT_THAT(SuggestionsFor(speller, "standxxds"), ElementsAre("standards"));
  // The same row finds "font" when it comes early, but as the fifteenth it is no longer reached.
  EXPECT_THAT(SuggestionsFor(OpenWith("font", Idle(14) + kOneEditAtEnd), "fonx"), IsEmpty());
}

TEST_F(Strategies, ReverseThreeLettersOnlyWithAnEditLeft) {
  // Completes rows that differ in their third number alone, the edits allowed. "relavent" has
  // "ave" where the entry has "eva", and turning those letters around takes one edit.
  const std::string row = " 0 0 0 1 1 1 1 1 1";
  EXPECT_THAT(SuggestionsFor(OpenWith("relevant", "3 2 0" + row), "relavent"), IsEmpty());
  EXPECT_THAT(SuggestionsFor(OpenWith("relevant", "3 2 1" + row), "relavent"),
              ElementsAre("relevant"));
}

TEST_F(Strategies, CountACapitalAndItsSmallLetterAsOneDoubledLetter) {
  // "Aachen" lacks just a c in "aahen", provided that "Aa" counts as a doubled letter like "aa".
  // It has to come before "aalen", where a letter is replaced.
  const Speller speller = OpenWith("Aachen\naalen", "2 2 1 1 1 0 1 1 1 1 1 1");
  EXPECT_THAT(SuggestionsFor(speller, "aahen"), ElementsAre("Aachen", "aalen"));
}

TEST_F(Strategies, StopWhenTheTextIsFull) {
  // Each entry has 40 letters, or 41 bytes with its terminator. All five are one edit away, but
  // four already take 164 bytes and the fifth no longer fits.
  const std::string stem(39, 'k');
  std::string words;
  for (const char last : std::string("bcdfg")) words += stem + last + '\n';
  EXPECT_THAT(SuggestionsFor(OpenWith(words, kOneEditAtEnd), stem + 'x'), SizeIs(4));
}

// A word of 64 letters against an entry of 63, with huge budgets, leaves a vast number of ways to
// try. What counts is that the search ends, so finding the entry or not are both accepted.
TEST_F(Strategies, EndWhateverTheBudgets) {
  const Speller speller =
      OpenWith("kkkk" + std::string(59, 'b'), "3 2 60 0 56 0 255 255 255 255 255 1");
  EXPECT_THAT(SuggestionsFor(speller, "kkkk" + std::string(30, 'c') + std::string(30, 'd')),
              SizeIs(::testing::Le(1)));
}

const std::vector<Rule> kRules = {{"f", "ph"}, {"s", "sc"}};

TEST(Matchers, HoldAnEntryToItsBudgets) {
  // The first number of a budget limits all edits together. The others pay for vowels, consonants
  // and rules in turn. "faxm" needs a vowel and a consonant changed to become "form", so {2, 0, 1,
  // 0} fails and {2, 1, 1, 0} passes. The length difference is a separate limit: "tomorow" has 7
  // letters and "tommorrow" 9, too many for a difference of 1.
  const struct {
    std::string word, entry;
    Budget budget;
    int length_difference;
    bool matches;
  } cases[] = {{"fomr", "form", {}, 1, true},
               // With no edit left, only where two letters swap or one repeats the one before.
               {"revelant", "relevant", {}, 1, false},
               {"acba", "aabc", {}, 0, true},
               {"leter", "letter", {}, 1, true},
               {"leter", "letter", {}, 0, false},
               {"tomorow", "tommorrow", {}, 1, false},
               {"farm", "form", {0, 1, 1, 1}, 1, false},
               {"farm", "form", {1, 1, 0, 0}, 0, true},
               {"foxm", "form", {1, 1, 0, 0}, 0, false},
               {"foxm", "form", {1, 0, 1, 0}, 0, true},
               {"faxm", "form", {2, 0, 1, 0}, 0, false},
               {"faxm", "form", {2, 1, 1, 0}, 0, true},
               {"fone", "phone", {1, 0, 0, 1}, 1, true},
               {"fone", "phone", {1, 1, 1, 0}, 1, false},
               {"sene", "scene", {1, 0, 0, 1}, 1, true},
               // A letter that the word lacks costs nothing where it doubles the one before.
               {"bat", "baxxt", {1, 0, 1, 0}, 2, true},
               {"bat", "baxyt", {1, 0, 1, 0}, 2, false},
               {"bat", "baet", {1, 1, 0, 0}, 1, true},
               {"bat", "baxt", {1, 1, 0, 0}, 1, false}};
  for (const auto& [word, entry, budget, length_difference, matches] : cases) {
    // New for each case, so that the work of one doesn't count against the next.
    Effort effort;
    const RuleCandidates rules = FindRuleCandidates(word, kRules);
    const StrategyRecord strategy = {.word_budget = budget, .length_difference = length_difference};
    EXPECT_EQ(SpMatchWord(entry, {word, rules, effort}, strategy), matches) << word;
  }
}

TEST(Matchers, GiveAKeyNoEditAfterAGeneralOne) {
  // A key of four letters stands for the start of an entry, so "form" fits "formal". The shorter
  // "for" is a whole word and fits only itself. "xarmal" has budget for both of its changes, but
  // after x for f no other edit may follow. The two vowel changes from "aleve" to "elav" are
  // allowed.
  const struct {
    std::string word, key;
    Budget budget;
    bool matches;
  } cases[] = {{"formal", "form", {}, true},
               {"formal", "for", {}, false},
               {"for", "for", {}, true},
               {"fromal", "form", {}, false},
               {"fromal", "form", {1, 0, 0, 0}, true},
               {"xormal", "form", {2, 2, 2, 0}, true},
               {"xarmal", "form", {2, 2, 2, 0}, false},
               {"aleve", "elav", {2, 2, 0, 0}, true},
               {"fone", "phon", {1, 0, 0, 1}, true}};
  for (const auto& [word, key, budget, matches] : cases) {
    Effort effort;
    const RuleCandidates rules = FindRuleCandidates(word, kRules);
    EXPECT_EQ(SpMatchKey(Key(key), {word, rules, effort}, budget), matches) << word << ' ' << key;
  }
}

// The sums are left unevaluated to show their parts, and come to 1, 5 and 25. Each suggestion
// shares a run of three letters with "leter", which is the 3 taken off. A suggestion further from
// the word gets a higher score.
TEST(Ranking, WeighsLettersLengthEndingAndCommonRun) {
  EXPECT_EQ(SpScoreSuggestion("leter", "letter"), 2 * (2 * 1 + 0) - 3);
  EXPECT_EQ(SpScoreSuggestion("leter", "later"), 2 * (2 + 2) - 3);
  EXPECT_EQ(SpScoreSuggestion("leter", "Letex"), 16 + 2 * (3 + 3) - 3);
}

}  // namespace
}  // namespace qx::spell
