// The operations of a user dictionary, including those that no export reaches.

#include "spell/user/user_dict.h"

#include "spell/dispatch.h"
#include "spell/user/wildcard.h"
#include "tests/spell/spell_fixture.h"

namespace qx::spell {
namespace {

using ::testing::ElementsAre;
using ::testing::SizeIs;
using enum UserDictDetail;

// One record_ serves a whole test and holds both the settings of a call and its answers, so a
// field stays set until something overwrites it. The constructor creates the store, so a test
// starts with an empty one.
class UserDict : public ::testing::Test {
 protected:
  UserDict() { Run(UD_OP_CREATE); }

  // The length goes beside the block, since copy writes no closing zero. The extra byte keeps the
  // block of an empty word from having size zero.
  UserDictDetail Run(int16_t operation, const std::string& word = "", int language = 0) {
    const platform::GlobalHandle block = platform::AllocateGlobal(word.size() + 1);
    word.copy(static_cast<char*>(platform::LockGlobal(block)), word.size());
    record_.Op = operation;
    SpUserDictCall(block, static_cast<int>(word.size()), language, record_);
    platform::FreeGlobal(block);
    return record_.Detail;
  }

  // A failed ASSERT leaves this helper, not the test that called it.
  void AddAll(const Words& words) {
    for (const std::string& word : words) ASSERT_EQ(Run(UD_OP_ADD, word), kAdded) << word;
  }

  Words List(char order, char direction, int limit) {
    record_.ListOrder = order;
    record_.ListDirection = direction;
    record_.ListLimit = limit;
    EXPECT_EQ(Run(UD_OP_START_LISTING), kNone);
    Words words;
    while (Run(UD_OP_NEXT_WORD) == kNone) words.push_back(record_.ListedWord);
    EXPECT_EQ(record_.Detail, kEndOfListing);
    // A running listing refuses new words, so "more" is not stored. The rebuild ends the listing,
    // and after it a test can start another.
    EXPECT_EQ(Run(UD_OP_ADD, "more"), kListingInProgress);
    EXPECT_EQ(Run(UD_OP_REBUILD), kNone);
    return words;
  }

