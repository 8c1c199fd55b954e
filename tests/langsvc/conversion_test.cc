// Translating, forcing and respelling.

#include "platform/charmap.h"
#include "tests/langsvc/fixture.h"

namespace qx::langsvc {
namespace {

using platform::CharMap;
using platform::Charset;

TEST_F(Langsvc, TranslatesWindowsTextBetweenThePredefinedRecords) {
  // One byte in eight stays spare: the six bytes checked below and the terminator need seven.
  char output[8];
  uint16_t size = sizeof(output);
  uint16_t flags = 0;
  EXPECT_EQ(TXS_XLATE_STRING("\xE9\x80\x8A\t", TXS_TERMINATED, TXS_PREDEFINED_HANDLE(CLS_INFO_ANSI),
                             output, &size, XLATE_TERMINATE, TXS_PREDEFINED_HANDLE(CLS_INFO_LMBCS),
                             &flags),
            TXS_OK);
  // Byte \xE9 becomes \x82, which needs no group byte in a group 1 record. \x80 has no translation
  // and becomes "?", \x8A becomes the two bytes \x06\xE6, and the tab becomes \x0F\x29. A control
  // is written as \x0F and its code plus 0x20, so 0x09 gives 0x29. The size of 6 leaves out the
  // terminator.
  EXPECT_STREQ(output, "\x82?\x06\xE6\x0F\x29");
  EXPECT_EQ(size, 6);
  EXPECT_EQ(flags, XLATE_UNKNOWN);
}

TEST_F(Langsvc, GivesWindowsTextTheCodesThatTheDriversUse) {
  constexpr uint16_t kNone = 0x013D;
  // Entry i belongs to Windows byte 0x80 + i, with the group in the high byte and the code in the
  // low byte. Byte 0x8A is entry 10, so 0x06E6 stands for \x06\xE6. The 128 entries must stay in
  // byte order, since the loop below counts the byte up beside them.
  constexpr uint16_t kCodes[] = {
      kNone,  kNone,  0x0137, 0x019F, 0x0136, 0x0128, 0x0170, 0x0171, 0x016D, 0x027A, 0x06E6,
      0x012E, 0x0140, kNone,  kNone,  kNone,  kNone,  0x012B, 0x012C, 0x0126, 0x0138, 0x0107,
      0x0129, 0x012A, 0x016C, 0x0176, 0x06E7, 0x012F, 0x0141, kNone,  kNone,  0x0142, 0x01FF,
      0x01AD, 0x01BD, 0x019C, 0x01CF, 0x01BE, 0x01DD, 0x01F5, 0x01F9, 0x01B8, 0x01A6, 0x01AE,
      0x01AA, 0x01F0, 0x01A9, 0x01EE, 0x01F8, 0x01F1, 0x01FD, 0x01FC, 0x01EF, 0x01E6, 0x01F4,
      0x01FA, 0x01F7, 0x01FB, 0x01A7, 0x01AF, 0x01AC, 0x01AB, 0x01F3, 0x01A8, 0x01B7, 0x01B5,
      0x01B6, 0x01C7, 0x018E, 0x018F, 0x0192, 0x0180, 0x01D4, 0x0190, 0x01D2, 0x01D3, 0x01DE,
      0x01D6, 0x01D7, 0x01D8, 0x01D1, 0x01A5, 0x01E3, 0x01E0, 0x01E2, 0x01E5, 0x0199, 0x019E,
      0x019D, 0x01EB, 0x01E9, 0x01EA, 0x019A, 0x01ED, 0x01E8, 0x01E1, 0x0185, 0x01A0, 0x0183,
      0x01C6, 0x0184, 0x0186, 0x0191, 0x0187, 0x018A, 0x0182, 0x0188, 0x0189, 0x018D, 0x01A1,
      0x018C, 0x018B, 0x01D0, 0x01A4, 0x0195, 0x01A2, 0x0193, 0x01E4, 0x0194, 0x01F6, 0x019B,
      0x0197, 0x01A3, 0x0196, 0x0181, 0x01EC, 0x01E7, 0x0198,
  };
  // With group 0 no group byte may be left out, so \xE9 comes out as \x01\x82 and not as the bare
  // \x82 of a group 1 record. Each expected spelling can therefore be the two bytes of the table
  // entry.
  const InfoRecord all_explicit = MakeRecord({.group = 0});
  for (int byte = 0x80; const uint16_t code : kCodes) {
    const std::string native(1, static_cast<char>(byte++));
    const std::string spelling = {static_cast<char>(code >> 8), static_cast<char>(code)};
    EXPECT_EQ(Translated(native, ansi, all_explicit), code == kNone ? "?" : spelling);
    // The way back is checked for the kNone entries too: \x01\x3D must give "?" and not the "="
    // that its second byte would be alone.
    EXPECT_EQ(Translated(spelling, lmbcs, ansi), code == kNone ? "?" : native);
  }
}

TEST_F(Langsvc, AgreesWithTheCharacterMapsInBothDirections) {
  const std::pair<CharsetId, Charset> sets[] = {
      {CHARSET_DEC_MCS, Charset::kDecMcs}, {CHARSET_CP437, Charset::kCp437},
      {CHARSET_CP850, Charset::kCp850},    {CHARSET_CP852, Charset::kCp852},
      {CHARSET_CP860, Charset::kCp860},    {CHARSET_CP863, Charset::kCp863},
      {CHARSET_CP865, Charset::kCp865},    {CHARSET_ISO8859_1, Charset::kIso8859_1},
      {CHARSET_CP932, Charset::kCp932},    {CHARSET_MAC_SCRIPT0, Charset::kMacScript0}};
  const InfoRecord unicode = NativeRecord(CHARSET_UNICODE);
  const InfoRecord from_unicode = MakeRecord({.native = CHARSET_UNICODE});
  for (const auto& [id, charset] : sets) {
    const CharMap& map = CharMap::Of(charset);
    const InfoRecord native = NativeRecord(id);
    const InfoRecord from_native = MakeRecord({.native = id});
    // The bound is < 0xFFFF because a uint16_t never exceeds 0xFFFF, and <= would loop forever.
    // Code 0 is left out, and codes that the map does not know are skipped.
    for (uint16_t code = 1; code < 0xFFFF; ++code) {
      const std::optional<char32_t> point = map.ToUnicode(code);
      if (!point) continue;
      std::string bytes;
      std::string spelling;
      std::string preferred;
      CharMap::Append(bytes, code);
      // Two spellings are kept apart because they come from different sources: `spelling` from the
      // native code, `preferred` from the Unicode character alone. Text from the native charset
      // must give the first and text from Unicode the second, even where the two differ.
      AppendLmbcs(spelling, *map.ToLmbcs(code), 1);
      AppendLmbcs(preferred, *platform::LmbcsFromUnicode(*point), 1);
      // A Unicode unit is two bytes with the low one first, so U+00E9 is \xE9\x00.
      const std::string unit = {static_cast<char>(*point), static_cast<char>(*point >> 8)};
      // ASSERT ends the test at the first mismatch; with EXPECT one wrong table could report
      // thousands of codes.
      ASSERT_EQ(Translated(bytes, native, from_native), spelling) << id;
      ASSERT_EQ(Translated(spelling, lmbcs, native), bytes) << id;
      ASSERT_EQ(Translated(spelling, lmbcs, unicode), unit) << id;
      ASSERT_EQ(Translated(unit, unicode, from_unicode), preferred) << id;
    }
  }
}

TEST_F(Langsvc, TranslatesCharactersOfSeveralCodes) {
  const InfoRecord unicode = NativeRecord(CHARSET_UNICODE);
  const InfoRecord cp932 = NativeRecord(CHARSET_CP932);
  const InfoRecord from_unicode = MakeRecord({.native = CHARSET_UNICODE});
  EXPECT_EQ(Translated(Lmbcs("ｶﾞ"), lmbcs, cp932), "\xB6\xDE");
  EXPECT_EQ(Translated("\xB6\xDE", japanese, unicode), "\x76\xFF\x9E\xFF");
  // The letter and U+0301 are taken as one character. With e they make \x82, and with x they have
  // no translation, so a single "?" replaces both units and the x is not kept.
  EXPECT_EQ(Translated("e\0\x01\x03x\0\x01\x03z\0"s, unicode, from_unicode), "\x82?z");
  // A two-byte code takes its group byte once, \x11\xB0\xA1. A one-byte code of such a group takes
  // it twice, \x11\x11\x80, so that a reader does not take the next byte for a second half.
  EXPECT_EQ(
      Translated("\xB0\xA1\x80", NativeRecord(CHARSET_KS), MakeRecord({.native = CHARSET_KS})),
      "\x11\xB0\xA1\x11\x11\x80");
  EXPECT_EQ(Translated("\x12\xA4\x40\x0F\x2A", lmbcs, NativeRecord(CHARSET_BIG5)), "\xA4\x40\n");

  // A katakana and its mark are two of the count.
  EXPECT_EQ(Converted([&](char* output, uint16_t* size) {
              // TXS_XLATE_STRING counts characters, whereas Translated passes a number of bytes.
              // The count of 3 covers \xB6, \xDE and the first z, so the second z must not appear.
              InfoRecord target = unicode;
              return TXS_XLATE_STRING("\xB6\xDEzz", 3, &japanese, output, size, XLATE_COUNTED,
                                      &target, nullptr);
            }),
            "\x76\xFF\x9E\xFFz\0"s);
}

TEST_F(Langsvc, CopiesAGroupToItsOwnCodePageWithoutATable) {
  InfoRecord target = ansi;
  // Only the charset of the record changes. The table that came with it still pairs ANSI with
  // LMBCS, so the right bytes can only come from copying codes whose group matches the new
  // charset.
  TXS_SET_INFO_CHARSET(&target, CHARSET_CP850, 0);
  EXPECT_EQ(Translated("\x82", lmbcs, target), "\x82");
  EXPECT_EQ(Translated("\x01\x82", japanese, target), "\x82");
  TXS_SET_INFO_CHARSET(&target, CHARSET_CP932, 0);
  // The pair \x88\x9F and the single \xB6 are copied as they are. The last \x88 opens a pair that
  // the text does not finish, so it becomes "?".
  EXPECT_EQ(Translated("\x88\x9F\xB6\x88", japanese, target), "\x88\x9F\xB6?");
  EXPECT_EQ(Translated("\x10\x88\x9F", lmbcs, target), "\x88\x9F");
}

TEST_F(Langsvc, ReplacesOrDropsWhatHasNoTranslation) {
  const InfoRecord target = *CLSGETPINFO(CLS_INFO_ANSI);
  uint16_t flags = 0;
  // The first character falls back to a plain l and the second has no translation at all, which is
  // why both flags are expected.
  EXPECT_EQ(Translated(Lmbcs("ł亜x\x01"), lmbcs, target, &flags), "l?x\x01");
  EXPECT_EQ(flags, XLATE_FALLBACK | XLATE_UNKNOWN);
  // XLATE_NO_UNKNOWN removes \x05\x99 and the unfinished \x10\x88 without leaving a "?". The flags
  // still hold the bits of the call before, so the exact comparison below also shows that each
  // call starts them afresh.
  EXPECT_EQ(
      Translated("a\x05\x99z\x10\x88", lmbcs, target, &flags, XLATE_COUNTED | XLATE_NO_UNKNOWN),
      "az");
  EXPECT_EQ(flags, XLATE_DROPPED);
  EXPECT_EQ(Translated("\x82\xA4", MakeRecord({.group = 0xA4}), target), "??");
}

TEST_F(Langsvc, ReportsTheSizeNeededAndWritesOnlyWhatFits) {
  struct Case {
    std::string input;
    uint16_t room;
    TxsStatus status;
    std::string forced;
    std::string translated;
  };
  // The "#" marks show which bytes were written. Room counts the terminator, so "abc" needs 4, and
  // with 3 it is cut to two letters and a terminator. With no room nothing is written, not even
  // the terminator, and so the empty string is truncated as well.
  for (const Case& c : {Case{"abc", 4, TXS_OK, "ABC\0#"s, "abc\0#"s},
                        {"abc", 3, TXS_ERR_TRUNCATED, "AB\0##"s, "ab\0##"s},
                        {"abc", 0, TXS_ERR_TRUNCATED, "#####", "#####"},
                        {"", 0, TXS_ERR_TRUNCATED, "#####", "#####"},
                        {"a\x10\x88\x9F", 3, TXS_ERR_TRUNCATED, "A\0###"s, "a\x88\0##"s}}) {
    std::string output = "#####";
    uint16_t size = c.room;
    EXPECT_EQ(TXS_STRING_FORCE(c.input.c_str(), TXS_TERMINATED, output.data(), &size, FORCE_UPPER,
                               &lmbcs),
              c.status);
    EXPECT_EQ(output, c.forced);
    // The size reported is what the whole result needs without its terminator, whatever the room
    // was: 3 for "abc" with room 4, 3 or 0. It can be compared with the input because upper case
    // changes no length here.
    EXPECT_EQ(size, c.input.size());

    InfoRecord cp932 = NativeRecord(CHARSET_CP932);
    output = "#####";
    size = c.room;
    EXPECT_EQ(TXS_XLATE_STRING(c.input.c_str(), TXS_TERMINATED, &lmbcs, output.data(), &size,
                               XLATE_TERMINATE, &cp932, nullptr),
              c.status);
    EXPECT_EQ(output, c.translated);
  }

  // Each letter becomes three bytes in full pitch, a group byte and a two-byte code. The 90000
  // bytes needed do not fit in a uint16_t, so the size must stop at 0xFFFF and not wrap round.
  const std::string long_text(30000, 'a');
  uint16_t size = 0;
  EXPECT_EQ(
      TXS_STRING_FORCE(long_text.c_str(), TXS_TERMINATED, nullptr, &size, FORCE_FULL_PITCH, &lmbcs),
      TXS_ERR_TRUNCATED);
  EXPECT_EQ(size, 0xFFFF);
  // A null output is accepted above because the size was 0. Here the size still holds 0xFFFF from
  // that call, and a null output that claims room is refused.
  EXPECT_EQ(TXS_STRING_FORCE("a", 1, nullptr, &size, FORCE_UPPER, &lmbcs), TXS_ERR_BAD_ARGUMENT);
}

TEST_F(Langsvc, ForcesCasePitchAndAccents) {
  struct Case {
    uint16_t flags;
    const char* from;
    const char* to;
  };
  // Upper and lower case do not undo each other: ς becomes Σ, but Σ becomes σ. Half pitch splits ガ
  // into a letter and its mark, and full pitch joins them again. When flags are combined, accents
  // go before pitch is changed, so é becomes e and then ｅ.
  for (const Case& c : {Case{FORCE_UPPER, "aéøœÿšłάςｚд ßµı", "AÉØŒŸŠŁΆΣＺД ßµı"},
                        {FORCE_LOWER, "AÉØŒŸŠŁΆΣＺД", "aéøœÿšłάσｚд"},
                        {FORCE_STRIP_ACCENTS, "ÉñØøžάæガ", "EnOozαæガ"},
                        {FORCE_HALF_PITCH, "Ａ　ガパ゛。あ亜", "A ｶﾞﾊﾟﾞ｡あ亜"},
                        {FORCE_HALF_PITCH | FORCE_LOWER, "ＡBガÉ", "abｶﾞé"},
                        {FORCE_FULL_PITCH | FORCE_UPPER, "a ｶﾞﾊﾟｶé", "Ａ　ガパカÉ"},
                        {FORCE_FULL_PITCH | FORCE_STRIP_ACCENTS, "é", "ｅ"}}) {
    EXPECT_EQ(Forced(Lmbcs(c.from), c.flags, lmbcs), Lmbcs(c.to)) << c.from;
    // The same cases run with group 0x10, where the codes of that group are bare and the others
    // need a group byte.
    EXPECT_EQ(Forced(Lmbcs(c.from, 0x10), c.flags, japanese), Lmbcs(c.to, 0x10)) << c.from;
  }
  // With the French tables upper case also drops accents, even from a letter that is upper case
  // already: both é and É become E.
  EXPECT_EQ(Forced(Lmbcs("éçÉœ"), FORCE_UPPER, MakeRecord({.country = "FR", .language = "fr"})),
            Lmbcs("ECEŒ"));
  // The two strings pair up by position: the first byte \x81 becomes \x9A and the last, \xEC,
  // becomes \xED. A byte added to one needs its partner at the same place in the other.
  EXPECT_EQ(
      Forced("\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x91\x93\x94\x95\x96\x97\x9B"
             "\xA0\xA1\xA2\xA3\xA4\xC6\xD0\xE4\xE7\xEC",
             FORCE_UPPER, lmbcs),
      "\x9A\x90\xB6\x8E\xB7\x8F\x80\xD2\xD3\xD4\xD8\xD7\xDE\x92\xE2\x99\xE3\xEA\xEB\x9D"
      "\xB5\xD6\xE0\xE9\xA5\xC7\xD1\xE5\xE8\xED");
  // A forced character keeps its group, so \x06\xA0 becomes \x06\xB5. The unfinished \x10\x82 is
  // copied unchanged; its \x82 must not be taken for a group 1 letter and become \x90.
  EXPECT_EQ(Forced("\x06\xA0z\x10\x82", FORCE_UPPER, lmbcs), "\x06\xB5Z\x10\x82");
}

TEST_F(Langsvc, RefusesForceFlagsThatContradictOrLackATable) {
  uint16_t size = 0;
  for (const uint16_t flags : {0x00, 0x80, 0x30, 0x0C, 0x03, 0x01}) {
    // Empty text, no output and a size of 0 leave the flags as the only ground for refusal, so
    // they must be checked before there is anything to convert.
    EXPECT_EQ(TXS_STRING_FORCE("", 0, nullptr, &size, flags, &lmbcs), TXS_ERR_BAD_ARGUMENT)
        << flags;
  }
  EXPECT_EQ(TXS_STRING_FORCE("", 0, nullptr, &size, FORCE_LOWER, &tableless),
            TXS_ERR_TABLE_MISSING);

  // The tables of case, pitch and accents map LMBCS characters, not Unicode units.
  InfoRecord unicode = NativeRecord(CHARSET_UNICODE);
  // Three units in six bytes: the first call below is given 6 as a number of bytes, the second 3
  // as a number of characters.
  const std::string text = "a\0 \0\xE9\0"s;
  for (const uint16_t flags : {FORCE_UPPER, FORCE_LOWER, FORCE_HALF_PITCH, FORCE_FULL_PITCH,
                               FORCE_STRIP_ACCENTS, FORCE_UNICODE_11}) {
    std::string output(10, '#');
    size = output.size();
    EXPECT_EQ(TXS_B_STRING_FORCE(text.data(), text.size(), output.data(), &size, flags, &unicode),
              TXS_ERR_TABLE_MISSING)
        << flags;
    EXPECT_EQ(TXS_STRING_FORCE(text.data(), 3, output.data(), &size, flags, &unicode),
              TXS_ERR_TABLE_MISSING)
        << flags;
    // The missing table must be noticed before the first write, so not even the plain "a" may
    // reach the output.
    EXPECT_EQ(output, std::string(10, '#'));
  }
}

TEST_F(Langsvc, GetsAForcedCharacterOnlyIfItIsOneByte) {
  const std::string text = Lmbcs("Ａé亜");
  const char* cursor = text.c_str();
  std::string bytes;
  for (int i = 0; i < 3; ++i) {
    char byte = '#';
    // The third character has no one-byte form. The call still returns TXS_OK, but it stores a
    // zero byte and leaves the cursor where it was.
    EXPECT_EQ(TXS_GET_FORCED(&cursor, TXS_TERMINATED, &byte, FORCE_HALF_PITCH, &lmbcs), TXS_OK);
    bytes += byte;
  }
  EXPECT_EQ(bytes, "A\x82\0"s);
  // The cursor has passed the three bytes of Ａ and the one byte of é, and rests on the third
  // character.
  EXPECT_EQ(cursor, text.c_str() + 4);
  cursor = "q";
  // ASCII letters are forced even by a record without tables.
  EXPECT_EQ(TXS_GET_FORCED(&cursor, 1, bytes.data(), FORCE_UPPER, &tableless), TXS_OK);
  EXPECT_EQ(bytes[0], 'Q');
  EXPECT_EQ(TXS_GET_FORCED(&cursor, 0, bytes.data(), FORCE_UPPER, &lmbcs), TXS_END_OF_STRING);
}

TEST_F(Langsvc, RespellsTextForAnotherGroup) {
  struct Case {
    uint8_t from;
    uint8_t to;
    std::string text;
    std::string expected;
  };
  // A group byte goes when it names the target's own group and is added when the bare code would
  // change its meaning: from 6 to 1, \xE6 gains \x06 and \x01\x82 loses its \x01. \x01\x07 keeps
  // it, because a bare \x07 is no group 1 code. Likewise \x10\x10z keeps both, and a last \x88
  // without its second half is copied.
  for (const Case& c : {Case{6, 1, "\xE6\x01\x82\x01\x07", "\x06\xE6\x82\x01\x07"},
                        {0x10, 1, "\xB6\x88\x9Fz\x88", "\x10\x10\xB6\x10\x88\x9Fz\x88"},
                        {1, 0x10, "\x10\x10\xB6\x10\x88\x9F\x10\x10z", "\xB6\x88\x9F\x10\x10z"},
                        {0x65, 0xA4, "\x82\xA4\x82", "\x82\xA4\x82"}}) {
    InfoRecord source = MakeRecord({.group = c.from});
    InfoRecord target = MakeRecord({.group = c.to});
    EXPECT_EQ(Converted([&](char* output, uint16_t* size) {
                return TXS_CANONICAL(c.text.c_str(), TXS_TERMINATED, &source, output, size,
                                     &target);
              }),
              c.expected);
  }
  uint16_t size = 0;
  EXPECT_EQ(TXS_CANONICAL("", 0, &lmbcs, nullptr, &size, &ansi), TXS_ERR_BAD_ARGUMENT);
}

TEST_F(Langsvc, ConvertsToAndFromLsi) {
  const auto lsi = [&](const char* text, uint16_t mode, TxsCount count = TXS_TERMINATED) {
    return Converted([&](char* output, uint16_t* size) {
      return TXS_STRING_FORCE_LSI(text, count, output, size, mode, &lmbcs);
    });
  };
  // In LSI the first byte gives the length of the character that follows: \x01\x82 is one byte
  // long, \x02\x06\xE6 two.
  EXPECT_EQ(lsi("\x82\x06\xE6", LSI_ENCODE), "\x01\x82\x02\x06\xE6");
  // The count is in characters, not bytes, so 2 takes in all five bytes before the z.
  EXPECT_EQ(lsi("\x01\x82\x02\x06\xE6z", LSI_DECODE, 2), "\x82\x06\xE6");
  // Carriage return and line feed stand bare in LSI, without length or group byte, while the tab
  // keeps its \x0F\x29 behind a length of 2.
  EXPECT_EQ(lsi("\x01\rz\x0F\x2A\x0F\x29", LSI_ENCODE), "\rz\n\x02\x0F\x29");
  // Decoding gives controls their \x0F spelling, also when a length precedes them, as in \x01\x07.
  // The last length claims three bytes but only one is left, and only that one is copied.
  EXPECT_EQ(lsi("\r\f\x01\x07z\x03\x10", LSI_DECODE), "\x0F\x2D\x0F\x2C\x0F\x27z\x10");
}

TEST_F(Langsvc, ComposesALetterWithItsAccentInEitherOrder) {
  for (const auto& [pair, composed] :
       {std::pair{"e'", "é"}, {"'e", "é"}, {"¨U", "Ü"}, {"sˇ", "š"}, {"xy", ""}, {"e", ""}}) {
    char output[TXS_MAX_CHARACTER_SIZE + 1] = "#";
    // A pair that makes no letter is no error: the call returns TXS_OK and empties the output,
    // which replaces the "#".
    EXPECT_EQ(TXS_COMPOSE_KEY(Lmbcs(pair).c_str(), output, &lmbcs), TXS_OK);
    EXPECT_EQ(output, Lmbcs(composed)) << pair;
  }
}

TEST_F(Langsvc, FillsInTheParametersOfAMessage) {
  const auto expand = [&](const char* message, TxsCount count) {
    return Converted([&](char* output, uint16_t* size) {
      return TXS_PARAM_TEXT(message, count, "abc", nullptr, nullptr, "^1", output, size, &lmbcs);
    });
  };
  EXPECT_EQ(expand("File ^1 not found^5", TXS_TERMINATED), "File abc not found^5");
  // The text put in for ^4 is itself "^1" and is not expanded again. A doubled caret is copied as
  // it stands and shields the 1 after it, \x01^ is one character and not a caret, and a caret at
  // the end stays.
  EXPECT_EQ(expand("^4^^1\x01^1^", TXS_TERMINATED), "^1^^1\x01^1^");
  // The count ends between the second caret and its digit, so that caret is plain text.
  EXPECT_EQ(expand("^1^1", 3), "abc^");
  uint16_t size = 0;
  EXPECT_EQ(TXS_PARAM_TEXT("^2", 2, "", nullptr, "", "", nullptr, &size, &lmbcs),
            TXS_ERR_BAD_ARGUMENT);
}

TEST_F(Langsvc, SpellsControlsForTheRecordsCharset) {
  const auto spell = [](uint16_t code, InfoRecord record) {
    char output[3];
    uint16_t length = 9;
    EXPECT_EQ(TXS_CTRL_CHAR(code, output, &length, &record), TXS_OK);
    return std::string(output, length);
  };
  // The length includes the terminator, so the carriage return fills all three bytes of the
  // output. A space is no control and gives length 0, which must replace the 9 set beforehand.
  EXPECT_EQ(spell('\r', lmbcs), "\x0F\x2D\0"s);
  EXPECT_EQ(spell('\r', ansi), "\r\0"s);
  EXPECT_EQ(spell(0, lmbcs), "\0"s);
  EXPECT_EQ(spell(' ', lmbcs), "");
}

}  // namespace
}  // namespace qx::langsvc
