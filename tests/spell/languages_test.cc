// What verification does differently by language, on small dictionaries.

#include "tests/spell/spell_fixture.h"

namespace qx::spell {
namespace {

using ::testing::ElementsAre;
using ::testing::FieldsAre;
using ::testing::IsEmpty;

class Languages : public SpellTest {};

// A period or apostrophe in an entry is part of the word: with "etc." listed, "etc" is wrong. "No"
// and "no." are separate entries, so both the small letter and the period of "no." are accepted.
// Capitals in an entry are required too, which is why "x-ray" is refused and "X-RAY" passes.
TEST_F(Languages, EnglishEntriesOwnTheirPeriodsAndApostrophes) {
  const Speller speller =
      Open(kAmerican, Compile(kAmerican, "[words]\netc.\n'tis\nNo\nno.\nMr.\nGPs\nX-Ray\nde-Luxe"));
  ExpectVerdicts(speller, {{"etc.", kOk},
                           {"etc", kWrong},
                           {"'Tis", kOk},
                           {"tis", kWrong},
                           {"no.", kOk},
                           {"mr.", kWrong, "Mr."},
                           {"G.P.'s", kWrong, "GPs"},
                           {"X-RAY", kOk},
                           {"De-Luxe", kOk},
                           {"x-ray", kWrong, "X-Ray"}});
}

// Both sessions get the same compiled bytes, so the verdicts differ by the language index alone:
// "special" is refused by kAmerican and accepted by kAmericanSubdialect. The number after a word
// is its flags, and "common" passes in both.
TEST_F(Languages, EnglishSubdialectsNarrowTheWords) {
  const Bytes dictionary = Compile(kAmerican, "[words]\ncommon 80\nspecial 84\nother 81");
  ExpectVerdicts(Open(kAmerican, dictionary), {{"common", kOk}, {"special", kWrong}});
  ExpectVerdicts(Open(kAmericanSubdialect, dictionary),
                 {{"common", kOk}, {"special", kOk}, {"other", kWrong}});
}

// Kept without a strategy row, so that a test can choose whether the dictionary has one.
constexpr std::string_view kFrenchWords = "[words]\nécole\nélève\ncœur\n[rules]\ne>é e>è\n";
// One row, with variant 0 and method 4. The unaccented capitals of dictionary words depend on it.
constexpr std::string_view kAccentStrategy = "[strategies]\n0 4 3 0 0 3 0 0 0 0 0 1";

// In France the capital loses its accent but the small letters keep theirs, so "Elève" is right
// while "Eleve" and "École" are wrong. A word all in capitals, such as "ELEVE", has no accents at
// all.
TEST_F(Languages, FranceWritesCapitalsWithoutAccents) {
  const Bytes dictionary = Compile(kFrance, std::string(kFrenchWords).append(kAccentStrategy));
  ExpectVerdicts(Open(kFrance, dictionary), {{"Ecole", kOk},
                                             {"ELEVE", kOk},
                                             {"Elève", kOk},
                                             {"Eleve", kWrong, "Elève"},
                                             {"École", kWrong, "Ecole"},
                                             {"ecole", kWrong, "école"},
                                             {"EcOle", kWrong, "école"},
                                             {"l'", kOk},
                                             {"CŒUR", kOk},
                                             {"cŒur", kWrong, "coeur"}});
  // Canada opens the dictionary that was compiled for France, and gives the opposite verdicts on
  // "École" and "Ecole".
  ExpectVerdicts(Open(kCanada, dictionary), {{"École", kOk}, {"Ecole", kWrong, "École"}});
  // Without the strategy row nothing leads from "Ecole" to "école", so the word is refused even in
  // France.
  ExpectVerdicts(Open(kFrance, Compile(kFrance, kFrenchWords)), {{"Ecole", kWrong}});
}

TEST_F(Languages, FranceFindsTheAccentOfAUsersWord) {
  // The dictionary has no strategy row, so "Etron" can't be accepted in the way that "Ecole" is
  // above. The accent has to be found among the user's own words.
  const Speller speller = Open(kFrance, Compile(kFrance, kFrenchWords));
  // The library takes Windows-1252 bytes, hence Ansi. The temporary string lives until the call
  // returns.
  library_.OURADDUSER(speller.handle(), Ansi("étron").c_str(), 0, 0);
  ExpectVerdicts(speller, {{"Etron", kOk}, {"etron", kWrong}, {"Etrno", kWrong, "Étron"}});
}

// The ligature ÿ stands for the two letters ij, so "ÿs" matches the entry "ijs". A capital takes
// both letters: "IJs" is right and "Ijs" is not. Stress accents lead back to the plain entry, as
// from "één" to "een". Unlike the English "'Tis", the Dutch "'Tje" may not take a capital.
TEST_F(Languages, DutchHasItsIjAndItsStressAccents) {
  const Speller speller =
      Open(kNetherlands, Compile(kNetherlands, "[words]\nijs\nIJssel\nbijna\neen\n'tje"));
  ExpectVerdicts(speller, {{"IJs", kOk},
                           {"Ijs", kWrong, "IJs"},
                           {"ijssel", kWrong, "IJssel"},
                           {"ÿs", kOk},
                           {"Þssel", kOk},  // The caller's byte for the capital ligature.
                           {"Bÿna", kOk},
                           {"één", kWrong, "een"},
                           {"'tje", kOk},
                           {"'Tje", kWrong, "'tje"}});
  // Byte FF is ÿ. Written out as ij, these 64 bytes would make 128 letters, and the answer must
  // still be an ordinary refusal.
  EXPECT_EQ(speller.Verify(std::string(64, '\xFF')).code, kWrong);
}

// The numbers after an entry decide whether it may stand alone, after a hyphen or before a period.
// "Zimmer" is accepted as "-zimmer" in small letters, and "bzw" needs its period. The blank
// compound index makes that table present without any content.
TEST_F(Languages, CompoundFlagsDecideWhereAnEntryMayStand) {
  const Speller speller = Open(kGermany, Compile(kGermany,
                                                 "[words]\n"
                                                 "Zimmer 20 7C C0\n"
                                                 "Haus 00 7C C0\n"
                                                 "bzw 40 7C C0\n"
                                                 "radfahren 80 7C E3\n"
                                                 "Radfahren 00 7C C0\n",
                                                 {Table::kCompoundIndex}));
  ExpectVerdicts(speller, {{"-zimmer", kOk},
                           {"-Zimmer", kWrong, "zimmer"},
                           {"Haus-", kWrong},
                           {"bzw", kWrong},
                           {"Bzw", kWrong},
                           {"bzw.", kOk},
                           {"Radfahren", kOk}});
  // The reported range starts at 0 and is 5 bytes long, so it covers the hyphen as well as "Haus".
  EXPECT_THAT(speller.Verify("-Haus"), FieldsAre(kWrong, 0, 5, ""));

  // "radfahren" is an entry and yet is refused. Its split form has to come before the entry that
  // differs in the capital.
  EXPECT_THAT(SuggestionsFor(speller, "radfahren"), ElementsAre("rad fahren", "Radfahren"));
}

// "Marx'" owns its apostrophe, so "Marx" is wrong. "hus'" passes although its entry has none,
// because the apostrophe after its s is left out of the comparison.
TEST_F(Languages, ATrailingApostropheStaysAfterSomeLetters) {
  ExpectVerdicts(Open(kSweden, Compile(kSweden, "[words]\nMarx'\nhus")),
                 {{"Marx'", kOk}, {"Marx", kWrong}, {"hus'", kOk}});
}

TEST_F(Languages, SomeEntriesAreOnlyVerified) {
  // Variant 3 of method 2 looks for an edit at the fourth letter. The line break in front ends the
  // last line of the words.
  const std::string strategy = "\n[strategies]\n3 2 1 1 1 0 1 1 1 1 0 1";
  const Speller english =
      Open(kAmerican, Compile(kAmerican, "[words]\ndarn 20 C0\ndart\nDARK" + strategy));
  EXPECT_EQ(english.Verify("darn").code, kOk);
  // "darn" is as close to "darx" as "dart" is, but its flags keep it out of the suggestions.
  // "DARK" appears only for the word with a capital, where "dart" also takes one.
  EXPECT_THAT(SuggestionsFor(english, "darx"), ElementsAre("dart"));
  EXPECT_THAT(SuggestionsFor(english, "Darx"), ElementsAre("Dart", "DARK"));

  const Speller swedish = Open(kSweden, Compile(kSweden, "[words]\nhusen E0" + strategy));
  EXPECT_EQ(swedish.Verify("husen").code, kOk);
  // The last letter of "husex" is one edit from "husen", yet the list stays empty, because the
  // entry is for verification alone.
  EXPECT_THAT(SuggestionsFor(swedish, "husex"), IsEmpty());
}

}  // namespace
}  // namespace qx::spell
