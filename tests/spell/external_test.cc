// The back end that drives the external spelling program.

#include <unistd.h>

#include <map>

#include "platform/profile.h"
#include "platform/window_class.h"
#include "standins/speller/messages.h"
#include "tests/common/process.h"
#include "tests/common/settings.h"
#include "tests/spell/spell_fixture.h"

namespace qx::spell {
namespace {

using ::testing::FieldsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Languages for which the build makes no dictionary.
constexpr int16_t kFinland = 13;
// Greece and Catalonia serve as languages whose sessions must fail to open.
constexpr int16_t kGreece = 16;
constexpr int16_t kCatalonia = 21;

// Tests sessions in a language that is served by a separate program, reached through a window of
// class XSP_WINDOW_CLASS. The fixture gives each test its own directories and settings. Session
// then either has the library start the program or finds a child process that the test has already
// put behind that window, which may be the real program or a scripted one.
class External : public SpellTest {
 protected:
  // The body runs after all members are built, so the settings are written with the scratch
  // Windows directory already in force. The dictionary has twelve words in b, more than the ten
  // suggestions that one answer can hold.
  External() {
    Configure("dictionary", scratch_.dos());
    PutProgramIn(host::DefaultDictionaryDirectory());
    scratch_.Write("VEFIAA51.LEX", "hus ba bb bc bd be bf bg bh bi bj bk bl");
  }

  static void Configure(std::string_view key, const std::string& value) {
    EXPECT_TRUE(platform::Profile("scrivo.ini").Set("Scrivo", key, value).ok());
  }

  static void PutProgramIn(const std::string& directory) {
    EXPECT_TRUE(
        platform::Profile("Kelvo.ini").Set("Spell Checker", "Program Path", directory).ok());
  }

  Speller Session(int16_t language = kFinland) { return Speller(library_, {.language = language}); }

  // A program that gives these answers, 1 to a greeting and 0 to the rest.
  static test::ChildProcess Scripted(std::map<uint16_t, platform::Answer> answers) {
    // insert keeps an entry that is already there, so a test may script its own answer to the
    // greeting.
    answers.insert({XSP_HELLO, {1}});
    return test::ChildProcess([&](const test::Rendezvous& parent) {
      auto window = *platform::WindowClass::Register(XSP_WINDOW_CLASS);
      // The signal comes after the window is registered, so a parent that has waited for it can
      // count on finding the window.
      parent.Signal();
      // XSP_QUIT alone ends the loop. A dispatch that times out has its error ignored and is tried
      // again, so a child that is never told to quit must be killed.
      bool quit = false;
      const auto handler = [&](const platform::Message& message) {
        quit = message.number == XSP_QUIT;
        // Indexing the map adds a default answer for a message that has none, which is the 0
        // promised above.
        return answers[message.number];
      };
      while (!quit) window.DispatchMessage(handler, test::kProcessTimeout).IgnoreError();
    });
  }

