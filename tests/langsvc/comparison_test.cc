// Collating, matching and searching.

#include <algorithm>
#include <map>
#include <vector>

#include "tests/common/process.h"
#include "tests/langsvc/fixture.h"

namespace qx::langsvc {
namespace {

// Takes the record by value because the service wants a pointer it may write through, while
// callers hold constant records.
int Collate(const std::string& a, const std::string& b, InfoRecord record,
            uint16_t flags = COLLATE_WITH_CASE) {
  // 9 is no result of a comparison, so a call that succeeds without setting the order is noticed.
  int16_t order = 9;
  EXPECT_EQ(TXS_STRCMP_COLLATED(a.c_str(), TXS_TERMINATED, b.c_str(), TXS_TERMINATED, &order, flags,
                                &record),
            TXS_OK);
  return order;
}

// The counterpart for counted bytes: it passes sizes in place of the terminator mark and must
// agree with Collate for the same texts.
int CollateBytes(const std::string& a, const std::string& b, InfoRecord record, uint16_t flags) {
  int16_t order = 9;
  EXPECT_EQ(TXS_B_STRCMP_COLLATED(a.data(), a.size(), b.data(), b.size(), &order, flags, &record),
            TXS_OK);
  return order;
}

TEST_F(Langsvc, CollatesByTheRulesOfTheLocale) {
  struct Case {
    const char* country;
    const char* language;
    uint16_t flags;
    std::vector<const char*> ascending;
  };
  // Each list must rise strictly. Spanish places "ch" after "cz" and "ll" after "lz", as letters
  // of their own. German ß falls between "sr" and "st" as ss would, and ü between "ud" and "uf" as
  // ue would; French œ likewise stands as oe. Danish and Swedish put their extra letters after z,
  // but in different orders.
  const Case cases[] = {
      {"US", "en", 2, {"", "'", "-", " ", "0", "9", "a", "ab", "Aa", "á", "Á", "B", "z", "α", "!"}},
      {"US", "en", 2, {"ch", "co-op", "coop", "cz", "~", "§", "あ", "亜", "ｶ", "ｶﾞ", "ｷ"}},
      {"US", "en", 1, {"Aa", "ab", "áC", "ad"}},
      {"US", "en", 6, {"Z", "0", "9", "!"}},
      {"ES", "es", 2, {"c", "cz", "ç", "ch", "cha", "Ch", "d", "lz", "ll", "m"}},
      {"ES", "es", 1, {"c", "ca", "cubo", "Ch", "cha", "chico", "d", "luz", "ll", "Llama", "m"}},
      {"DE", "de", 2, {"sr", "ß", "st", "u", "ud", "ü", "üa", "uf"}},
      {"FR", "fr", 2, {"od", "œ", "of"}},
      {"DK", "da", 2, {"e", "é", "E", "É", "z", "æ", "ä", "Æ", "ø", "å"}},
      {"SE", "sv", 2, {"e", "E", "é", "z", "å", "ä", "ö"}},
  };
  for (const Case& c : cases) {
    const InfoRecord record = MakeRecord({.country = c.country, .language = c.language});
    // Compares neighbours, in both directions, so a function that always answered -1 would fail.
    // Texts further apart are not compared directly.
    for (size_t i = 1; i < c.ascending.size(); ++i) {
      const std::string lower = Lmbcs(c.ascending[i - 1]);
      const std::string higher = Lmbcs(c.ascending[i]);
      EXPECT_EQ(Collate(lower, higher, record, c.flags), -1) << c.country << c.ascending[i];
      EXPECT_EQ(Collate(higher, lower, record, c.flags), 1) << c.country << c.ascending[i];
      EXPECT_EQ(CollateBytes(lower, higher, record, c.flags), -1) << c.country << c.ascending[i];
    }
  }
  // With both flags set, neither case nor accent separates the texts: é equals E.
  EXPECT_EQ(Collate(Lmbcs("Aé"), "aE", lmbcs, COLLATE_IGNORE_CASE | COLLATE_WITH_CASE), 0);
  const InfoRecord spanish = MakeRecord({.country = "ES", .language = "es"});
  EXPECT_EQ(Collate("llama", "LLAMA", spanish, COLLATE_IGNORE_CASE), 0);
}

TEST(LangsvcExample, SortsSpanishWordsWithChAndLlAsLetters) {
  // Runs the example as a program of its own. "chico" comes after "cubo" and "llama" after "luz",
  // which a plain alphabetical sort would reverse.
  const auto sorted =
      test::RunProgram({QX_SORT_WORDS, "ES", "es"}, {.input = "luz\nchico\nllama\ncubo\ncasa\n"});
  ASSERT_EQ(sorted.exit_code, 0) << sorted.err;
  EXPECT_EQ(sorted.out,
            "casa        CASA\n"
            "cubo        CUBO\n"
            "chico       CHICO\n"
            "luz         LUZ\n"
            "llama       LLAMA\n");
}

TEST_F(Langsvc, CollatesNoTwoCharactersAsEqual) {
  std::map<std::string, char32_t> characters;
  for (uint8_t group = 0; group <= platform::kGroupCp932; ++group) {
    // One group takes two-byte values, the others a single byte. Values below 0x20 are left out,
    // and so are codes without a Unicode character.
    for (uint32_t value = 0x20; value <= (group == 0x10 ? 0xFFFF : 0xFF); ++value) {
      const platform::LmbcsCode code{group, static_cast<uint16_t>(value)};
      std::string spelling;
      AppendLmbcs(spelling, code, 1);
      // The map is keyed by spelling, so codes that are written with the same bytes count once.
      if (const auto point = LmbcsToUnicode(code)) characters[spelling] = *point;
    }
  }
  std::vector<std::pair<std::string, char32_t>> sorted(characters.begin(), characters.end());
  // Sorting needs a consistent order from Collate. Afterwards characters that compare equal would
  // stand side by side, so checking neighbours replaces comparing all pairs.
  std::ranges::sort(sorted, [&](auto& a, auto& b) { return Collate(a.first, b.first, lmbcs) < 0; });
  // Keeps the loop below from passing merely because few characters were collected.
  ASSERT_GT(sorted.size(), 9000U);
  for (size_t i = 1; i < sorted.size(); ++i) {
    // Two spellings of one character may compare equal, so such neighbours are skipped.
    if (sorted[i - 1].second == sorted[i].second) continue;
    ASSERT_EQ(Collate(sorted[i - 1].first, sorted[i].first, lmbcs), -1) << +sorted[i].second;
  }
}

TEST_F(Langsvc, CollatesOnlyWhatIsCounted) {
  InfoRecord spanish = MakeRecord({.country = "ES", .language = "es"});
  int16_t order = 9;
  // A count of 1 cuts "ch" down to "c". Reading on past the count would find the Spanish letter ch
  // and answer 1.
  TXS_STRCMP_COLLATED("ch", 1, "c", TXS_TERMINATED, &order, COLLATE_WITH_CASE, &spanish);
  EXPECT_EQ(order, 0);
  TXS_STRCMP_COLLATED("ab", TXS_TERMINATED, "abc", 3, &order, COLLATE_WITH_CASE, &lmbcs);
  EXPECT_EQ(order, -1);
  // The count ends before the z, so both sides are the same two bytes.
  TXS_B_STRCMP_COLLATED("\x06\xE6z", 2, "\x06\xE6", 2, &order, COLLATE_WITH_CASE, &lmbcs);
  EXPECT_EQ(order, 0);
  EXPECT_EQ(TXS_STRCMP_COLLATED("", 0, "", 0, &order, COLLATE_DIGITS_LAST, &lmbcs),
            TXS_ERR_BAD_ARGUMENT);

  // Without tables the terminated form fails even for empty texts, while the byte form still
  // works. Its result is then not confined to -1, 0 and 1: "abcd" against "ab" gives 2.
  EXPECT_EQ(TXS_STRCMP_COLLATED("", 0, "", 0, &order, 2, &tableless), TXS_ERR_TABLE_MISSING);
  EXPECT_EQ(TXS_B_STRCMP_COLLATED("abcd", 4, "ab", 2, &order, 2, &tableless), TXS_OK);
  EXPECT_EQ(order, 2);
  // 0x82 has to rank above 'a', so bytes are compared as unsigned; as a signed char it would be
  // negative and come first.
  TXS_B_STRCMP_COLLATED("a", 1, "\x82", 1, &order, 2, &tableless);
  EXPECT_EQ(order, -1);
}

TEST_F(Langsvc, MatchesAfterFoldingAndWithWildcards) {
  struct Case {
    uint16_t mode;
    const char* text;
    const char* pattern;
    int order;
  };
  // Folding removes both width and case and joins a half-width kana with its voicing mark; the
  // pitch and case modes each remove one of the two. The star is an ordinary character unless
  // wildcards are on. There a closing "?" may match nothing, as in "rep" against "rep?", and what
  // follows a star is not looked at: "RE?ORT*x" matches a text that does not end in x.
  for (const Case& c : {Case{MATCH_FOLD, "Ａéガ", "aÉｶﾞ", 0},
                        {MATCH_FOLD, "rep", "rep*", -1},
                        {MATCH_FOLD_PITCH, "Ａ", "A", 0},
                        {MATCH_FOLD_PITCH, "Ａ", "a", -1},
                        {MATCH_FOLD_CASE, "Ａ", "ａ", 0},
                        {MATCH_FOLD_CASE, "Ａ", "A", 1},
                        {MATCH_EXACT, "é", "É", -1},
                        {MATCH_EXACT, "š", "é", 1},
                        {MATCH_WILDCARDS, "report.wk1", "rep*", 0},
                        {MATCH_WILDCARDS, "reśort.wk1", "RE?ORT*x", 0},
                        {MATCH_WILDCARDS, "rex", "rep*", 1},
                        {MATCH_WILDCARDS, "rea", "rep?", -1},
                        {MATCH_WILDCARDS, "rep", "rep?", 0},
                        {MATCH_WILDCARDS, "rep", "report", -1}}) {
    int16_t order = 9;
    EXPECT_EQ(TXS_STRCMP_MATCHING(Lmbcs(c.text).c_str(), TXS_TERMINATED, Lmbcs(c.pattern).c_str(),
                                  TXS_TERMINATED, &order, c.mode, &lmbcs),
              TXS_OK);
    EXPECT_EQ(order, c.order) << c.text << " against " << c.pattern;
  }
  int16_t order = 0;
  EXPECT_EQ(TXS_STRCMP_MATCHING("", 0, "", 0, &order, 4, &lmbcs), TXS_ERR_BAD_ARGUMENT);
  EXPECT_EQ(TXS_STRCMP_MATCHING("", 0, "", 0, &order, 0, &tableless), TXS_ERR_TABLE_MISSING);

  // A failed match leaves the cursor where it was, so the second call starts from the same place.
  // On success it stands behind the part matched before the star, at "port".
  const char* cursor = "report";
  EXPECT_EQ(TXS_GOTO_MATCHING_SUBSTR_END(&cursor, 6, "rx*", 3, &order, 8, &lmbcs), TXS_NOT_FOUND);
  EXPECT_EQ(order, 1);
  EXPECT_EQ(TXS_GOTO_MATCHING_SUBSTR_END(&cursor, 6, "re*", 3, &order, 8, &lmbcs), TXS_OK);
  EXPECT_EQ(order, 0);
  EXPECT_STREQ(cursor, "port");
}

TEST_F(Langsvc, FindsSubstringsOnCharacterBoundaries) {
  struct Case {
    uint16_t mode;
    const char* text;
    const char* pattern;
    const char* rest;
  };
  // In "xaaabab" the attempt at the first a fails on its third letter, and the search has to
  // resume one character later, not behind the letters already matched. An empty pattern is found
  // at once, except in an empty text. With folding, ｶﾞ counts as one letter, so カ is found at the
  // second ｶ.
  for (const Case& c : {Case{MATCH_EXACT, "xaaabab", "aab", "aabab"},
                        {MATCH_EXACT, "xab", "", "xab"},
                        {MATCH_EXACT, "", "", nullptr},
                        {MATCH_EXACT, "xa", "ab", nullptr},
                        {MATCH_EXACT, "Š", "µ", nullptr},
                        {MATCH_FOLD, "xＡｂc", "aB", "Ａｂc"},
                        {MATCH_FOLD, "ｶﾞｶx", "カ", "ｶx"},
                        {MATCH_FOLD, "ｶﾞx", "ﾞX", "ﾞx"}}) {
    const std::string text = Lmbcs(c.text);
    const char* cursor = text.c_str();
    EXPECT_EQ(TXS_FIND_MATCHING_SUBSTR(&cursor, TXS_TERMINATED, Lmbcs(c.pattern).c_str(),
                                       TXS_TERMINATED, c.mode, &lmbcs),
              c.rest ? TXS_OK : TXS_NOT_FOUND);
    // When nothing is found the cursor must still point to the whole text.
    EXPECT_EQ(cursor, Lmbcs(c.rest ? c.rest : c.text)) << c.pattern;
  }
  const char* cursor = "xxab";
  // The count of 3 covers "xxa", so "ab" does not fit, while its first letter alone is found. The
  // forced search then goes on from there and takes 'B' for b.
  EXPECT_EQ(TXS_FIND_SUBSTR(&cursor, 3, "ab", 2, &tableless), TXS_NOT_FOUND);
  EXPECT_EQ(TXS_FIND_SUBSTR(&cursor, 3, "ab", 1, &tableless), TXS_OK);
  EXPECT_EQ(TXS_FIND_ASCIIZ_FORCED(&cursor, 'B', &lmbcs), TXS_OK);
  EXPECT_STREQ(cursor, "b");
}

TEST_F(Langsvc, FindsCharactersInOrOutsideASet) {
  struct Case {
    decltype(&TXS_FIND) find;
    const char* set;
    uint16_t flags;
    TxsStatus status;
    int offset;
  };
  // The comma after \x01 at offset 2 is the second byte of a character that starts at 1. A search
  // for a comma must therefore pass it and stop at offset 4.
  const std::string text = "a\x01,\x82, b";
  for (const Case& c : {Case{TXS_FIND, " ,", 0x13, TXS_OK, 4},
                        {TXS_FIND, "a\x01,", 0x23, TXS_OK, 3},
                        {TXS_FIND, "\x90", 0x12, TXS_OK, 3},
                        {TXS_FIND, "\x90", 0x13, TXS_NOT_FOUND, 0},
                        {TXS_FIND, "\x90", 0x53, TXS_NOT_FOUND, 7},
                        {TXS_FIND, "a", 0x01, TXS_NOT_FOUND, 0},
                        {TXS_FIND, "", 0x10, TXS_OK, 0},
                        {TXS_FIND, "", 0x13, TXS_NOT_FOUND, 0},
                        {TXS_FIND, "", 0x20, TXS_NOT_FOUND, 0},
                        {TXS_FIND_NEXT, "AB", 0x10, TXS_OK, 6},
                        {TXS_FIND_NEXT, "a", 0x53, TXS_NOT_FOUND, 0},
                        {TXS_B_FIND, "Ab", 0x10, TXS_OK, 6},
                        {TXS_B_FIND, "a", 0x13, TXS_ERR_BAD_ARGUMENT, 0}}) {
    const char* cursor = text.c_str();
    EXPECT_EQ(c.find(&cursor, TXS_TERMINATED, c.set, c.flags, &lmbcs), c.status) << c.flags;
    // The offset is checked after failures too, because not every failure leaves the cursor alone:
    // one of them ends at 7, the end of the text.
    EXPECT_EQ(cursor - text.c_str(), c.offset) << c.flags;
  }

  const char* const start = "a,b,c,";
  // Starts on the last comma. The backward search excludes the current position, so it stops at 3,
  // then at 1, and then finds nothing.
  const char* cursor = start + 5;
  for (const int offset : {3, 1}) {
    EXPECT_EQ(TXS_FIND_PREV(&cursor, start, ",", 0x13, &lmbcs), TXS_OK);
    EXPECT_EQ(cursor - start, offset);
  }
  EXPECT_EQ(TXS_FIND_PREV(&cursor, start, ",", 0x13, &lmbcs), TXS_NOT_FOUND);
}

TEST_F(Langsvc, FindsAByteOnlyAtTheStartOfACharacter) {
  const char* const text = "\x81@z";
  const char* cursor = text;
  // In the Japanese character set \x81 is a lead byte and takes the '@' as its second byte, so
  // there is no '@' to find. With the LMBCS record the same byte stands alone and the '@' is a
  // character.
  EXPECT_EQ(TXS_FIND_ASCII(&cursor, 3, '@', &japanese), TXS_NOT_FOUND);
  EXPECT_EQ(TXS_FIND_ASCII(&cursor, 1, '@', &lmbcs), TXS_NOT_FOUND);
  EXPECT_EQ(TXS_FIND_ASCII(&cursor, 3, '@', &lmbcs), TXS_OK);
  EXPECT_EQ(TXS_FIND_ASCIIZ(&cursor, 'z', &lmbcs), 'z');
  // No '@' follows the z, so the cursor runs to the terminator at offset 3.
  TXS_FIND_ASCII2(&cursor, '@', &lmbcs);
  EXPECT_EQ(cursor, text + 3);
}

}  // namespace
}  // namespace qx::langsvc
