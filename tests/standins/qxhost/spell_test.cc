#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/common/process.h"

namespace qx::test {
namespace {

using ::testing::FieldsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

ProgramOutcome Spell(const std::string& language, const std::string& text) {
  return RunProgram({ProgramPath("qxhost"), "spell", "--language", language}, {.input = text});
}

TEST(QxhostSpell, PrintsALineForEachRefusedWord) {
  const std::string too_long(70, 'a');
  EXPECT_THAT(Spell("0", "The the café\tin (paris),\nqqqqzzzz łódź " + too_long),
              FieldsAre(0, "paris: Paris\nqqqqzzzz:\nłódź:\n" + too_long + ":\n", ""));
  EXPECT_THAT(Spell("0", "teh.").out, StartsWith("teh: the, "));
}

// Words are told apart eight bytes at a time where they can be, so their letters beyond ASCII and
// the blanks that end them stand at every place in a step of eight here.
TEST(QxhostSpell, FindsEveryWordWholeWhereverItsLettersFall) {
  EXPECT_THAT(Spell("0", "protégé\tThessaloníki's\vhabitué\fprotégés\rappliqué Bogotá\n"),
              FieldsAre(0, "", ""));
  // A control character other than a blank is part of the word.
  EXPECT_EQ(Spell("0", "qqqqzzzzqqqq\x01zzzz the qqqqzzzzé").out,
            "qqqqzzzzqqqq\x01zzzz:\nqqqqzzzzé:\n");
}

// The library reports a repetition rather than the word's own verdict, which is what counts here.
TEST(QxhostSpell, JudgesARepeatedWordAsAnyOther) {
  EXPECT_THAT(Spell("0", "word word Paris paris paris qqqqzzzz qqqqzzzz i i"),
              FieldsAre(0, "paris: Paris\nparis: Paris\nqqqqzzzz:\nqqqqzzzz:\ni: I\ni: I\n", ""));
}

// The input is read in pieces, which end anywhere in a word.
TEST(QxhostSpell, TakesWordsWholeFromALongInput) {
  std::string text;
  std::string refused;
  for (int count = 0; count < 20000; ++count) {
    text += count % 100 == 0 ? "qqqqzzzz\n" : "the word ";
    if (count % 100 == 0) refused += "qqqqzzzz:\n";
  }
  EXPECT_THAT(Spell("0", text), FieldsAre(0, refused, ""));
}

TEST(QxhostSpell, OpensTheLanguageOrSaysThatItCannot) {
  EXPECT_THAT(Spell("2", "colour"), FieldsAre(0, "", ""));
  EXPECT_THAT(Spell("3", "a-t-il lhomme l'homne").out,
              StartsWith("lhomme: l'homme\nl'homne: l'homme, "));
  for (const char* language : {"20", "25"}) {
    EXPECT_THAT(Spell(language, "word"), FieldsAre(1, "", HasSubstr("no dictionary")));
  }
}

}  // namespace
}  // namespace qx::test
