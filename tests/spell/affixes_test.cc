// Elisions and clitics, through the exports and the sample dictionaries.

#include "tests/spell/spell_fixture.h"
#include "tools/dictionary/compiler.h"

namespace qx::spell {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

class Affixes : public SpellTest {
 protected:
  Speller Sample(int16_t language) { return OpenSample(language); }

  // A correction without a word goes on from the stem and affixes that the verification left.
  static Words SuggestAroundStem(const Speller& speller, std::string_view word) {
    EXPECT_EQ(speller.Verify(Ansi(word)).code, kWrong) << word;
    return speller.Suggest("");
  }
};

TEST_F(Affixes, FrenchElides) {
  const Speller speller = Sample(kFrance);
  ExpectRight(speller,
              "l'homme L'homme L'HOMME qu'il jusqu'ici d'aujourd'hui l'Ecole L'ECOLE ami'");
  // l'héros fails although l'homme passes, so the first letter does not settle it: the dictionary
  // entry has to say whether a word elides.
  ExpectWrong(speller, "l' l'héros j'homme l'maison x'homme l'École lhéros");
  ExpectCorrections(speller, {{"lhomme", "l'homme"},
                              {"Lhomme", "L'homme"},
                              {"LHOMME", "L'HOMME"},
                              {"c'hose", "chose"},
                              {"l'italie", "l'Italie"},
                              {"QU'il", "Qu'il"}});
  // The accent on a capital divides the two: France takes l'Ecole and refuses l'École, which
  // Canada accepts.
  ExpectRight(Sample(kCanada), "l'École courriel");
}

TEST_F(Affixes, FrenchPronounsAgreeWithTheEndOfTheVerb) {
  const Speller speller = Sample(kFrance);
  ExpectRight(speller,
              "a-t-il parle-t-elle disent-ils dit-il vas-y allez-y ai-je peux-tu donne-moi "
              "l'a-t-il l'homme-là VAS-Y A-T-IL Ecris-tu prends-la DONNE-LA");
  // The -t- belongs between a vowel and the pronoun: parle-t-elle and a-t-il pass, while parle-il
  // lacks it and dit-t-il has one too many. The plural ils needs a plural verb, so dit-ils fails
  // beside disent-ils.
  ExpectWrong(speller, "dit-ils parle-il dit-t-il homme-il dit-moi -il donne-la l'dit-il ditil");
  ExpectCorrections(speller, {{"dit-IL", "dit-il"}});
}

TEST_F(Affixes, SuggestionsFitTheAffixes) {
  const Speller speller = Sample(kFrance);
  EXPECT_THAT(SuggestAroundStem(speller, "L'homne"), ElementsAre("L'homme"));
  EXPECT_THAT(SuggestAroundStem(speller, "parlen-ils"), ElementsAre("parlent-ils"));
  // maison begins with a consonant and cannot follow l', so it must not be offered.
  EXPECT_THAT(SuggestAroundStem(speller, "l'maisom"), IsEmpty());

  for (const char* word : {"orque", "torque"}) library_.OURADDUSER(speller.handle(), word, 0, 0);
  ExpectRight(speller, "l'orque");
  ExpectWrong(speller, "l'torque");
  // Both words are one letter away from horque, so nearness cannot exclude torque; only the l'
  // does. Contains looks for a whole suggestion, here the stem without its prefix.
  EXPECT_THAT(SuggestAroundStem(speller, "l'horque"),
              ::testing::AllOf(Contains("orque"), Not(Contains("torque"))));
}

TEST_F(Affixes, Italian) {
  const Speller speller = Sample(kItaly);
  ExpectRight(speller,
              "l'amico dell'anno c'è l'stato gl'italiani po' mangiarlo mangiandolo darglielo "
              "Guardami ringraziarLa l'amarlo");
  ExpectWrong(speller, "l'casa c'ama l'iato gl'amico un' casalo casaglielo marlo l'amalo cama");
  // The infinitive gives up its final e before a pronoun, mangiare to mangiarlo, and the
  // correction of a word all in capitals stays in capitals. An apostrophe may be put in, as in
  // l'amico, or taken out, as in mare.
  ExpectCorrections(speller, {{"mangiarelo", "mangiarlo"},
                              {"MANGIARELO", "MANGIARLO"},
                              {"mangiarLo", "mangiarlo"},
                              {"lamico", "l'amico"},
                              {"cera", "c'era"},
                              {"m'are", "mare"}});
}

TEST_F(Affixes, SpanishWritesTheStressThatAPronounWouldMove) {
  const Speller speller = Sample(kSpain);
  ExpectRight(speller, "dándolo DÁNDOLO darlo dame dármelo vámonos sentémonos oírlo estáte");
  ExpectWrong(speller, "casalo cásalo cantàbamos dándólo dàndolo nos");
  // An accent is added where the pronoun would make the regular stress fall elsewhere, dando to
  // dándolo, and removed where it would not, dárlo to darlo. Before nos the verb also loses its s:
  // vamos and nos make vámonos.
  ExpectCorrections(speller, {{"dandolo", "dándolo"},
                              {"Dandolo", "Dándolo"},
                              {"dandólo", "dándolo"},
                              {"darmelo", "dármelo"},
                              {"dárlo", "darlo"},
                              {"oirlo", "oírlo"},
                              {"vamosnos", "vámonos"},
                              {"vámosnos", "vámonos"},
                              {"vamonos", "vámonos"}});
}

TEST_F(Affixes, PortugueseVerbsAndPronounsShapeEachOther) {
  const Speller speller = Sample(kPortugal);
  ExpectRight(speller,
              "fazê-lo amá-la parti-lo compô-lo fá-lo qué-lo amamo-lo lavamo-nos ama-o dão-no "
              "fazer-me dá-lo amar-te-ei far-se-á amá-lo-ei");
  ExpectWrong(speller, "casa-me casa-lo ama-te-ei amamos-lo-ei fazê-o fazê-me");
  // Either side can change: fazer loses its r and takes lo, vejo-lo keeps its verb but shortens
  // the pronoun, and after the nasal dão the pronoun is no. Fazer-o needs both changes at once.
  ExpectCorrections(speller, {{"fazer-lo", "fazê-lo"},
                              {"Fazer-o", "Fazê-lo"},
                              {"fazer-no", "fazê-lo"},
                              {"faz-lo", "fá-lo"},
                              {"quer-lo", "qué-lo"},
                              {"atrair-lo", "atraí-lo"},
                              {"amamos-o", "amamo-lo"},
                              {"lavamos-nos", "lavamo-nos"},
                              {"ama-lo", "amá-lo"},
                              {"vejo-lo", "vejo-o"},
                              {"vejo-na", "vejo-a"},
                              {"dão-o", "dão-no"},
                              {"fazem-las", "fazem-nas"}});
}

TEST_F(Affixes, NothingIsCutOrWrittenOutsideTheStem) {
  // The stress of da is 3 although the stem has two letters, so an accent set there would land
  // outside it. The entry ve gives no stress at all.
  const Speller spanish =
      Open(kSpain, Compile(kSpain, "[suffixes]\n0 lo\n[words]\nda verb=1 stress=3\nve verb=1"));
  for (const char* word : {"dalo", "velo"}) {
    spanish.Verify(word);
    EXPECT_EQ(int{spanish.block().lastCode}, SP_ENG_NOT_FOUND) << word;
  }

  // With the apostrophe that is missing, the correction would have 65 characters; a shortened one
  // must not be offered instead.
  const std::string stem(63, 'a');
  const Speller french =
      Open(kFrance, Compile(kFrance, "[prefixes]\n1 l'\n[words]\n" + stem + " elision=1"));
  EXPECT_THAT(SuggestionsFor(french, 'l' + stem), IsEmpty());
}

TEST_F(Affixes, TheTableMustHaveAPowerOfTwoOfEntries) {
  mkdict::DictionarySource source = mkdict::ParseSource("[dictionary]\nlanguage 9\n[words]\nre");
  for (const size_t size : {4, 6, 12}) {
    // Every slot is taken, so the probes go round and round.
    source.ready_tables[Table::kAffixes] = Bytes(size, std::byte{0xFF});
    const Speller speller = Open(kItaly, mkdict::CompileDictionary(source));
    // Of the three sizes only 4 is a power of two. The others must be refused at the open, which
    // leaves nothing to verify with.
    EXPECT_EQ(speller.block().openStatus, size == 4 ? SP_OPEN_READY : SP_OPEN_INVALID);
    if (speller.is_open()) ExpectWrong(speller, "l'relo");
  }
}

}  // namespace
}  // namespace qx::spell