  UserDictRecord record_ = {.Size = 2048, .GrowStep = 512};
};

TEST_F(UserDict, GrowsByItsStepAndAtItsLimitLosesNothing) {
  Words added;
  for (int n = 0; n < 9000; ++n) {
    if (added.empty()) {
      EXPECT_EQ(record_.FreeEntries, 165);
      EXPECT_EQ(record_.FreeHeap, 1379);
    } else if (added.size() == 166) {
      // 166 words are more than the 165 entries of the first size, so the store has grown by one
      // step, 2048 + 512 = 2560, and 207 - 166 = 41 entries are left.
      EXPECT_EQ(record_.Size, 2560);
      EXPECT_EQ(record_.FreeEntries, 207 - 166);
    }
    const std::string word = "w" + std::to_string(n * 7919);
    // Words refused at the limit are left out, so the lookups below cover what the store accepted.
    if (Run(UD_OP_ADD, word) == kAdded) added.push_back(word);
  }
  EXPECT_EQ(record_.Detail, kCannotGrow);
  EXPECT_GT(added.size(), 5500);
  for (const std::string& word : added) ASSERT_EQ(Run(UD_OP_LOOKUP, word), kNone) << word;
}

TEST_F(UserDict, TellsHomographsApart) {
  AddAll({"Paris", "paris"});
  EXPECT_EQ(Run(UD_OP_ADD, "paris"), kAlreadyStored);
  EXPECT_EQ(Run(UD_OP_LOOKUP, "PARIS"), kFoundInexactly);
  EXPECT_THAT(record_.Found.homographs, SizeIs(2));
  EXPECT_EQ(Run(UD_OP_DELETE, "PARIS"), kNoExactHomograph);

  // With Paris and paris these make ten spellings, and the eleventh is refused.
  AddAll({"pAris", "paRis", "parIs", "pariS", "PAris", "PaRis", "ParIs", "PariS"});
  EXPECT_EQ(Run(UD_OP_ADD, "PARIS"), kTooManyHomographs);
}

TEST_F(UserDict, ClosesTheGapOfADeletedWord) {
  AddAll({"one", "two", "three"});
  const size_t free_heap = record_.FreeHeap;
  EXPECT_EQ(Run(UD_OP_DELETE, "one"), kNone);
  // "one" gives back five bytes of heap, two more than its letters.
  EXPECT_EQ(record_.FreeHeap, free_heap + 5);
  EXPECT_EQ(Run(UD_OP_LOOKUP, "one"), kNotFound);
  EXPECT_EQ(record_.Result, UserDictResult::kFailure);
  EXPECT_EQ(Run(UD_OP_LOOKUP, "two"), kNone);
  EXPECT_EQ(Run(UD_OP_LOOKUP, "three"), kNone);
}

TEST_F(UserDict, ListsInEitherOrderAndDirection) {
  AddAll({"pear", "Quince", "apple"});
  // Sorting passes over capitals: by byte value Quince would come before apple, and so last in
  // this backward list.
  EXPECT_THAT(List(kListSorted, kListBackward, 3), ElementsAre("Quince", "pear", "apple"));
  EXPECT_THAT(List(kListSorted, kListForward, 2), ElementsAre("apple", "pear"));
  EXPECT_THAT(List(kListInStorageOrder, kListForward, 3), ElementsAre("pear", "Quince", "apple"));
}

TEST_F(UserDict, KeepsMarksAndLanguages) {
  record_.MarkMask = PositionMask::At(1);
  EXPECT_EQ(Run(UD_OP_ADD, "hyphen", 5), kAdded);
  EXPECT_EQ(Run(UD_OP_LOOKUP, "hyphen", 6), kNotFound);
  record_.MarkMask = PositionMask::At(2);
  EXPECT_EQ(Run(UD_OP_LOOKUP, "hyphen", 5), kMarkMissing);

  EXPECT_THAT(List(kListSorted, kListForward, 1), ElementsAre("hyphen"));
  // The listing put the word's own mask into record_ in place of the one for position 2, and the
  // last lookup succeeds with it.
  EXPECT_EQ(record_.MarkMask, PositionMask::At(1));
  EXPECT_EQ(record_.ListedCode, 5);
  EXPECT_EQ(Run(UD_OP_LOOKUP, "hy=phen", 5), kNone);
}

TEST_F(UserDict, RefusesWhatMakesNoSense) {
  EXPECT_EQ(Run(UD_OP_ADD, std::string(65, 'a')), kBadLength);
  EXPECT_EQ(Run(UD_OP_LOOKUP, ""), kBadLength);
  EXPECT_EQ(Run(UD_OP_ADD, "word", 32), kBadLanguage);
  EXPECT_EQ(Run(9), kBadOperation);
  EXPECT_EQ(Run(UD_OP_CREATE), kWrongStoreState);
  EXPECT_EQ(Run(UD_OP_REBUILD), kNoListingToEnd);
  EXPECT_EQ(Run(UD_OP_NEXT_WORD), kNoListing);
  record_.ListLimit = 1;
  EXPECT_EQ(Run(UD_OP_START_LISTING), kBadListing);
  EXPECT_EQ(Run(UD_OP_FREE), kNone);
  EXPECT_EQ(Run(UD_OP_ADD, "word"), kWrongStoreState);
  // The store is freed by now, so this refusal comes from the size; a store still in place would
  // give the same answer.
  record_.Size = 97312;
  EXPECT_EQ(Run(UD_OP_CREATE), kWrongStoreState);
}

TEST_F(UserDict, SearchesByPatternInInstalments) {
  for (int n = 10; n < 40; ++n) Run(UD_OP_ADD, "W" + std::to_string(n));
  EXPECT_EQ(Run(UD_OP_WILDCARD, "w**?"), kFoundInexactly);
  EXPECT_THAT(record_.WildcardWords, SizeIs(20));
  // Deleting a word already delivered must not shift the search. W10 to W29 are done, and a search
  // that merely skipped twenty words would now go on at W31.
  Run(UD_OP_DELETE, "W10");
  Run(UD_OP_WILDCARD);
  ASSERT_THAT(record_.WildcardWords, SizeIs(10));
  EXPECT_EQ(record_.WildcardWords[0], "W30");
  EXPECT_EQ(Run(UD_OP_WILDCARD), kNotFound);
}

TEST_F(UserDict, ExcludesAWordFromVerificationAndSuggestions) {
  record_.ExcludeFlag = true;
  AddAll({"receive"});
  Session session;
  session.dictPath = DictionaryPath(host::DefaultDictionaryDirectory(), LanguageTable[kAmerican]);
  session.languageId = Language::kEnglish;
  session.dialect = kFirstDialect;
  session.userDicts[0] = record_;
  const auto run = [&](int op, std::string_view word) {
    session.op = op;
    return SpDispatch(word, session);
  };
  ASSERT_EQ(run(SP_OP_OPEN, ""), SP_ENG_DONE);

  EXPECT_EQ(run(SP_OP_VERIFY, "receive"), SP_ENG_NOT_FOUND);
  EXPECT_TRUE(session.wordFlags.Has(SP_WORD_EXCLUDED));
  EXPECT_EQ(run(SP_OP_VERIFY, "Receive"), SP_ENG_FOUND);
  EXPECT_EQ(run(SP_OP_PREPARE_CORRECTION, "recieve"), SP_ENG_FOUND);
  EXPECT_NE(session.suggestions[0], "receive");
  EXPECT_EQ(Run(UD_OP_WILDCARD, "*"), kNotFound);
}

TEST(Wildcard, MatchesAndNormalises) {
  for (const char* pattern : {"*", "banana", "b?n?n?", "b*a", "*an*an*", "ba*?*na", "banana*"}) {
    EXPECT_TRUE(SpWildcardMatch("banana", pattern)) << pattern;
  }
  // "bana*ana" fails because its seven letters cannot overlap on the six of banana, and the last
  // pattern because it asks for "an" three times where there are two.
  for (const char* pattern : {"", "banan", "???????", "bana*ana", "*an*an*an*"}) {
    EXPECT_FALSE(SpWildcardMatch("banana", pattern)) << pattern;
  }
  // A run of wildcards keeps its question marks and one star: the two of each between c and d come
  // out as two question marks and one star.
  EXPECT_EQ(SpWildcardNormalise("a*?*b*?c?**?d"), "a?*b?*c*??d");
}

}  // namespace
}  // namespace qx::spell
