// Opening and closing sessions, bad arguments, and what all sessions share.

#include <cstring>

#include "platform/global_memory.h"
#include "tests/common/settings.h"
#include "tests/spell/spell_fixture.h"

namespace qx::spell {
namespace {

using ::testing::ElementsAre;
using ::testing::FieldsAre;

class Sessions : public SpellTest {
 protected:
  // Expects that no call works on the handle. The count starts at -1, so the zero expected later
  // must have been written by the library. CLEARPREVWORD is the exception: it reports success even
  // here.
  void ExpectRefusedEverywhere(SpSessionHandle handle) {
    char buffer[11 * SP_WORD_BYTES];
    int16_t count = -1;
    int16_t start = 0;
    EXPECT_EQ(library_.OURVERIFY(handle, "the", 0, &start, &count, buffer), SP_VERIFY_ERROR);
    EXPECT_EQ(library_.OURCORRECT(handle, "teh", 0, buffer, &count, 0, 0), SP_CORRECT_NONE);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(library_.OURADDUSER(handle, "blorf", 0, 0), SP_FAIL);
    EXPECT_EQ(library_.OURREADUSERDICT(buffer, handle, SP_MODE_NEW_LISTING), SP_FAIL);
    EXPECT_EQ(library_.CLEARPREVWORD(handle), SP_OK);
    EXPECT_EQ(library_.OURTERM(handle, kAmerican), SP_FAIL);
  }

  // Returns the bare result of OURINIT, so that a test can try handles which a Speller would not
  // give it.
  int16_t Init(SpSessionHandle handle) {
    const std::string directory = host::DefaultDictionaryDirectory();
    return library_.OURINIT(handle, directory.c_str(), nullptr, nullptr, nullptr, kAmerican, 0);
  }

  std::vector<int> Languages() {
    uint8_t languages[SP_LANGUAGE_COUNT];
    EXPECT_EQ(library_.QUERYLANGUAGES(languages, scratch_.dos().c_str()), 0);
    // The first byte is the number of languages and the indexes follow it. The result keeps that
    // byte: a count of 2 gives three elements.
    return {languages, languages + 1 + languages[0]};
  }

