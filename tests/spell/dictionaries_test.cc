// The dictionaries that the build makes from Debian's word lists, through the loaded library.

#include <algorithm>
#include <random>
#include <set>
#include <sstream>

#include "build_paths.h"
#include "platform/charmap.h"
#include "spell/dictionary/compound_tables.h"
#include "spell/session.h"
#include "tests/spell/spell_fixture.h"
#include "tools/dictionary/compiler.h"
#include "tools/dictionary/full_forms.h"

namespace qx::spell {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;

struct ListedLanguage {
  int16_t language;
  const char* list;
  bool is_latin1 = false;  // The older lists are not UTF-8.
};

// What a session of each index must know: the lists of its dialect.
constexpr ListedLanguage kListedLanguages[] = {
    {kFrance, "french"},        {kCanada, "french"},        {kItaly, "italian"},
    {kSpain, "spanish"},        {kGermany, "ngerman"},      {kSwitzerland, "swiss"},
    {kNetherlands, "dutch"},    {kSweden, "swedish", true}, {kDenmark, "danish"},
    {kPortugal, "portuguese"},  {kBrazil, "brazilian"},     {kNorway, "bokmaal", true},
    {kNynorsk, "nynorsk", true}};

// The words of a list that a host can send: one to a line, in code page 1252. Pieces of words,
// such as "demi-", are no words on their own.
Words ListedWords(const ListedLanguage& listed) {
  std::istringstream lines(test::ReadFile(std::string(QX_WORD_LISTS "/") + listed.list));
  Words words;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line.find(' ') != std::string::npos || line.front() == '-' ||
        line.back() == '-') {
      continue;
    }
    if (listed.is_latin1) {
      words.push_back(line);
    } else if (const std::optional<std::string> word = platform::Cp1252WithEuroFromUtf8(line)) {
      words.push_back(*word);
    }
  }
  return words;
}

class Dictionaries : public SpellTest, public ::testing::WithParamInterface<ListedLanguage> {};

