// Compounds, through the exports and the sample dictionaries.

#include "spell/dictionary/compound_tables.h"
#include "spell/session.h"
#include "tests/spell/spell_fixture.h"
#include "tools/dictionary/compiler.h"

namespace qx::spell {
namespace {

using ::testing::ElementsAre;
using ::testing::FieldsAre;
using ::testing::IsEmpty;

// Both sets of flags say that there is an alternative word; they differ in which of the two
// spellings is the one for a line break.
constexpr uint16_t kWordIsBroken = SP_LOOKUP_HAS_ALT_WORD | SP_LOOKUP_WORD_IS_SPLIT_FORM;
constexpr uint16_t kAltIsBroken = SP_LOOKUP_HAS_ALT_WORD | SP_LOOKUP_ALT_IS_SPLIT_FORM;

struct TwoSpellings {
  std::string word;
  std::string other;
  uint16_t lookup_flags;
  // Counted from 0 in the spelling that is broken: Zukker breaks as Zuk-ker, so it is 2.
  size_t last_before_break;
};

void ExpectTwoSpellings(const Speller& speller, std::initializer_list<TwoSpellings> cases) {
  for (const TwoSpellings& expected : cases) {
    SCOPED_TRACE(expected.word);
    EXPECT_EQ(speller.Verify(Ansi(expected.word)).code, kOk);
    WorkingCopy block;
    block.CopyIn(speller.block());
    EXPECT_EQ(block.altWord, Ansi(expected.other));
    EXPECT_EQ(block.lookupFlags.bits(), expected.lookup_flags);
    const bool broken = expected.lookup_flags == kWordIsBroken;
    // Each spelling has its own mask, A for the verified word and B for the alternative; the break
    // is looked up in that of the broken one.
    EXPECT_EQ((broken ? block.splitMaskA : block.splitMaskB).Lowest(), expected.last_before_break);
  }
}

class Compounds : public SpellTest {
 protected:
  // GoogleTest builds the fixture anew for each test, so hyphen settings that one test writes into
  // this block do not reach the next.
  const Speller german_ = OpenSample(kGermany);
  const Speller dutch_ = OpenSample(kNetherlands);
};

TEST_F(Compounds, GermanJoinsDirectlyOrByTheLinkingElement) {
  ExpectRight(german_, "Arbeitszimmer ARBEITSZIMMER Haustür Straßenbahn Fußweg Landsberg Landweg");
  ExpectWrong(german_, "arbeitszimmer Arbeitzimmer Hausstür Türhaus Hausund Straßebahn Hausx");
  // The link depends on both halves, not on the first alone: Kind takes er before Garten but es
  // before Wohl.
  ExpectCorrections(german_, {{"HausTür", "Haustür"},
                              {"Haus-Tür", "Haustür"},
                              {"Kindgarten", "Kindergarten"},
                              {"Kinderwohl", "Kindeswohl"},
                              {"Kind-Garten", "Kindergarten"},
                              {"Sonnenberg", "Sonneberg"}});
}

TEST_F(Compounds, GermanCountsEqualLettersAtTheJunction) {
  ExpectRight(german_, "Sauerstoffflasche Tee-Ei TEE-EI Teehaus");
  ExpectCorrections(
      german_,
      {{"Sauerstofflasche", "Sauerstoffflasche"}, {"Teeei", "Tee-Ei"}, {"Tee-ei", "Tee-Ei"}});
  // Three equal letters stay before a consonant, as in Sauerstoffflasche, but Schiff and Fahrt,
  // with a vowel after the f, may drop one. The break after index 5 gives it back: Schiff-fahrt.
  ExpectTwoSpellings(german_, {{"Schiffahrt", "Schifffahrt", kAltIsBroken, 5},
                               {"Schifffahrt", "Schiffahrt", kWordIsBroken, 5}});
}

TEST_F(Compounds, HalvesStandBesideAHyphen) {
  ExpectRight(german_, "Haus- Arbeits- -zimmer USA- USA-Fahrt");
  // Tür ends compounds here but does not begin them, so it cannot stand before a hyphen; Türhaus
  // fails above for the same reason.
  ExpectWrong(german_, "Tür- Haustür- USA-Und");
  // The 7 takes in the hyphen: Arbeit- is refused as a whole, since this half needs its linking s,
  // as in Arbeits-.
  EXPECT_THAT(german_.Verify("Arbeit-"), FieldsAre(kWrong, 0, 7, ""));
  ExpectCorrections(german_, {{"Usa-fahrt", "USA-Fahrt"}});
  ExpectRight(dutch_, "dorp- stations- TV-toestel");
  ExpectWrong(dutch_, "station-");
}

TEST_F(Compounds, GermanRetries) {
  // SS stands for ß in words all in capitals: STRASSE passes and Strasse does not.
  ExpectRight(german_, "STRASSE STRASSENBAHN FUSSWEG WASSERSTRASSE 3fach Radfahren RADFAHREN");
  ExpectWrong(german_, "Strasse FUSSSTRASSE 3haus");
  EXPECT_THAT(SuggestionsFor(german_, "radfahren"), ElementsAre("rad fahren", "Radfahren"));
  ExpectCorrections(german_, {{"Stehenbleiben", "Stehen bleiben"}, {"FUSS-WEG", "FUSSWEG"}});
}

TEST_F(Compounds, DutchMendsLinksHyphensAndDiaereses) {
  ExpectRight(dutch_,
              "stationsplein Fietspad autoarm auto-ongeluk zee-eend ex-man zonnestoel "
              "verzekering-voorwaarden");
  ExpectWrong(dutch_, "station-plein zonnstoel padfiets zonn");
  ExpectCorrections(dutch_, {{"stationplein", "stationsplein"},
                             {"fiets-pad", "fietspad"},
                             {"stations-plein", "stationsplein"},
                             {"autoöngeluk", "auto-ongeluk"},
                             {"auto-öngeluk", "auto-ongeluk"},
                             {"zonneöog", "zonneoog"},
                             {"boekkast", "boekenkast"},
                             {"boek-kast", "boekenkast"}});
  // Vowels that would run together are kept apart by a hyphen or a diaeresis, but a line break
  // parts them by itself, so the broken spelling has neither: zeeëend breaks after index 2 as
  // zee-eend.
  ExpectTwoSpellings(dutch_, {{"autoongeluk", "auto-ongeluk", kWordIsBroken, 3},
                              {"zeeeend", "zeeëend", kWordIsBroken, 2},
                              {"zeeëend", "zeeeend", kAltIsBroken, 2},
                              {"zonneenergie", "zonneënergie", kWordIsBroken, 4}});
}

TEST_F(Compounds, DutchStressAccentsComeOffWithOrWithoutCompoundTables) {
  // The shipped dictionary has compound tables, and its list holds "één" itself.
  const Speller shipped(library_, {.language = kNetherlands});
  ExpectCorrections(shipped, {{"hèt", "het"}, {"stóel", "stoel"}, {"fíétspad", "fietspad"}});
  // No compound tables and only the bare een in the list, so één must lose its accents too.
  const Speller plain = Open(kNetherlands, Compile(kNetherlands, "[words]\neen\nhet\nstoel"));
  ExpectCorrections(plain, {{"één", "een"}, {"hèt", "het"}, {"stóel", "stoel"}});
}

TEST_F(Compounds, DutchPartsWhoseIndexByteIsZeroBeginCompoundsInAFullIndex) {
  // The list fills the index, so no slot stays empty for these parts' lower-case byte.
  for (const char* part : {"kunst", "brood"}) {
    // Only a part whose byte is 0 puts this test to use; should the hash change, the assertion
    // stops it instead of letting it pass for nothing.
    ASSERT_EQ(IndexByte(SpWordHash(part)), std::byte{0}) << part;
  }
  const Speller shipped(library_, {.language = kNetherlands});
  ExpectRight(shipped, "kunstzwermers broodduratief kunsttafel");
}

TEST_F(Compounds, DutchPartsInHeidTeitAndSchapTakeTheirLinkingS) {
  // Compounds that the list does not hold.
  const Speller shipped(library_, {.language = kNetherlands});
  ExpectRight(shipped, "gezondheidsbalans universiteitskantine landschapsfotograaf kledingtafel");
  ExpectWrong(shipped, "gezondheidbalans landschapfotograaf");
  ExpectCorrections(shipped, {{"universiteitkantine", "universiteitskantine"}});
}

TEST_F(Compounds, AWordMayBeSpeltDifferentlyWhenBroken) {
  ExpectTwoSpellings(
      german_, {{"Zucker", "Zukker", kAltIsBroken, 2}, {"Zukker", "Zucker", kWordIsBroken, 2}});
  ExpectTwoSpellings(dutch_, {{"autootje", "autotje", kAltIsBroken, 3},
                              {"autotje", "autootje", kWordIsBroken, 3},
                              {"ruïne", "ruine", kAltIsBroken, 1},
                              {"ruine", "ruïne", kWordIsBroken, 1}});
  // Zukker passes by itself as the broken spelling, but inside a compound it is an error.
  ExpectCorrections(german_, {{"Zukkerwasser", "Zuckerwasser"}, {"Hauszukker", "Hauszucker"}});
  // The split counts the letters before the break and the mask counts from 0, so 4 turns into 3:
  // buss-stur.
  ExpectTwoSpellings(Open(kNorway, Compile(kNorway, "[words]\nbusstur\nbussstur split=4")),
                     {{"busstur", "bussstur", kAltIsBroken, 3}});
}

// Once nearly every block has been read, the dictionary answers for all of them at once, so the
// blocks that no word has needed yet must count too: here the last of some hundred, which alone
// holds the pair.
TEST_F(Compounds, AWordIsRespeltAlikeOnceNearlyEveryBlockHasBeenRead) {
  // Without z among the letters, zusstur and zussstur sort after all the random words and so stand
  // in the last block.
  constexpr std::string_view kLetters = "abdefghiklmnoprstuv";
  std::string text;
  std::string entries =
      "[dictionary]\nblock-size 128\n[links]\n0 direct\n[words]\nzusstur\nzussstur split=4\n";
  // A fixed seed, and unsigned arithmetic that wraps by definition, give the same words in every
  // run.
  uint32_t state = 1;
  for (int i = 0; i < 2000; ++i) {
    std::string word;
    while (word.size() < 8) {
      state = state * 1103515245 + 12345;
      const char letter = kLetters[(state >> 16) % kLetters.size()];
      if (word.empty() || word.back() != letter) word += letter;
    }
    text.append(word).append(" ");
    entries.append(word).append("\n");
  }
  const Speller speller = Open(kNorway, Compile(kNorway, entries));
  // Verifying all the words first is what gets nearly every block read; without it the pair would
  // be sought the ordinary way.
  ExpectRight(speller, text);
  ExpectTwoSpellings(speller, {{"zusstur", "zussstur", kAltIsBroken, 3}});
}

TEST_F(Compounds, SoftHyphensMustStandAtTheSplitPoint) {
  german_.block().hyphenChar = '~';
  german_.block().hyphenMode = 1;
  ExpectRight(german_, "Haustür Zuk~ker");
  for (const auto& [word, misplaced] : {std::pair("Hauszu~kker", false), {"Haus~zukker", true}}) {
    EXPECT_EQ(german_.Verify(word).code, kWrong);
    // Hauszukker is wrong with or without the mark, so the code does not tell the two words apart
    // and only this flag does.
    EXPECT_EQ((german_.block().wordFlags & SP_WORD_BAD_SOFT_HYPHEN) != 0, misplaced) << word;
  }
}

TEST_F(Compounds, ACorrectionIsNeverCut) {
  // 60 letters, the linking s and pad make 64, which still fits; with huis it would be 65, so
  // nothing is offered.
  const std::string part(60, 'b');
  const Speller speller = Open(
      kNetherlands, Compile(kNetherlands, "[links]\n0 linked s\n[words]\npad ends\nhuis ends\n" +
                                              part + " begins"));
  ExpectCorrections(speller, {{part + "pad", part + "spad"}});
  EXPECT_THAT(SuggestionsFor(speller, part + "huis"), IsEmpty());
}

TEST_F(Compounds, DamagedTablesFailTheOpenOrFindNothing) {
  const auto open_with = [this](Table table, const Bytes& contents) {
    mkdict::DictionarySource source = mkdict::ParseSource(
        "[dictionary]\nlanguage 6\n[links]\n1 direct\n[alternatives]\n1 s\n"
        "[words]\nHaus begins ends link=1 alternatives=1");
    source.ready_tables[table] = contents;
    return Open(kGermany, mkdict::CompileDictionary(source));
  };
  // Filled to the last byte with s, the text has no NUL to end at.
  const Bytes unterminated(kCompoundTextSize, std::byte{'s'});
  EXPECT_EQ(open_with(Table::kCompoundIndex, Bytes(8191)).block().openStatus, SP_OPEN_INVALID);
  EXPECT_EQ(open_with(Table::kLinks, unterminated).block().openStatus, SP_OPEN_INVALID);
  EXPECT_EQ(open_with(Table::kAlternatives, unterminated).block().openStatus, SP_OPEN_INVALID);

  // Eight bytes reach as far as link 1, whose zero bytes are an empty link that joins directly;
  // four do not, so there the compound is not found.
  ExpectRight(open_with(Table::kLinks, Bytes(8)), "Haushaus");
  ExpectWrong(open_with(Table::kLinks, Bytes(4)), "Haushaus");
  ExpectWrong(open_with(Table::kLinkClasses, Bytes(1)), "Haushaus");
  ExpectWrong(open_with(Table::kAlternatives, Bytes(12)), "Haushaus");
}

}  // namespace
}  // namespace qx::spell