  // Open before each test body runs. The library is a member of the base class, so it is built
  // earlier and destroyed later than this session.
  Speller speller_{library_};
};

TEST_F(Sessions, OpenOnAnyBlockContentsAndLeaveNoHandlesBehind) {
  EXPECT_EQ(library_.GETICBUFFSIZE(), 684);
  EXPECT_EQ(library_.WEP(0), 1);
  IcBuffer& block = speller_.block();
  // Copied while the session is open, to be put back after it has closed.
  const IcBuffer stale = block;
  ASSERT_EQ(library_.OURTERM(speller_.handle(), kAmerican), SP_OK);
  EXPECT_EQ(block.openStatus, 0);
  // The combined value is zero only if none of the four has a bit left.
  EXPECT_EQ(block.engine | block.match | block.compound | block.userDicts, 0);
  ExpectRefusedEverywhere(speller_.handle());

  // With a newer session open, the old contents return to the first block. The handles in them
  // must not lead into the newer session.
  const Speller newer(library_);
  block = stale;
  ExpectRefusedEverywhere(speller_.handle());

  // OURINIT may not rely on anything that it finds in the block, so a block full of set bits has
  // to open like any other.
  std::memset(&block, 0xFF, sizeof(block));
  ASSERT_EQ(Init(speller_.handle()), SP_OK);
  EXPECT_EQ(speller_.VerifyNext("word,").code, kOk);
}

// The library keeps what it copied out of a block only while the block still holds it.
TEST_F(Sessions, GoOnFromWhatTheHostLeavesInItsBlock) {
  IcBuffer& block = speller_.block();
  EXPECT_EQ(speller_.VerifyNext("dog").code, kOk);
  // The host writes the previous word itself. The library must compare with "cat" from the block,
  // not with the "dog" that it saw last.
  std::strcpy(block.prevWord, "cat");
  EXPECT_EQ(speller_.VerifyNext("cat").code, SP_VERIFY_REPEATED);
  EXPECT_EQ(speller_.Verify("cat").code, kOk);  // Cleared in the block, so no repetition.
  EXPECT_EQ(speller_.VerifyNext("cat").code, SP_VERIFY_REPEATED);

  // A list as the library would leave it: one word, with 4 bytes for "cow" and its terminator. The
  // next verification has to clear all of it, and memcmp also finds old text behind a count of
  // zero.
  block.suggestions.count = 1;
  block.suggestions.bytesUsed = 4;
  std::strcpy(block.suggestions.text, "cow");
  EXPECT_EQ(speller_.VerifyNext("dog").code, kOk);
  const SuggestionList empty{};
  EXPECT_EQ(std::memcmp(&block.suggestions, &empty, sizeof(empty)), 0);
}

TEST_F(Sessions, RefuseABlockThatIsMissingOrTooSmall) {
  // One byte short of a full block. The checks in the loop don't end the test when they fail, so
  // the block is freed in any case.
  const SpSessionHandle small = platform::AllocateGlobal(sizeof(IcBuffer) - 1);
  for (const SpSessionHandle handle : {SpSessionHandle{0}, small}) {
    EXPECT_EQ(Init(handle), SP_FAIL);
    ExpectRefusedEverywhere(handle);
  }
  platform::FreeGlobal(small);
}

TEST_F(Sessions, FailAloneWithoutAUsableDictionary) {
  // The two indexes lie just outside the valid range, one on each side.
  EXPECT_FALSE(Speller(library_, {.language = -1}).is_open());
  EXPECT_FALSE(Speller(library_, {.language = SP_LANGUAGE_COUNT}).is_open());
  const Speller missing(library_, {.directory = scratch_.dos()});
  EXPECT_FALSE(missing.is_open());
  EXPECT_EQ(missing.block().openStatus, SP_OPEN_NO_FILE);
  // The session of the fixture still gives a proper verdict, so the failures above did not touch
  // it.
  EXPECT_EQ(speller_.Verify("teh").code, kWrong);
}

TEST_F(Sessions, TakeADirectoryOfAtMost115Bytes) {
  const Bytes dictionary = Compile(kAmerican, "[words]\nword");
  for (const size_t length : {115, 116}) {
    // The name fills up what the scratch path and one separator leave. If that path has 20 bytes,
    // 94 letters make 115 in all and 95 make 116, the first length that is refused.
    const std::string name(length - scratch_.dos().size() - 1, 'd');
    scratch_.Write(name + "/KELVOEN1.DIC", AsText(dictionary));
    EXPECT_EQ(Speller(library_, {.directory = scratch_.dos(name)}).is_open(), length == 115);
  }
}

TEST_F(Sessions, CheckLengthsAndSlots) {
  const SpSessionHandle handle = speller_.handle();
  char buffer[11 * SP_WORD_BYTES];
  int16_t number = 0;
  // A length of 4 ends the word before "zz", and a negative length is refused.
  EXPECT_EQ(library_.OURVERIFY(handle, "wordzz", 4, &number, &number, buffer), kOk);
  EXPECT_EQ(library_.OURVERIFY(handle, "word", -1, &number, &number, buffer), SP_VERIFY_ERROR);
  speller_.Verify("paris");
  EXPECT_EQ(library_.OURCORRECT(handle, "paris", -2, buffer, &number, 0, 0), SP_CORRECT_NONE);
  EXPECT_EQ(library_.OURCORRECT(handle, "paris", 0, buffer, &number, -2, 0), SP_CORRECT_NONE);
  // -1 is a valid slot and yields the list, while -2 above is refused.
  EXPECT_EQ(library_.OURCORRECT(handle, "paris", 0, buffer, &number, -1, 0), SP_CORRECT_LIST);
  EXPECT_STREQ(buffer, "Paris");
  EXPECT_EQ(library_.OURTERM(handle, SP_LANGUAGE_COUNT), SP_FAIL);

  const std::string too_long(65, 'a');
  EXPECT_EQ(library_.OURADDUSER(handle, too_long.c_str(), 0, 0), SP_FAIL);
  // An unusable word gets the same answer as a full list, whether it has 65 letters or none.
  EXPECT_EQ(library_.SKIPALL(too_long.c_str(), 0, 0), SP_SKIPALL_FULL);
  EXPECT_EQ(library_.SKIPALL("", 0, 0), SP_SKIPALL_FULL);
  EXPECT_EQ(library_.REPLACEALL("teh", 0, too_long.c_str(), 0), SP_REPLACEALL_FULL);
  EXPECT_EQ(library_.REPLACEALL("teh", -1, "the", 0), SP_REPLACEALL_FULL);
}

TEST_F(Sessions, ShareOneSkipListUntilAnyOpensOrCloses) {
  {
    // Closes at the end of this block, which empties the lists for the session that stays open.
    const Speller other(library_);
    EXPECT_EQ(library_.SKIPALL("blorf", 0, 0), SP_OK);
    EXPECT_EQ(library_.REPLACEALL("blorf", 0, "bluff", 0), SP_OK);
    EXPECT_EQ(library_.REPLACEALL("teh", 0, "the", 0), SP_OK);
    // "blorf" is in both lists, and the skip wins. The entry matches in its exact case, so "Blorf"
    // is still wrong.
    ExpectVerdicts(other, {{"(blorf)", SP_VERIFY_SKIPPED}, {"Blorf", kWrong}});
    // The entry was added without naming a session, and this other session finds it too. The range
    // of 3 bytes leaves out the comma.
    EXPECT_THAT(speller_.Verify("teh,"), FieldsAre(SP_VERIFY_REPLACE, 0, 3, "the"));
  }
  EXPECT_EQ(speller_.Verify("blorf").code, kWrong);

  library_.SKIPALL("blorf", 0, 0);
  // Opening a session empties the lists just as closing one does.
  const Speller another(library_);
  EXPECT_EQ(speller_.Verify("blorf").code, kWrong);
}

TEST_F(Sessions, CountSkipsAndReplacementsApart) {
  // Repeated words take a place each time, and either list holds 65. With one count for both,
  // REPLACEALL would already fail in round 33, as the 66th entry.
  for (int call = 1; call <= 66; ++call) {
    EXPECT_EQ(library_.SKIPALL("blorf", 0, 0), call <= 65 ? SP_OK : SP_SKIPALL_FULL);
    EXPECT_EQ(library_.REPLACEALL("teh", 0, "the", 0), call <= 65 ? SP_OK : SP_REPLACEALL_FULL);
  }
}

TEST_F(Sessions, ListOwnLanguagesAndThenExternalOnes) {
  // The settings file is looked up in the Windows directory, so that is pointed at the scratch
  // directory for this test.
  const test::ScopedWindowsDirectory windows(scratch_.native());
  scratch_.Write("KELVOEN1.DIC", "");
  // The first element is the count, followed by two indexes. The dictionary is an empty file, so
  // its name alone is enough to be listed.
  EXPECT_THAT(Languages(), ElementsAre(2, 1, 2));

  scratch_.Write("scrivo.ini", "[Scrivo]\ndictionary=" + scratch_.dos() + '\n');
  for (const char* name : {"KELVOIT1.DIC", "VEAMAA51.LEX", "VECAAA51.LEX"})
    scratch_.Write(name, "");
  // Three more files raise the count from 2 to 4, and the external language comes last although
  // its index is lower than 5.
  EXPECT_THAT(Languages(), ElementsAre(4, 1, 2, 5, 4));
}

}  // namespace
}  // namespace qx::spell