TEST_P(Dictionaries, KnowEveryListedWord) {
  const Speller speller(library_, {.language = GetParam().language});
  ASSERT_TRUE(speller.is_open());
  Words refused;
  for (const std::string& word : ListedWords(GetParam())) {
    if (speller.Verify(word).code != kOk) refused.push_back(word);
  }
  EXPECT_THAT(refused, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(, Dictionaries, ::testing::ValuesIn(kListedLanguages),
                         [](const auto& instance) {
                           return std::string(instance.param.list) + "_" +
                                  std::to_string(instance.param.language);
                         });

// Beside each dictionary its notices name every package that its words come from.
TEST(DictionaryNotices, NameEveryPackageOfTheirWords) {
  const struct {
    const char* notices;
    std::vector<std::string> packages;
  } cases[] = {
      {"KELVOEN1.TXT", {"wamerican", "wbritish"}},
      {"KELVODA1.TXT", {"wdanish", "aspell-da", "hunspell-da"}},
      {"KELVOFR1.TXT", {"wfrench", "aspell-fr", "hunspell-fr-classical"}},
      {"KELVOGE1.TXT", {"wngerman", "wswiss", "aspell-de", "hunspell-de-de", "hunspell-de-ch"}},
      {"KELVONO1.TXT", {"wnorwegian", "aspell-no", "hunspell-no"}},
      {"KELVOPO1.TXT",
       {"wportuguese", "wbrazilian", "aspell-pt-pt", "hunspell-pt-pt", "aspell-pt-br",
        "hunspell-pt-br"}},
  };
  for (const auto& [notices, packages] : cases) {
    std::istringstream text(test::ReadFile(std::string(QX_BIN_DIR "/") + notices));
    std::set<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.insert(line);
    for (const std::string& package : packages) {
      EXPECT_TRUE(lines.contains(package)) << notices << " lacks " << package;
    }
  }
}

// French writes "œ" where it writes "oe" in some words, and both spellings verify; other languages
// write no ligature, so a form with it that no list holds is refused there.
TEST_F(SpellTest, DictionariesWriteTheOeLigatureOnlyInFrench) {
  const Speller french(library_, {.language = kFrance});
  ExpectRight(french, "cœur coeur sœur œuvre Œuvre chef-d'œuvre chef-d'oeuvre trompe-l'œil");
  for (const int16_t language : {kNorway, kNynorsk}) {
    const Speller norwegian(library_, {.language = language});
    ExpectRight(norwegian, "bioenergi kanoekspedisjon");
    ExpectWrong(norwegian, "biœnergi kanœkspedisjon urœlement ŒCD");
  }
}

// A session that has read every block of a large dictionary has long outgrown the room for
// decoded blocks, and finds words through the blocks' indexes instead; one that has read every
// block of a small dictionary keeps them all decoded, and finds words through a table of them; a
// session that has seen one word has decoded only the blocks that it needed. They must answer
// alike, for listed words in each capitalisation and for words one letter off, with the same
// suggestions.
class WellReadSessions : public SpellTest, public ::testing::WithParamInterface<ListedLanguage> {
 protected:
  // Enough to reach every block many times over.
  static constexpr size_t kReadingEveryNthWord = 10;
  static constexpr size_t kProbedWords = 40;

  static Words Probes(const Words& listed) {
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    Words probes;
    for (size_t i = 0; i < listed.size(); i += listed.size() / kProbedWords) {
      std::string word = listed[i];
      probes.push_back(word);
      std::string initial = word;
      initial[0] = upper(initial[0]);
      probes.push_back(initial);
      std::string capitals = word;
      std::ranges::transform(capitals, capitals.begin(), upper);
      probes.push_back(capitals);
      if (word.size() > 2) {
        std::string dropped = word;
        dropped.erase(word.size() / 2, 1);
        probes.push_back(dropped);
        std::string swapped = word;
        std::swap(swapped[1], swapped[2]);
        probes.push_back(swapped);
      }
    }
    return probes;
  }

  static std::string Answer(const Speller& speller, const std::string& word) {
    const Speller::Verdict verdict = speller.Verify(word);
    std::string answer = std::to_string(verdict.code) + " " + std::to_string(verdict.start) + " " +
                         std::to_string(verdict.length) + " " + verdict.replacement + ":";
    if (verdict.code != kOk) {
      for (const std::string& suggestion : speller.Suggest(word)) answer += " " + suggestion;
    }
    return answer;
  }

  void ExpectAnswersOfFreshSessions() {
    const Words listed = ListedWords(GetParam());
    const Words probes = Probes(listed);
    const Speller well_read(library_, {.language = GetParam().language});
    ASSERT_TRUE(well_read.is_open());
    for (size_t i = 0; i < listed.size(); i += kReadingEveryNthWord) well_read.Verify(listed[i]);

    Words different;
    for (const std::string& probe : probes) {
      const Speller fresh(library_, {.language = GetParam().language});
      const std::string expected = Answer(fresh, probe);
      const std::string answer = Answer(well_read, probe);
      if (answer != expected) {
        different.push_back(probe + ": " + answer + " instead of " + expected);
      }
    }
    EXPECT_THAT(different, IsEmpty());
  }
};

class LargeDictionaries : public WellReadSessions {};
class SmallDictionaries : public WellReadSessions {};

TEST_P(LargeDictionaries, AnswerAlikeWhenTheyHaveOutgrownTheRoomForDecodedBlocks) {
  ExpectAnswersOfFreshSessions();
}

TEST_P(SmallDictionaries, AnswerAlikeWhenTheirWordsAreTabulated) { ExpectAnswersOfFreshSessions(); }

INSTANTIATE_TEST_SUITE_P(, LargeDictionaries,
                         ::testing::Values(ListedLanguage{kFrance, "french"},
                                           ListedLanguage{kGermany, "ngerman"},
                                           ListedLanguage{kNorway, "bokmaal", true},
                                           ListedLanguage{kBrazil, "brazilian"}),
                         [](const auto& instance) { return std::string(instance.param.list); });

INSTANTIATE_TEST_SUITE_P(, SmallDictionaries,
                         ::testing::Values(ListedLanguage{kAmerican, "american-english"},
                                           ListedLanguage{kBritish, "british-english"},
                                           ListedLanguage{kItaly, "italian"},
                                           ListedLanguage{kSweden, "swedish", true}),
                         [](const auto& instance) {
                           std::string name = instance.param.list;
                           std::erase(name, '-');
                           return name;
                         });

// Long words that share all but their first and last letters pack into some hundred blocks, each of
// which decodes to some 50 times its size: the dictionary is taken to fit its room for decoded
// blocks, and outgrows it once most of its blocks have been read. Its words must still be found,
// its misspellings refused and corrected alike, and the session must stay within that room of 5 MB
// and what its tables and indexes take.
TEST_F(SpellTest, ADictionaryThatDecodesToMoreThanExpectedStaysRightAndWithinItsRoom) {
  constexpr std::string_view kStem = "disestablishmentarianismcounterrevolutionaryoversta";
  constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
  constexpr size_t kMostHeld = size_t{6} << 20;
  Words words;
  for (const char first : kLetters.substr(0, 11)) {
    for (const char second : kLetters.substr(0, 10)) {
      for (const char last_but_one : kLetters) {
        for (const char last : kLetters) {
          words.push_back(std::string{first, second}.append(kStem) + last_but_one + last);
        }
      }
    }
  }
  std::string source = "[words]\n";
  for (const std::string& word : words) source += word + '\n';
  const Bytes dictionary = Compile(kAmerican, source + "[strategies]\n3 2 1 1 1 0 1 1 1 1 0 1");

  // In an order that reaches the blocks at random, so that those in the arena and those outside it
  // take turns, until the room is outgrown; a few thousand words reach every block many times.
  std::ranges::shuffle(words, std::mt19937(21));
  words.resize(20'000);

  const size_t before = HeldBytes();
  const auto grown = [before] {
    const size_t now = HeldBytes();
    return now > before ? now - before : 0;
  };
  const Speller speller = Open(kAmerican, dictionary);
  ASSERT_TRUE(speller.is_open());
  Words refused;
  size_t most_held = 0;
  for (size_t i = 0; i < words.size(); ++i) {
    if (speller.Verify(words[i]).code != kOk) refused.push_back(words[i]);
    if (i % 100 == 0) most_held = std::max(most_held, grown());
  }
  EXPECT_THAT(refused, IsEmpty());
  EXPECT_LE(most_held, kMostHeld);

  // Misspellings are refused and corrected as a session that has read only their blocks does,
  // among them words that stop within the letters that a block's entries share, or that leave
  // them for a letter before or after theirs.
  for (size_t i = 0; i < words.size(); i += words.size() / 8) {
    std::string wrong_stem = words[i];
    wrong_stem[kStem.size() / 2] = 'z';
    const std::string start = words[i].substr(0, 4);
    for (const std::string& wrong : {wrong_stem, words[i] + 'e', start + 's', words[i].substr(0, 8),
                                     start + 'a', start + 'z'}) {
      const Speller fresh(library_, {.directory = scratch_.dos(), .language = kAmerican});
      EXPECT_EQ(SuggestionsFor(speller, wrong), SuggestionsFor(fresh, wrong)) << wrong;
    }
  }
  EXPECT_LE(grown(), kMostHeld);
}

// A dialect and the misspellings of its list in tests/spell/misspellings/, which the spelling
// bench writes when QX_BENCH_WRITE_MISSPELLINGS names that directory.
struct MisspeltLanguage {
  int16_t language;
  const char* list;
  int top_ten_percent;  // Of the misspellings whose right word is among the first ten suggestions.
};

constexpr MisspeltLanguage kMisspeltLanguages[] = {
    {kFrance, "french", 100},      {kCanada, "french", 100},    {kItaly, "italian", 100},
    {kSpain, "spanish", 99},       {kGermany, "ngerman", 100},  {kSwitzerland, "swiss", 100},
    {kNetherlands, "dutch", 99},   {kSweden, "swedish", 100},   {kDenmark, "danish", 100},
    {kPortugal, "portuguese", 99}, {kBrazil, "brazilian", 100}, {kNorway, "bokmaal", 100},
    {kNynorsk, "nynorsk", 99}};

struct Misspelling {
  std::string written;
  std::string meant;
};

// Lines of "misspelling<TAB>right word" in UTF-8, after a header line that begins with "#".
std::vector<Misspelling> ReadMisspellings(const char* list) {
  std::istringstream lines(
      test::ReadFile(std::string(QX_SOURCE_DIR "/tests/spell/misspellings/") + list + ".txt"));
  std::vector<Misspelling> misspellings;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line.front() == '#') continue;
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) {
      ADD_FAILURE() << "no tab in \"" << line << '"';
      continue;
    }
    misspellings.push_back({line.substr(0, tab), line.substr(tab + 1)});
  }
  return misspellings;
}