  // The order matters: the variable takes its value from runtime_, and is put back before that
  // directory goes.
  test::ScratchDirectory runtime_;
  test::ScopedVariable runtime_variable_{"XDG_RUNTIME_DIR", runtime_.native().string()};
  test::ScopedWindowsDirectory windows_{scratch_.native()};
};

TEST_F(External, AFailedStartLeavesOtherSessionsAlone) {
  const Speller english = Session(kAmerican);
  // An empty file with the Finnish name less its FI must not pass for a Greek dictionary.
  scratch_.Write("VEAA51.LEX", "");
  EXPECT_FALSE(Session(kGreece).is_open());
  EXPECT_FALSE(Session(kCatalonia).is_open());
  // The path comes to 115 characters, and its length alone must stop a Finnish session that could
  // otherwise open. The setting is cleared again so that the next failure is due to the missing
  // program.
  Configure("userdictionary", "C:\\" + std::string(112, 'u'));
  EXPECT_FALSE(Session().is_open());
  Configure("userdictionary", "");
  PutProgramIn(scratch_.dos());
  EXPECT_FALSE(Session().is_open());

  // Had a failed start left the external program in charge, these shared calls would be refused,
  // as they are once the program is dead.
  EXPECT_EQ(library_.OURADDUSER(english.handle(), "blorf", 0, 0), SP_OK);
  EXPECT_EQ(library_.SKIPALL("zork", 0, 0), SP_OK);
  ExpectVerdicts(english, {{"teh", kWrong}, {"zork", SP_VERIFY_SKIPPED}});
}

TEST_F(External, IsStartedAndServesOnlyItsOwnSessions) {
  // A second file for the same language: "egen" is accepted below along with "hus" from the first.
  scratch_.Write("VEFIAB51.LEX", "egen");
  const Speller english = Session(kAmerican);
  {
    const Speller finnish = Session();
    ASSERT_TRUE(finnish.is_open());
    // The same call fails before a word has been checked and succeeds after the English lookups
    // that follow.
    EXPECT_EQ(library_.OURADDUSER(finnish.handle(), "ny", 0, 0), SP_FAIL);
    ExpectVerdicts(english, {{"house", kOk}, {"hus", kWrong}});
    EXPECT_EQ(library_.OURADDUSER(finnish.handle(), "ny", 0, 0), SP_OK);
    EXPECT_EQ(library_.OURADDUSER(finnish.handle(), "nyss", 0, 7), SP_OK);  // It has one store.
    EXPECT_EQ(library_.SKIPALL("hoppa", 0, 0), SP_OK);
    EXPECT_EQ(library_.REPLACEALL("fel", 0, "rett", 0), SP_OK);
    // The first replacement stands: a second one for "fel" is refused, and Verify still gives
    // "rett" below.
    EXPECT_EQ(library_.REPLACEALL("fel", 0, "annat", 0), SP_REPLACEALL_FULL);
    ExpectRight(finnish, "egen ny nyss hoppa hus hus");
    EXPECT_EQ(finnish.VerifyNext("hus").code, SP_VERIFY_REPEATED);
    EXPECT_THAT(finnish.Verify("fel"), FieldsAre(SP_VERIFY_REPLACE, 0, 3, "rett"));

    int16_t start = -1;
    // With the other two result pointers null, start is not written either and keeps its -1.
    EXPECT_EQ(library_.OURVERIFY(finnish.handle(), "hus", 0, &start, nullptr, nullptr), kOk);
    EXPECT_EQ(start, -1);

    english.Verify("paris");  // Its quick correction must not reach the next word.
    EXPECT_THAT(finnish.Verify("(hux)"), FieldsAre(kWrong, 1, 3, ""));
    // An empty word asks about the last one verified, "hux". The list includes "hoppa", which the
    // program knows only through SKIPALL.
    EXPECT_THAT(finnish.Correct(""), FieldsAre(SP_CORRECT_LIST, Words{"hoppa", "hus"}));
    finnish.Verify("bx");
    EXPECT_THAT(finnish.Correct(""), FieldsAre(SP_CORRECT_TRUNCATED, SizeIs(10)));
    // Asking again gives an empty list and not the words that were left over.
    EXPECT_THAT(finnish.Correct("", SP_MODE_DELIVER), FieldsAre(SP_CORRECT_LIST, IsEmpty()));
    EXPECT_EQ(library_.OURREADUSERDICT(nullptr, finnish.handle(), SP_MODE_NEW_LISTING), SP_FAIL);
  }
  // The Finnish session ended with the block above, and the program must go with it while the
  // English session carries on.
  EXPECT_FALSE(platform::WindowExists(XSP_WINDOW_CLASS));
  ExpectRight(english, "house");
}

TEST_F(External, WithoutItsFirstUserDictionaryTakesWordsForAnyOther) {
  const Speller finnish(library_, {.language = kFinland, .options = SP_OPTION_NO_USER_DICT});
  ASSERT_TRUE(finnish.is_open());
  // A word is checked first because an addition before any check would fail for that reason alone.
  ExpectRight(finnish, "hus");
  EXPECT_EQ(library_.OURADDUSER(finnish.handle(), "ny", 0, 0), SP_FAIL);
  EXPECT_EQ(library_.OURADDUSER(finnish.handle(), "ny", 0, 1), SP_OK);
  // With the first store switched off, number 0 is refused, but 1 and even -1 are accepted.
  EXPECT_EQ(library_.OURADDUSER(finnish.handle(), "nyss", 0, -1), SP_OK);
  ExpectRight(finnish, "ny nyss");
}

TEST_F(External, ADeadProgramAcceptsNothing) {
  // The test starts the real program itself so that it has a process to kill. After execl the
  // child can no longer signal, so the parent waits for the window instead.
  test::ChildProcess program([](const test::Rendezvous&) {
    execl(test::ProgramPath("scrspell").c_str(), "scrspell", XSP_WINDOW_CLASS, nullptr);
  });
  ASSERT_TRUE(platform::WaitForWindow(XSP_WINDOW_CLASS, test::kProcessTimeout).ok());
  const Speller speller = Session();
  ExpectRight(speller, "hus");

  program.Kill();
  EXPECT_EQ(speller.Verify("hus").code, SP_VERIFY_ERROR);
  EXPECT_THAT(speller.Correct("hux"), FieldsAre(SP_CORRECT_NONE, IsEmpty()));
  EXPECT_EQ(library_.OURADDUSER(speller.handle(), "ny", 0, 0), SP_FAIL);
  // SKIPALL and REPLACEALL take no session, yet they too depend on the program and report a full
  // list when it is gone.
  EXPECT_EQ(library_.SKIPALL("ny", 0, 0), SP_SKIPALL_FULL);
  EXPECT_EQ(library_.REPLACEALL("ny", 0, "nya", 0), SP_REPLACEALL_FULL);
}

TEST_F(External, ASilentProgramTimesOut) {
  test::ChildProcess program = Scripted({});
  ASSERT_TRUE(program.Await());
  const Speller speller = Session();
  program.Kill();
  // The test now owns a window of the same class but never dispatches its messages, so the library
  // finds a window and gets no answer. The variable keeps the window alive during the call.
  const auto never_answers = platform::WindowClass::Register(XSP_WINDOW_CLASS);
  EXPECT_EQ(speller.VerifyNext("hus").code, SP_VERIFY_ERROR);
}

TEST_F(External, ARefusedLanguageEndsTheProgram) {
  test::ChildProcess program = Scripted({{XSP_OPEN, {XSP_OPEN_REFUSED}}});
  ASSERT_TRUE(program.Await());
  EXPECT_FALSE(Session().is_open());
  // The child returns normally only after XSP_QUIT, so this shows that the library sent it, even
  // to a program that it had not started.
  EXPECT_EQ(program.Wait(), 0);
}

TEST_F(External, OddAnswersAreNotTakenOnTrust) {
  test::ChildProcess program = Scripted({{XSP_VERIFY, {-7}},
                                         {XSP_GET_RANGE, {0x00400040}},
                                         {XSP_COUNT, {1}},
                                         {XSP_GET_SUGGESTION, {0, std::string(65, 'x')}},
                                         {XSP_SKIP_ALL, {-1}}});
  ASSERT_TRUE(program.Await());
  const Speller speller = Session();
  // The unknown verdict counts as wrong, and the scripted range gives way to the whole word, start
  // 0 and length 3.
  EXPECT_THAT(speller.Verify("hus"), FieldsAre(kWrong, 0, 3, ""));
  // One suggestion is announced, but its 65 letters are too many and it is dropped, which leaves
  // none.
  EXPECT_THAT(speller.Correct("hus"), FieldsAre(SP_CORRECT_NONE, IsEmpty()));
  EXPECT_EQ(library_.SKIPALL("hus", 0, 0), SP_SKIPALL_FULL);
}

}  // namespace
}  // namespace qx::spell
