// Moving through, classifying and editing text.

#include <gmock/gmock.h>

#include <vector>

#include "tests/langsvc/fixture.h"
#include "tests/langsvc/text_calls.h"

namespace qx::langsvc {
namespace {

using ::testing::ElementsAre;

TEST_F(Langsvc, ReadsTheSameCharactersForwardsAndBackwards) {
  struct Case {
    uint8_t group;
    std::vector<std::string> characters;
  };
  for (const Case& c :
       {Case{1, {"a", "\x82", "\x06\xE6", "\x10\x88\x9F", "\tx", "\x18z", "\x10\x88"}},
        {0x10, {"\x88\x9F", "\xB6", "\xDE", "z", "\x01\x82", "\x88"}},
        {0x13, {"\xB6z", "z"}},
        {0x30, {"\x88", "\xA1", "\x01"}}}) {
    InfoRecord record = MakeRecord({.group = c.group});
    std::string text;
    for (const std::string& character : c.characters) text += character;
    const char* cursor = text.c_str();
    for (const std::string& expected : c.characters) {
      char character[4] = {};
      EXPECT_EQ(TXS_GET(&cursor, TXS_TERMINATED, character, &record), TXS_OK);
      EXPECT_EQ(character, expected);
    }
    char none = '#';
    EXPECT_EQ(TXS_PEEK(cursor, TXS_TERMINATED, &none, &record), TXS_END_OF_STRING);
    EXPECT_EQ(none, 0);
    for (auto expected = c.characters.rbegin(); expected != c.characters.rend(); ++expected) {
      char character[4] = {};
      EXPECT_EQ(TXS_GET_PREV(&cursor, text.c_str(), character, &record), TXS_OK);
      EXPECT_EQ(character, *expected);
    }
    EXPECT_EQ(TXS_GOTO_PREV(&cursor, text.c_str(), nullptr, &record), TXS_AT_START);
    EXPECT_EQ(TXS_GOTO_PREV(&cursor, text.c_str() + 1, nullptr, &record), TXS_ERR_BAD_ARGUMENT);

    uint16_t count = 0;
    TXS_STRING_CHARS(cursor, TXS_TERMINATED, &count, &record);
    EXPECT_EQ(count, c.characters.size());
  }
}

TEST_F(Langsvc, MovesToPositionsAndBoundaries) {
  const char* const text = "a\x10\x88\x9Fz";
  const char* cursor = text;
  uint16_t moved = 0;
  EXPECT_EQ(TXS_GOTO_POSITION(&cursor, TXS_TERMINATED, 4, &moved, &lmbcs), TXS_ERR_BAD_ARGUMENT);
  EXPECT_EQ(TXS_GOTO_POSITION(&cursor, 2, 3, &moved, &lmbcs), TXS_ERR_BAD_ARGUMENT);
  EXPECT_EQ(TXS_GOTO_POSITION(&cursor, TXS_TERMINATED, 3, &moved, &lmbcs), TXS_OK);
  EXPECT_EQ(moved, 5);
  EXPECT_EQ(TXS_GOTO_POSITION(&cursor, 1, 1, &moved, &lmbcs), TXS_END_OF_STRING);
  EXPECT_EQ(TXS_GOTO_NEXT(&cursor, TXS_TERMINATED, &moved, &lmbcs), TXS_END_OF_STRING);
  EXPECT_EQ(TXS_GOTO_NEXT2(&cursor, &lmbcs), 1);

  std::vector<int> distances;
  for (int i = 0; i <= 5; ++i)
    distances.push_back(TXS_ALIGN_ON_CHAR_BOUNDARY(text + i, text, &lmbcs));
  EXPECT_THAT(distances, ElementsAre(0, 0, 1, 2, 0, 0));

  cursor = text + 1;
  EXPECT_EQ(TXS_B_GOTO_NEXTC(&cursor, 2, &lmbcs), 2);
  cursor = " \x10\x81\x40 z ";
  EXPECT_EQ(TXS_SKIP_SPACES(&cursor, &lmbcs), TXS_OK);
  EXPECT_STREQ(cursor, "z ");
}

TEST_F(Langsvc, MeasuresTexts) {
  uint16_t size = 0;
  TXS_STRING_BYTES("a\x06\xE6z", TXS_TERMINATED, &size, &lmbcs);
  EXPECT_EQ(size, 5);
  TXS_STRING_BYTES("a\0\x06\xE6z", 3, &size, &lmbcs);
  EXPECT_EQ(size, 4);
  EXPECT_EQ(TXS_STRING_BYTES(std::string(70000, 'a').c_str(), TXS_TERMINATED, &size, &lmbcs),
            TXS_ERR_TRUNCATED);

  InfoRecord unicode = NativeRecord(CHARSET_UNICODE);
  const char* const units = "e\0\x01\x03\0\x01\0";
  TXS_STRING_CHARS(units, TXS_TERMINATED, &size, &unicode);
  EXPECT_EQ(size, 2);
  TXS_STRING_BYTES(units, TXS_TERMINATED, &size, &unicode);
  EXPECT_EQ(size, 8);
}

TEST_F(Langsvc, MovesByWordsAndLineBreaks) {
  using Forward = decltype(&TXS_GOTO_NEXT_WORD_END);
  // Puts a bar at each place that the move stops at.
  const auto stops = [&](Forward move, const char* utf8, InfoRecord record) {
    const std::string text = Lmbcs(utf8, record.group);
    const char* cursor = text.c_str();
    std::string marked;
    uint16_t moved = 0;
    while (move(&cursor, TXS_TERMINATED, &moved, &record) == TXS_OK) {
      marked += std::string(cursor - moved, moved) + '|';
    }
    return platform::LmbcsToUtf8(marked + cursor, record.group).value();
  };
  for (const InfoRecord& record : {lmbcs, japanese}) {
    EXPECT_EQ(stops(TXS_GOTO_NEXT_WORD_END, "  été, x1亜亜 .", record), "  été|, x1|亜|亜| .");
    EXPECT_EQ(stops(TXS_GOTO_NEXT_WORD_START, "  été, x1亜亜 .", record), "  |été, |x1|亜|亜 .");
    EXPECT_EQ(stops(TXS_B_GOTO_NEXT_BREAK, "(abc) def", record), "(abc)| |def");
    EXPECT_EQ(stops(TXS_B_GOTO_NEXT_BREAK, "亜「亜」。亜｡亜（", record), "亜|「亜」。|亜｡|亜|（");
  }

  const char* const text = " ab, cd ef";
  std::vector<int> starts;
  std::vector<int> ends;
  for (const char* cursor = text + 10; TXS_GOTO_PREV_WORD_STARTC(&cursor, text, &lmbcs) > 0;) {
    starts.push_back(cursor - text);
  }
  for (const char* cursor = text + 10; TXS_GOTO_PREV_WORD_ENDC(&cursor, text, &lmbcs) > 0;) {
    ends.push_back(cursor - text);
  }
  EXPECT_THAT(starts, ElementsAre(8, 5, 1));
  EXPECT_THAT(ends, ElementsAre(7, 3, 0));

  const char* cursor = text;
  EXPECT_EQ(TXS_GOTO_NEXT_WORD_END(&cursor, 3, nullptr, &tableless), TXS_ERR_BAD_ARGUMENT);
  EXPECT_EQ(TXS_B_GOTO_NEXT_WORD_ENDC(&cursor, 2, &lmbcs), 2);
}

TEST_F(Langsvc, KnowsThePropertiesOfCharacters) {
  const std::pair<const char*, uint16_t> words[] = {
      {"", 0x1006},  {" ", 0x1080},  {"0", 0x0480},    {"A", 0x4180},    {"a", 0x0380},
      {"+", 0x0881}, {"é", 0x0280},  {"\x7F", 0x0082}, {"\x01", 0x0082}, {"\t", 0x1082},
      {"Ł", 0x4080}, {"亜", 0x4044}, {"５", 0x0440},   {"　", 0x1040},   {"ｶﾞ", 0x4080}};
  for (const auto& [text, expected] : words) {
    uint16_t word = 0;
    EXPECT_EQ(TXS_QUERY_PROPERTY(Lmbcs(text).c_str(), &word, &lmbcs), TXS_OK);
    EXPECT_EQ(word, expected) << text;
    TXS_TEST_PROPERTY_EQUAL(Lmbcs(text).c_str(), 0x0480, &word, &lmbcs);
    EXPECT_EQ(word, expected == 0x0480) << text;
    TXS_TEST_PROPERTY(Lmbcs(text).c_str(), 0x0600, &word, &lmbcs);
    EXPECT_EQ(word, (expected & 0x0600) != 0) << text;
  }

  struct Case {
    decltype(&TXS_ISALPHA) predicate;
    std::vector<const char*> holds;
    std::vector<const char*> fails;
  };
  const Case cases[] = {
      {TXS_ISALPHA, {"A", "é", "亜"}, {"1", ""}},
      {TXS_ISALNUM, {"1", "５"}, {"_", "§"}},
      {TXS_ISARITH, {"+", "×"}, {"!"}},
      {TXS_ISCNTRL, {"", "\x7F", "\n"}, {" "}},
      {TXS_ISDIGIT, {"7", "５"}, {"a", ""}},
      {TXS_ISFORCEBRK, {"亜"}, {"a", "", "あ"}},
      {TXS_ISFULLP, {"Ａ"}, {"A"}},
      {TXS_ISHALFP, {"A", "ｶ"}, {"Ａ"}},
      {TXS_ISLOWER, {"a", "é"}, {"A", "É"}},
      {TXS_ISUPPER, {"A", "É"}, {"a", "é"}},
      {TXS_ISPUNCT, {"~", "¿"}, {" ", "\x7F"}},
      {TXS_ISSPACE, {" ", "", "\r"}, {"\x0E"}},
      {TXS_ISXDIGIT, {"0", "f", "Ｆ"}, {"g", "５"}},
  };
  for (const Case& c : cases) {
    for (const char* text : c.holds)
      EXPECT_EQ(c.predicate(Lmbcs(text).c_str(), &lmbcs), TXS_OK) << text;
    for (const char* text : c.fails)
      EXPECT_EQ(c.predicate(Lmbcs(text).c_str(), &lmbcs), TXS_FALSE) << text;
  }
  EXPECT_EQ(TXS_ISFORCEBRK("", &japanese), TXS_OK);
  EXPECT_EQ(TXS_ISALPHA("A", &tableless), TXS_OK);
  EXPECT_EQ(TXS_ISARITH("+", &tableless), TXS_ERR_TABLE_MISSING);

  // A Unicode record knows its ASCII units without a table, and no other unit.
  InfoRecord unicode = NativeRecord(CHARSET_UNICODE);
  EXPECT_EQ(TXS_ISUPPER("A\0\0", &unicode), TXS_OK);
  EXPECT_EQ(TXS_ISDIGIT("a\0\0", &unicode), TXS_FALSE);
  EXPECT_EQ(TXS_ISUPPER("AB\0", &unicode), TXS_ERR_TABLE_MISSING);
  EXPECT_EQ(TXS_ISALPHA("\xE9\0\0", &unicode), TXS_ERR_TABLE_MISSING);
}

TEST_F(Langsvc, OnlyDoubleByteGroupsHaveLeadBytes) {
  const std::pair<uint8_t, int> counts[] = {{1, 0},      {0x10, 60}, {0x11, 94}, {0x12, 94},
                                            {0x17, 255}, {0x18, 0},  {0x30, 0},  {0xA4, 0}};
  for (const auto& [group, expected] : counts) {
    TXS_SET_INFO_CHARSET(&lmbcs, CHARSET_LMBCS, group);
    int count = 0;
    for (int value = 0; value <= 0xFF; ++value) {
      const auto byte = static_cast<char>(value);
      count += TXS_ISLEADBYTE(&byte, &lmbcs) == TXS_OK;
    }
    EXPECT_EQ(count, expected) << +group;
  }
}

TEST_F(Langsvc, DeletesAndReplacesByCharacters) {
  char text[20] = "a\x06\xE6xyz";
  char* cursor = text;
  uint16_t bytes = 0;
  EXPECT_EQ(TXS_DELETE_STRN(&cursor, TXS_TERMINATED, 1, 5, &bytes, &lmbcs), TXS_ERR_BAD_ARGUMENT);
  EXPECT_EQ(TXS_DELETE_STRN(&cursor, TXS_TERMINATED, 2, 1, &bytes, &lmbcs), TXS_ERR_BAD_ARGUMENT);
  EXPECT_EQ(TXS_DELETE_STRN(&cursor, TXS_TERMINATED, 1, 2, &bytes, &lmbcs), TXS_OK);
  EXPECT_STREQ(text, "ayz");
  EXPECT_EQ(bytes, 3);
  // The rest moves even when it is shorter than what it replaces.
  char longer[] = "abcdef";
  char* at = longer;
  EXPECT_EQ(TXS_DELETE_STRN(&at, TXS_TERMINATED, 0, 3, &bytes, &lmbcs), TXS_OK);
  EXPECT_STREQ(longer, "ef");
  EXPECT_EQ(bytes, 4);
  EXPECT_EQ(TXS_REPLACE(&cursor, TXS_TERMINATED, "\x10\x88\x9F!", &lmbcs), TXS_OK);
  EXPECT_STREQ(cursor, "z");
  EXPECT_EQ(TXS_INSERT_STRN(text, TXS_TERMINATED, "\x06\xE6x!", 2, &lmbcs), TXS_OK);
  EXPECT_STREQ(text, "\x06\xE6xa\x10\x88\x9Fz");
  EXPECT_EQ(TXS_REPLACE_STRN(text, TXS_TERMINATED, "XY", TXS_TERMINATED, 1, 3, &lmbcs), TXS_OK);
  EXPECT_STREQ(text, "\x06\xE6XYz");

  // What lies beyond the count stays where it is.
  EXPECT_EQ(TXS_DELETE(text, 3, &bytes, &lmbcs), TXS_OK);
  EXPECT_STREQ(text, "XYXYz");
  EXPECT_EQ(bytes, 2);
  EXPECT_EQ(TXS_DELETE_LAST(text, 5, &bytes, &lmbcs), TXS_OK);
  EXPECT_EQ(TXS_DELETE_LAST(text, TXS_TERMINATED, &bytes, &lmbcs), TXS_OK);
  EXPECT_STREQ(text, "XYXY");

  EXPECT_EQ(TXS_PUT_STRN(text, TXS_TERMINATED, "ab", 2, 4, &lmbcs), TXS_ERR_BAD_ARGUMENT);
  EXPECT_EQ(TXS_PUT_STRN(text, TXS_TERMINATED, "ab", TXS_TERMINATED, 1, &lmbcs), TXS_OK);
  EXPECT_STREQ(text, "XabY");
  EXPECT_EQ(TXS_PUT_STRN(text, TXS_TERMINATED, "", TXS_TERMINATED, 2, &lmbcs), TXS_OK);
  EXPECT_STREQ(text, "Xa");
}

TEST_F(Langsvc, AppendsAtTheCursor) {
  std::string text = "ab\0############"s;
  char* cursor = text.data();
  TXS_APPEND_STR_TERM(&cursor, TXS_TERMINATED, "cd", TXS_TERMINATED, &lmbcs);
  TXS_APPEND_TERM(&cursor, 0, "\x06\xE6!", &lmbcs);
  TXS_PUT_TERM(&cursor, "", &lmbcs);
  EXPECT_EQ(text, "abcd\x06\xE6\0########"s);
  TXS_PUT(&cursor, "\x10\x88\x9F!", &lmbcs);
  TXS_APPEND(&cursor, 1, "e", &lmbcs);
  TXS_PUT_KFUN(&cursor, 0x1841, &lmbcs);
  EXPECT_EQ(TXS_PUT_ASCII(&cursor, 0x85, &lmbcs), TXS_ERR_BAD_ARGUMENT);
  TXS_PUT_ASCII(&cursor, 'f', &lmbcs);
  TXS_PUT_ASCII(&cursor, 0, &lmbcs);
  EXPECT_EQ(text,
            "abcd\x06\xE6\x10\x88\x9F#e\x18\x41"
            "f\0"s);
  EXPECT_EQ(cursor, &text.back());

  uint16_t code = 0;
  EXPECT_EQ(TXS_GET_KFUN(cursor - 3, 1, &code, &lmbcs), TXS_OK);
  EXPECT_EQ(code, 0x1841);
  EXPECT_EQ(TXS_GET_KFUN("\x18", TXS_TERMINATED, &code, &lmbcs), TXS_OK);
  EXPECT_EQ(code, 0x1800);
  code = 0;
  EXPECT_EQ(TXS_GET_KFUN("\x18\0", 1, &code, &lmbcs), TXS_OK);
  EXPECT_EQ(code, 0x1800);
  EXPECT_EQ(TXS_GET_KFUN("", TXS_TERMINATED, &code, &lmbcs), TXS_END_OF_STRING);
}

TEST(LangsvcBounds, NoCallLeavesATextThatIsCutAtAnyByte) {
  const std::string text =
      "c\x81^1\x06\xE6 \x10\x88\x9F\x10\x10\xB6\x10\x10\xDE\xB6\xDE\x83\x4B\x03\x18z\t^\0\x01\x03"s;
  for (const uint8_t group : {0x01, 0x10, 0x30, 0x65}) {
    for (size_t cut = 0; cut <= text.size(); ++cut) {
      for (uint16_t room = 0; room <= 8; ++room) {
        const std::string other = text.substr((cut + 3 * room) % text.size(), 3);
        ExerciseTextCalls(text.substr(0, cut), other, group, room);
      }
    }
  }
}

}  // namespace
}  // namespace qx::langsvc