class Misspellings : public SpellTest, public ::testing::WithParamInterface<MisspeltLanguage> {};

TEST_P(Misspellings, AreRefusedAndMostlyCorrectedInTheFirstTen) {
  constexpr size_t kFewest = 100;
  const Speller speller(library_, {.language = GetParam().language});
  ASSERT_TRUE(speller.is_open());
  const std::vector<Misspelling> misspellings = ReadMisspellings(GetParam().list);
  ASSERT_GE(misspellings.size(), kFewest);

  Words accepted;
  Words missed;
  for (const Misspelling& misspelling : misspellings) {
    const std::string written = Ansi(misspelling.written);
    if (speller.Verify(written).code != kWrong) {
      accepted.push_back(misspelling.written);
      continue;
    }
    Words offered = speller.Suggest(written);
    offered.resize(std::min<size_t>(offered.size(), SP_MAX_DELIVERED));
    if (std::ranges::count(offered, Ansi(misspelling.meant)) == 0) {
      missed.push_back(misspelling.written + " for " + misspelling.meant);
    }
  }
  EXPECT_THAT(accepted, IsEmpty());
  const size_t found = misspellings.size() - missed.size();
  EXPECT_GE(100 * found, static_cast<size_t>(GetParam().top_ten_percent) * misspellings.size())
      << found << " of " << misspellings.size()
      << " found; missed: " << ::testing::PrintToString(missed);
}

INSTANTIATE_TEST_SUITE_P(, Misspellings, ::testing::ValuesIn(kMisspeltLanguages),
                         [](const auto& instance) {
                           return std::string(instance.param.list) + "_" +
                                  std::to_string(instance.param.language);
                         });

