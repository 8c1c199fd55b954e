// User dictionaries as a host sees them.

#include <algorithm>

#include "tests/spell/spell_fixture.h"

namespace qx::spell {
namespace {

using ::testing::ElementsAre;
using ::testing::FieldsAre;
using ::testing::IsEmpty;

class UserWords : public SpellTest {
 protected:
  bool Add(const Speller& speller, const std::string& word, int16_t user_dict = 0) {
    return library_.OURADDUSER(speller.handle(), word.c_str(), 0, user_dict) == SP_OK;
  }

  bool StartListing() {
    // The call that starts a listing delivers no word, so it gets no buffer.
    return library_.OURREADUSERDICT(nullptr, speller_.handle(), SP_MODE_NEW_LISTING) == SP_OK;
  }

  Words RestOfListing() {
    Words words;
    // Reads until a call answers anything but SP_OK, so a failure ends the list just as its end
    // does.
    for (char word[SP_WORD_BYTES]; library_.OURREADUSERDICT(word, speller_.handle(), 0) == SP_OK;) {
      words.emplace_back(word);
    }
    return words;
  }

  Speller speller_{library_};
};

TEST_F(UserWords, AreKnownToTheirOwnSessionInTheirOwnCapitals) {
  EXPECT_EQ(speller_.Verify("blorf").code, kWrong);
  // Stored capitals count: with Table added, plain table is wrong and Table is offered instead.
  for (const char* word : {"blorf", "QuarriX", "Table"}) EXPECT_TRUE(Add(speller_, word));
  EXPECT_FALSE(Add(speller_, "blorf"));
  EXPECT_FALSE(Add(speller_, ""));
  ExpectVerdicts(speller_, {{"blorf", kOk},
                            {"Blorf,", kOk},
                            {"quarrix", kWrong, "QuarriX"},
                            {"table", kWrong, "Table"}});
  EXPECT_EQ(Speller(library_).Verify("blorf").code, kWrong);
}

TEST_F(UserWords, AreOfferedOneEditAwayInTheDeliveringMode) {
  Add(speller_, "blorf");
  // In turn: two letters swapped, one added, one missing and one changed.
  for (const char* word : {"blrof", "blorrf", "blrf", "blorx"}) {
    EXPECT_THAT(SuggestionsFor(speller_, word), ::testing::Contains("blorf")) << word;
  }
  speller_.Verify("Blrof");
  while (speller_.block().op != SP_OP_USER_START) speller_.Correct("Blrof");
  EXPECT_THAT(speller_.Correct("Blrof", SP_MODE_DELIVER),
              FieldsAre(SP_CORRECT_LIST, ElementsAre("Blorf")));
  EXPECT_THAT(speller_.Correct("Blrof", SP_MODE_DELIVER), FieldsAre(SP_CORRECT_NONE, IsEmpty()));
}

TEST_F(UserWords, FollowTheOptions) {
  EXPECT_FALSE(Add(speller_, "blorf", 1));
  EXPECT_FALSE(Add(speller_, "blorf", 2));

  // With dictionary 0 switched off the second one still takes words, and strict capitals make
  // Blorf wrong, which the default session accepts.
  const Speller speller(library_,
                        {.options = SP_OPTION_NO_USER_DICT | SP_OPTION_STRICT_USER_CAPITALS,
                         .second_user_dict = true});
  EXPECT_FALSE(Add(speller, "blorf", 0));
  EXPECT_TRUE(Add(speller, "blorf", 1));
  ExpectVerdicts(speller, {{"blorf", kOk}, {"Blorf", kWrong}, {"Table", kOk}});
  // StartListing asks speller_, not the local speller, and both adds to speller_ were refused.
  EXPECT_FALSE(StartListing());
}

TEST_F(UserWords, SurviveGrowthAndListing) {
  Words added;
  for (int n = 0; n < 5000; ++n) {
    // Writes n in base 26 with the lowest digit first, so the words are distinct but need sorting
    // before the comparison: 27 gives qbba and 676 gives qaab.
    const std::string word = {'q', static_cast<char>('a' + n % 26),
                              static_cast<char>('a' + n / 26 % 26),
                              static_cast<char>('a' + n / 676)};
    if (Add(speller_, word)) added.push_back(word);
  }
  ASSERT_GT(added.size(), 4900);
  std::ranges::sort(added);
  const auto is_known = [&](const std::string& word) { return speller_.Verify(word).code == kOk; };

  ASSERT_TRUE(StartListing());
  EXPECT_TRUE(std::ranges::all_of(added, is_known));
  // A word added during the listing is accepted but does not appear in it.
  EXPECT_TRUE(Add(speller_, "during"));
  EXPECT_EQ(RestOfListing(), added);
  EXPECT_TRUE(Add(speller_, "afterwards"));
  EXPECT_TRUE(std::ranges::all_of(added, is_known));
}

TEST_F(UserWords, AreListedInTheCallersBytes) {
  // z is no hexadecimal digit, so it ends the escape before it.
  for (const char* word : {"a\xD7z", "B\xF7z", "c\x9Cz", "d\xFD\xFE\xFF"}) Add(speller_, word);
  ASSERT_TRUE(StartListing());
  EXPECT_THAT(RestOfListing(), ElementsAre("a\xD7z", "B\xF7z", "c\x9Cz", "d\xFD\xFE\xFF"));
}

}  // namespace
}  // namespace qx::spell