// A language's own source with a few listed words, so that a case shows which rule it needs.
class DerivedClasses : public SpellTest {
 protected:
  // The source under spell/ that the language's dictionary is made from.
  static std::string SourceOf(int16_t language) {
    switch (language) {
      case kFrance:
        return "french/french.txt";
      case kItaly:
        return "italian/italian.txt";
      case kSpain:
        return "spanish/spanish.txt";
      case kPortugal:
      case kBrazil:
        return "portuguese/portuguese.txt";
      case kGermany:
      case kSwitzerland:
        return "german/german.txt";
      case kNetherlands:
        return "dutch/dutch.txt";
      case kSweden:
        return "swedish/swedish.txt";
      case kDenmark:
        return "danish/danish.txt";
      case kNorway:
      case kNynorsk:
        return "norwegian/norwegian.txt";
      default:
        ADD_FAILURE() << "no source for language " << language;
        return "";
    }
  }

  Speller WithList(int16_t language, std::string_view list) {
    return WithForms(language, list, "");
  }

  // With full forms beside the list; `taken` gets what mkdict made of them.
  Speller WithForms(int16_t language, std::string_view list, std::string_view forms,
                    mkdict::FormsTaken* taken = nullptr) {
    mkdict::DictionarySource parsed = mkdict::ParseSource(
        test::ReadFile(std::string(QX_SOURCE_DIR "/spell/") + SourceOf(language)));
    mkdict::AddWordList(list, 0xC0, parsed);
    if (!forms.empty()) {
      const mkdict::FormsTaken added = mkdict::AddFullForms(forms, 0xC0, parsed);
      if (taken != nullptr) *taken = added;
    }
    return Open(language, mkdict::CompileDictionary(parsed));
  }

  // A list in a language's source, the words that it makes right and wrong, and corrections.
  struct ListCase {
    int16_t language;
    const char* list;
    const char* right;
    const char* wrong;
    std::vector<CorrectionCase> corrections;
  };

  void ExpectListCases(std::span<const ListCase> cases) {
    for (const auto& [language, list, right, wrong, corrections] : cases) {
      SCOPED_TRACE(SourceOf(language));
      const Speller speller = WithList(language, list);
      ExpectRight(speller, right);
      ExpectWrong(speller, wrong);
      for (const CorrectionCase& correction : corrections) ExpectCorrections(speller, {correction});
    }
  }
};

// Elisions in French and Italian, pronouns after the verb classes of Italian, Spanish and
// Portuguese, and the stress or accent that a pronoun moves: an "h" that is mute although its
// word begins as those that are not, the pronoun "y", two pronouns after an imperative, Italian
// imperatives, Spanish forms of one syllable and Portuguese forms in an accented vowel.
TEST_F(DerivedClasses, LetWordsTakeTheElisionsAndPronounsOfTheirClass) {
  const ListCase cases[] = {
      {kFrance,
       "homme\nmaison\nparle\nil\nest\nhéros\nici\nItalie\nlà\ny\nhaleine\nhalte\nva\nyeux\n",
       "l'homme qu'il c'est d'ici parle-t-il est-il l'Italie homme-là n'y qu'y d'haleine va-t'en "
       "parle-le-moi",
       "l'maison l'héros c'homme parle-il est-t-il Italie-il l'halte l'yeux",
       {{"lhomme", "l'homme"}}},
      {kItaly,
       "amico\nparlare\nparlando\nera\ncasa\nstato\nparla\nparlate\nprendere\nprendi\nfare\nfa\n",
       "l'amico dell'amico c'era parlarlo parlandole parlalo parlatele prendimi",
       "c'amico casalo l'casa falo",
       {{"lamico", "l'amico"}, {"parlarelo", "parlarlo"}}},
      {kSpain,
       "dar\ndando\ncantar\ncanta\ncantad\ncasa\nmirar\nmira\nver\nve\n",
       "darlo dármelo dándolo cántalo cantadlo míralo vete vételo veros",
       "casalo",
       {{"dandolo", "dándolo"}, {"cantalo", "cántalo"}}},
      {kPortugal,
       "amar\nama\nfazer\nfaz\ncasa\ndar\ndá\nver\nvê\n",
       "amá-lo fazê-lo ama-o fá-lo dá-me dá-lo vê-se dá-lho",
       "casa-lo",
       {{"amar-lo", "amá-lo"}, {"fazer-lo", "fazê-lo"}}},
  };
  ExpectListCases(cases);
}

TEST_F(DerivedClasses, JoinGermanAndDutchNounsWithTheirLinkingElements) {
  const Speller german =
      WithList(kGermany,
               "Haus\nTür\nZeitung\nArtikel\nStraße\nBahn\nEi\nBoot\nHausboot\nLeser\n"
               "Zeitungsleser\nLampe\nStraßenlampe\n");
  ExpectRight(german, "Haustür Zeitungsartikel Straßenbahn Hausbahn");
  ExpectWrong(german, "haustür Eitür Zeitungartikel");

  const Speller dutch =
      WithList(kNetherlands,
               "fiets\nwinkel\nverzekering\nbedrijf\nboek\npomp\nfietspomp\nagent\n"
               "verzekeringsagent\n");
  ExpectRight(dutch, "fietswinkel verzekeringsbedrijf");
  ExpectWrong(dutch, "boekwinkel");

  // The pieces of words that the list holds, such as "-website" and "fietsen-", join nothing: a
  // needless hyphen before a tail is corrected as anywhere else.
  const Speller pieces =
      WithList(kNetherlands, "fiets\nwinkel\nwebsite\n-website\nfietsen-\npomp\nfietspomp\n");
  ExpectRight(pieces, "fietswebsite");
  ExpectWrong(pieces, "fietsen-winkel");
  ExpectCorrections(pieces, {{"fiets-winkel", "fietswinkel"}, {"fiets-website", "fietswebsite"}});
}

// The compound tables follow from the list's own compounds: which words begin them, through which
// linking element, and which beginnings that are no words do ("arbets" of "arbete").
TEST_F(DerivedClasses, JoinWordsAsTheListsOwnCompoundsDo) {
  const ListCase cases[] = {
      {kGermany,
       "Geburtstag\nGeschenk\nKind\nGeburtstagsgeschenk\nKopf\nKissen\nKopfkissen\n",
       "Geburtstagskind Kopfgeschenk",
       "Geburtstaggeschenk Geburtstagkind Kopfsgeschenk",
       {}},
      // A verb's form that begins with a noun's letters ("verkehrtest") is no compound of it.
      {kGermany,
       "Verkehr\nAmpel\nUnfall\nTest\nVerkehrsampel\nverkehrtest\n",
       "Verkehrsunfall",
       "Verkehrampel Verkehrunfall",
       {}},
      {kNetherlands,
       "paard\npaarde\npaarden\nstaart\nbloem\npaardenstaart\n",
       "paardenbloem",
       "paardestaart paardebloem paardbloem",
       {}},
      {kSweden,
       "arbete\nkatalog\ngivare\nplats\nkamrat\nmiljö\nkläder\narbetsgivare\narbetsplats\n"
       "arbetskamrat\narbetsmiljö\narbetskläder\njärnväg\njärnvägs\njärnvägen\nstation\n"
       "järnvägsspår\nspår\nsjukhus\nbyggnad\nsjukhussäng\nsäng\n",
       "arbetskatalog järnvägsstation sjukhusbyggnad",
       "arbetkatalog järnvägstation katalogstation stationkatalog",
       {}},
      // What the list never joins joins as its forms show: a noun both ways, but one in "-het"
      // only through "s"; a word with a definite form, or an adjective, directly.
      {kSweden,
       "manual\nmanuals\nmanualen\nsida\nenhet\nenhets\nenheten\nnummer\npaket\npaketet\n"
       "namn\nbinär\nbinära\nbinärt\n",
       "manualsida manualssida enhetsnummer paketnamn binärpaket",
       "enhetnummer paketsnamn binärspaket sidamanual",
       {}},
      {kDenmark,
       "adgang\nadgangs\nadgangen\nfrase\nsygehus\nbygning\nseng\nsygehusseng\n",
       "adgangsfrase sygehusbygning",
       "adgangfrase frasebygning",
       {}},
      {kNorway,
       "attributt\nnavn\nverdi\nattributtverdi\nsykehus\nbygning\nseng\nsykehusseng\n",
       "attributtnavn sykehusbygning",
       "navnbygning attributtsnavn",
       {}},
      // A noun that the list never joins joins directly and through "s"; a word that the list
      // joins through "e", where the word and "e" is not listed, joins so, and only so.
      {kNorway,
       "prosessor\nprosessors\nprosessoren\ntype\ngutt\nbande\nguttebande\nskjorte\n",
       "prosessortype prosessorstype gutteskjorte",
       "guttskjorte guttsskjorte typeprosessor",
       {}},
  };
  ExpectListCases(cases);
}

// Three-letter parts that begin ten listed compounds begin compounds; a Norwegian word in "e" joins
// through "s" only where it is a noun that the list joins so ("hendelse"), not where its "s" and
// "t" forms are a verb's, nor where its genitive is listed but its compounds join it directly
// ("jentesiden" is "jente" and "siden", so neither "jentes" nor "jente" and "s" begins compounds).
TEST_F(DerivedClasses, JoinShortPartsAndNoVerbsThroughS) {
  const ListCase cases[] = {
      {kSweden,
       "fil\nnamn\nsystem\nlista\nmapp\nkopia\nformat\nläge\nbild\nkort\nspår\nsida\nhuvud\n"
       "fillista\nfilmapp\nfilkopia\nfilformat\nfilläge\nfilbild\nfilkort\nfilspår\nfilsida\n"
       "filhuvud\nrot\nkatalog\nrotmapp\nrotlista\nrotkopia\nrotformat\nrotläge\n",
       "filnamn filsystem",
       "rotkatalog rotnamn",
       {}},
      {kDenmark,
       "sti\nnavn\nliste\nmappe\nkopi\nformat\nkort\nbillede\nspor\nside\nhoved\nlinje\n"
       "stiliste\nstimappe\nstikopi\nstiformat\nstikort\nstibillede\nstispor\nstiside\nstihoved\n"
       "stilinje\n",
       "stinavn",
       "navnsti",
       {}},
      {kNorway,
       "mumle\nmumles\nmumlet\nansikt\njente\njentes\njenten\nskole\nside\nsiden\n"
       "jentesiden\niden\nhendelse\nhendelses\nhendelsen\nforløp\nrekke\nhendelsesrekke\n",
       "hendelsesforløp jenteskole",
       "mumlesansikt jentesskole",
       {}},
      // Nor does a Swedish noun in "-a" or a Danish one in "-e", but for one in "-else"; the
      // genitive of a word in "-a" is no first part ("skolasterna" is no "skolas" and "terna").
      {kSweden,
       "skola\nskolas\nskolan\nbyggnad\nterna\nskolasterna\nflicka\nflickas\nflickan\n",
       "skolas flickan",
       "skolasbyggnad flickasskola",
       {}},
      {kDenmark,
       "kirke\nkirkes\nkirken\ngård\nhændelse\nhændelses\nhændelsen\nforløb\n",
       "hændelsesforløb",
       "kirkesgård",
       {}},
  };
  ExpectListCases(cases);
}

// Swedish and Norwegian write two letters where a first part that ends in a doubled consonant meets
// a tail that begins with the same letter; written with three, the compound is spelt as it is when
// broken there, and either spelling knows the other.
TEST_F(DerivedClasses, ShareADoubledLastLetterWithTheTail) {
  const struct {
    int16_t language;
    const char* list;
    const char* joined;
    const char* broken;
  } cases[] = {
      {kSweden, "buss\nförare\nbussförare\nstation\nstopp\npunkt\ntecken\nstopptecken\n",
       "stoppunkt", "stopppunkt"},
      {kSweden, "buss\nförare\nbussförare\nstation\nstopp\npunkt\ntecken\nstopptecken\n",
       "busstation", "bussstation"},
      {kNorway, "buss\nrute\nbussrute\nstasjon\ntopp\nplass\nnivå\ntoppnivå\n", "topplass",
       "toppplass"},
  };
  for (const auto& [language, list, joined, broken] : cases) {
    SCOPED_TRACE(joined);
    const Speller speller = WithList(language, list);
    for (const auto& [word, other] : {std::pair(joined, broken), std::pair(broken, joined)}) {
      EXPECT_EQ(speller.Verify(Ansi(word)).code, kOk) << word;
      WorkingCopy block;
      block.CopyIn(speller.block());
      EXPECT_EQ(block.altWord, Ansi(other)) << word;
    }
  }
}

// Once the compound index is full, a part is found wherever its byte lies on its probe path, and
// one byte serves every part of that byte whose path passes it: the index holds far more parts than
// it has slots.
TEST_F(DerivedClasses, FillTheCompoundIndexWithMorePartsThanItHasSlots) {
  constexpr size_t kParts = 30000;
  std::mt19937 random(7);
  std::set<std::string> parts;
  while (parts.size() < kParts) {
    std::string part;
    for (int i = 0; i < 6; ++i) part += static_cast<char>('a' + random() % 26);
    parts.insert(part);
  }
  std::string list = "stein\nnavn\n";
  for (const std::string& part : parts) list += part + "\n" + part + "stein\n";
  const Speller speller = WithList(kNorway, list);
  size_t held = 0;
  for (const std::string& part : parts) {
    held += speller.Verify(Ansi(part + "navn")).code == kOk ? 1 : 0;
  }
  EXPECT_GT(held, 2 * kCompoundIndexSize);
  ExpectWrong(speller, "steinnavn");  // "stein" begins no listed compound.
}

// A part whose hash in lower case gives the byte that stands for an empty slot goes in under its
// capitalised hash, which the lookup with a capital finds; there a name spelt the same ("Kristen")
// must not hide that the word begins compounds.
TEST_F(DerivedClasses, JoinAPartThatANameSpellsAsWell) {
  std::mt19937 random(7);
  std::string list = "kristen\nKristen\nkultur\nfolk\nkristenfolk\nstein\n";
  for (int i = 0; i < 30000; ++i) {
    std::string part;
    for (int letter = 0; letter < 6; ++letter) part += static_cast<char>('a' + random() % 26);
    list += part + "\n" + part + "stein\n";
  }
  const Speller speller = WithList(kNorway, list);
  ExpectRight(speller, "kristenkultur Kristenkultur");
}

// A word that the language may write twice in a row, such as a pronoun before a relative, is not
// reported as repeated; another word is.
TEST_F(DerivedClasses, LetTheWordsThatMayFollowThemselvesDoSo) {
  const struct {
    int16_t language;
    const char* may_repeat;
    const char* other;
  } cases[] = {
      {kGermany, "das", "Haus"}, {kNetherlands, "die", "fiets"}, {kSweden, "det", "hus"},
      {kDenmark, "det", "hus"},  {kNorway, "det", "hus"},
  };
  for (const auto& [language, may_repeat, other] : cases) {
    SCOPED_TRACE(SourceOf(language));
    const Speller speller = WithList(language, std::string(may_repeat) + "\n" + other + "\n");
    EXPECT_EQ(speller.Verify(may_repeat).code, kOk);
    EXPECT_EQ(speller.VerifyNext(may_repeat).code, kOk);
    EXPECT_EQ(speller.Verify(other).code, kOk);
    EXPECT_EQ(speller.VerifyNext(other).code, SP_VERIFY_REPEATED);
  }
}

// Listed spellings that verification reaches otherwise than as written: a fourth capitalisation,
// an apostrophe that is dropped before the lookup, an abbreviation whose letters also read as an
// elision without its apostrophe, and a word listed only after an elided preposition, whose rest
// is looked up on its own.
TEST_F(DerivedClasses, KnowListedWordsThatVerificationReachesOtherwise) {
  const Speller dutch = WithList(kNetherlands, "ka\nkA\nKa\nKA\nAbc\nABC\naBc\nabC\n");
  ExpectRight(dutch, "ka kA Ka KA Abc ABC aBc abC");
  ExpectWrong(dutch, "abc");

  const Speller danish = WithList(kDenmark, "sovs'\nhus\nhus'\nDFS'\n");
  ExpectRight(danish, "sovs' hus' DFS'");

  const Speller french = WithList(kFrance, "tél.\nél\n");
  ExpectRight(french, "tél.");
  ExpectCorrections(french, {{"tél", "t'él"}});

  const Speller italian = WithList(kItaly, "nell'arraffare\n");
  ExpectRight(italian, "nell'arraffare nell'arraffarlo arraffare arraffarlo");
}

// Full forms come beside the list: those that the affix analysis reaches from a kept form are
// left out and still verify, an elided form gives its rest, and the rest are entered. A form is
// left to the analysis only where the engine accepts it from the dictionary made without it: a
// noun that reads as an infinitive and "os" ("pájaros" beside "pajar") is entered.
TEST_F(DerivedClasses, TakeTheFullFormsThatTheAnalysisCannotReach) {
  mkdict::FormsTaken taken;
  const Speller spanish = WithForms(kSpain, "buscar\nacción\npájaro\npajar\n",
                                    "buscando\nbuscándolo\nbuscarlo\nacciones\npájaros\n", &taken);
  EXPECT_EQ(taken.added, 3U);
  EXPECT_EQ(taken.refused_by_analysis, 1U);
  ExpectRight(spanish, "buscando buscándolo buscarlo acciones acción pájaros pájaro");

  const Speller italian =
      WithForms(kItaly, "allineare\n",
                "allinea\nallinearlo\nallineandolo\nallineando\nl'allineamento\n", &taken);
  EXPECT_EQ(taken.added, 3U);
  ExpectRight(italian, "allinea allinearlo allineando allineandolo l'allineamento allineamento");

  const Speller french = WithForms(kFrance, "coeur\n", "cœur\n", &taken);
  EXPECT_EQ(taken.added, 1U);
  ExpectRight(french, "coeur cœur");
}

// The shipped dictionaries hold the forms that the rules took for a verb and a clitic and the
// engine refuses: Spanish nouns and adjectives in "os" and imperatives that keep their stress, and
// Italian forms of verbs whose infinitive no list has.
TEST_F(SpellTest, ShippedDictionariesVerifyTheFormsThatTheAnalysisRefuses) {
  ExpectRight(Speller(library_, {.language = kSpain}),
              "pájaros bárbaros cántaros pícaros lúcidos vívidos argüidos métete quémela dímelo "
              "medítela dénosla cásese");
  ExpectRight(Speller(library_, {.language = kItaly}), "acetilala asservimelo accorretelo balivi");
}

// A form that no list has verifies but is never suggested, so that a misspelling of a listed word
// gets that word before a form one edit from both; a form that a list has too is suggested. The
// accent search that verification runs still finds the forms (France's capitals written without
// their accents, a Spanish gerund with its pronouns), and the elision repairs propose none: the
// Italian "sotico" is not taken for "s'otico", as it is where a list has "otico". A word that a
// listed one implies ("arraffare" after "nell'") is suggested, though the forms have it too.
TEST_F(DerivedClasses, SuggestTheListedWordsAndOnlyVerifyTheOtherForms) {
  mkdict::FormsTaken taken;
  const Speller spanish = WithForms(kSpain, "escopecina\ncasa\ncasas\nbuscar\ncasco\n",
                                    "escopecinas\ncasas\nbuscando\n", &taken);
  EXPECT_EQ(taken.added, 2U);
  EXPECT_EQ(taken.only_verified, 2U);
  ExpectRight(spanish, "escopecina escopecinas casas buscando buscándolo BUSCANDO");
  EXPECT_EQ(SuggestionsFor(spanish, "escopecins"), Words{"escopecina"});
  EXPECT_THAT(SuggestionsFor(spanish, "cassas"), Contains("casas"));
  EXPECT_THAT(SuggestionsFor(spanish, "buscandi"), Not(Contains("buscando")));
  ExpectCorrections(spanish, {{"buscandolo", "buscándolo"}});

  const Speller french = WithForms(kFrance, "âpreté\n", "âpretés\n");
  ExpectRight(french, "âpreté âpretés APRETES Apretés");
  EXPECT_THAT(SuggestionsFor(french, "âpetrés"), Not(Contains("âpretés")));

  const Speller italian = WithForms(kItaly, "esotico\n", "otico\n");
  ExpectRight(italian, "otico s'otico l'otico");
  EXPECT_THAT(SuggestionsFor(italian, "sotico"), Contains("esotico"));
  ExpectCorrections(WithList(kItaly, "esotico\notico\n"), {{"sotico", "s'otico"}});
  const Speller implied = WithForms(kItaly, "nell'arraffare\n", "arraffare\narraffava\n");
  ExpectRight(implied, "arraffare arraffava nell'arraffare");
  EXPECT_THAT(SuggestionsFor(implied, "arrafare"), Contains("arraffare"));
  EXPECT_THAT(SuggestionsFor(implied, "arrafava"), Not(Contains("arraffava")));
}

// A form of Brazil's that only Portugal's list has is suggested in Portugal and only verifies in
// Brazil, where a misspelling of a listed word then gets that word first; a form that no list has
// verifies in each dialect whose forms hold it, and is suggested in neither.
TEST_F(DerivedClasses, SuggestAFormOnlyInTheDialectsWhoseListsHaveIt) {
  mkdict::DictionarySource source = mkdict::ParseSource(
      test::ReadFile(std::string(QX_SOURCE_DIR "/spell/") + SourceOf(kPortugal)));
  mkdict::AddWordList("casinha\ncasa\n", 0x80, source);
  mkdict::AddWordList("casa\ncasinho\n", 0x40, source);
  mkdict::AddFullForms("casotas\n", 0x80, source);
  const mkdict::FormsTaken taken =
      mkdict::AddFullForms("casinha\ncasinhas\ncasotas\n", 0x40, source);
  EXPECT_EQ(taken.only_verified, 1U);
  EXPECT_EQ(taken.only_verified_here, 2U);
  const Bytes dictionary = mkdict::CompileDictionary(source);

  const Speller portugal = Open(kPortugal, dictionary);
  ExpectRight(portugal, "casinha Casinha CASINHA casotas");
  ExpectWrong(portugal, "casinhas casinho");
  EXPECT_EQ(SuggestionsFor(portugal, "casinhi"), Words{"casinha"});
  EXPECT_THAT(SuggestionsFor(portugal, "casotaz"), Not(Contains("casotas")));

  const Speller brazil = Open(kBrazil, dictionary);
  ExpectRight(brazil, "casinha Casinha CASINHA casinhas casotas casinho");
  EXPECT_EQ(SuggestionsFor(brazil, "casinhi"), Words{"casinho"});
  EXPECT_THAT(SuggestionsFor(brazil, "casotaz"), Not(Contains("casotas")));
}

// hunspell cannot read a word with "œ" in a dictionary whose encoding lacks it, and then prints it
// as though it were right: the Norwegian forms take no such word.
TEST_F(SpellTest, FullFormsHoldOnlyWordsThatBothPeersCouldJudge) {
  const Speller norway(library_, {.language = kNorway});
  ExpectWrong(norway, "biœnergi biœnergianlegg");
  ExpectRight(norway, "bioenergi bioenergianlegg");
}

// The accent search offers its words without ranking them, and the rows after it have only its own
// rules, so the tables run it after the rows of one edit: a slip comes before another accent, and
// the other accents still come.
TEST_F(DerivedClasses, OfferASlipBeforeAnotherAccent) {
  const struct {
    int16_t language;
    const char* list;
    const char* written;
    Words offered;
  } cases[] = {
      {kDenmark, "vralte\nvråle\nvræle\n", "vrale", {"vralte", "vråle", "vræle"}},
      {kSweden, "fäder\nfadder\n", "fädder", {"fäder", "fadder"}},
      {kNynorsk, "kusmaer\nkusmær\n", "kusmar", {"kusmaer", "kusmær"}},
      {kPortugal,
       "canalizásseis\ncanalizasses\n",
       "canalizásses",
       {"canalizásseis", "canalizasses"}},
  };
  for (const auto& [language, list, written, offered] : cases) {
    SCOPED_TRACE(SourceOf(language));
    EXPECT_EQ(SuggestionsFor(WithList(language, list), written), offered);
  }
}

}  // namespace
}  // namespace qx::spell
