/*
 * Checks the conversions between native character sets, LMBCS and UTF-8. Two helpers take a text
 * code by code through a CharMap, one to LMBCS and one back, and the first tests use them for
 * round trips. The later tests call the conversions of whole texts, which give nothing at all if a
 * single character is malformed or has no counterpart.
 */
#include "platform/charmap.h"

#include <gtest/gtest.h>

#include "platform/lmbcs.h"

namespace qx::platform {
namespace {

std::string ToLmbcs(Charset charset, std::string_view native, uint8_t group = kGroupCp850) {
  // Take removes one code from the front of native until none is left. A code without an LMBCS
  // form makes value() throw, which fails the test.
  const CharMap& map = CharMap::Of(charset);
  std::string lmbcs;
  while (const auto code = map.Take(native)) AppendLmbcs(lmbcs, map.ToLmbcs(*code).value(), group);
  return lmbcs;
}

std::string FromLmbcs(Charset charset, std::string_view lmbcs, uint8_t group = kGroupCp850) {
  std::string native;
  while (const auto code = TakeLmbcs(lmbcs, group)) {
    CharMap::Append(native, CharMap::Of(charset).FromLmbcs(*code).value());
  }
  return native;
}

TEST(CharMap, NativeTextGetsItsPreferredLmbcsCodesAndComesBack) {
  const struct {
    Charset charset;
    uint8_t group;
    std::string_view native, lmbcs;
  } cases[] = {
      {Charset::kCp1252, kGroupCp850, "\xE9\x8A\x95\x89", "\x82\x06\xE6\x01\x07\x02\x7A"},
      {Charset::kCp1252, kGroupCp852, "\xE9\x8A\x95", "\x01\x82\xE6\x01\x07"},
      {Charset::kCp437, kGroupCp850, "\xFB\t\x7F", "\x0E\x89\x0F\x29\x7F"},
      {Charset::kIso8859_1, kGroupCp850, "\x85", "\x0F\xA5"},
      {Charset::kMacScript0, kGroupCp850, "\xDB", "\xCF"},
      {Charset::kCp932, kGroupCp850, "\x81\x7D\xB1", "\x10\x81\x7D\x10\x10\xB1"},
      {Charset::kCp932, kGroupCp932, "\x81\x7D\xB1", "\x81\x7D\xB1"},
  };
  // A character of the default group is written without its group byte. The first one is 82 when
  // the group is code page 850 but 01 82 when it is 852, and the second is the reverse, 06 E6
  // against E6.
  for (const auto& c : cases) {
    EXPECT_EQ(ToLmbcs(c.charset, c.native, c.group), c.lmbcs);
    EXPECT_EQ(FromLmbcs(c.charset, c.lmbcs, c.group), c.native);
  }
}

TEST(CharMap, EveryMappedCodeOfEverySetSurvivesLmbcs) {
  for (int set = 0; set <= static_cast<int>(Charset::kMacScript0); ++set) {
    const CharMap& map = CharMap::Of(static_cast<Charset>(set));
    std::string all;
    // Code 0 is left out, which is why a full single-byte set comes to 255 codes and not 256.
    for (int code = 1; code <= 0xFFFF; ++code) {
      if (map.ToUnicode(code)) CharMap::Append(all, code);
    }
    EXPECT_EQ(FromLmbcs(map.charset(), ToLmbcs(map.charset(), all)), all) << set;
    if (map.code_page() == 437 || map.code_page() == 850 || map.code_page() == 852) {
      EXPECT_EQ(all.size(), 255u);
    }
  }
}

// Hosts may have stored these codes, so they must never move.
TEST(CharMap, OurOwnGroupIsFixed) {
  std::string group;
  for (int byte = 0x80; byte <= 0xAB; ++byte) group += {kGroupOwn, static_cast<char>(byte)};
  EXPECT_EQ(LmbcsToUtf8(group), "˚⁄ⁿ₧∂∆∏∑∙√∞∩∫≈≠≡≤≥⌐⌠⌡╒╓╕╖╘╙╛╜╞╟╡╢╤╥╧╨╪╫▌▐◊ﬁﬂ");
  // 0xAC is the first code after the 44 in use and has no meaning yet.
  EXPECT_FALSE(LmbcsToUnicode({kGroupOwn, 0xAC}));
}

TEST(CharMap, ControlsAreReadInEveryForm) {
  // A tab may come as 0F 29, as 01 09 or as itself. 0F 27 is the bell control, whereas 01 07 is
  // the bullet.
  EXPECT_EQ(LmbcsToUtf8("\x0F\x29\x01\x09\t\x0F\x27\x01\x07"), "\t\t\t\a•");
}

TEST(CharMap, NothingIsConvertedByBestFit) {
  const CharMap& ansi = CharMap::Of(Charset::kCp1252);
  for (const int byte : {0x80, 0x81, 0x8D, 0x8E, 0x8F, 0x90, 0x9D, 0x9E}) {
    EXPECT_FALSE(ansi.ToUnicode(byte)) << byte;
  }
  EXPECT_EQ(CharMap::ForCodePage(437)->FromUtf8("café"), "caf\x82");
  // The curly apostrophe is not in code page 437, and no plain one is put in its place.
  EXPECT_FALSE(CharMap::ForCodePage(437)->FromUtf8("it’s"));
  EXPECT_FALSE(Utf8ToLmbcs("€"));
  EXPECT_FALSE(LmbcsToUtf8("\x01\x3D"));
  EXPECT_EQ(CharMap::ForCodePage(0), nullptr);
}

TEST(CharMap, HostsOfCodePage1252WriteTheEuroSignAt0x80) {
  // The literal is split after \x80 because a hex escape would take in the digits that follow.
  EXPECT_EQ(Cp1252WithEuroFromUtf8("€10-biljet, 5 €"),
            "\x80"
            "10-biljet, 5 \x80");
  EXPECT_EQ(Cp1252WithEuroToUtf8("\x80"
                                 "5 caf\xE9 \x80"),
            "€5 café €");
  EXPECT_FALSE(Cp1252WithEuroFromUtf8("€ ž"));
  EXPECT_FALSE(Cp1252WithEuroToUtf8("\x80\x81"));
}

TEST(CharMap, EveryCharacterOfCodePage1252ComesBackAsItsByte) {
  for (int code = 1; code <= 0xFF; ++code) {
    const std::string native(1, static_cast<char>(code));
    const std::optional<std::string> utf8 = Cp1252WithEuroToUtf8(native);
    if (!utf8) continue;
    // The letters around it and the second copy show that just the bytes of that one character are
    // consumed.
    EXPECT_EQ(Cp1252WithEuroFromUtf8("a" + *utf8 + "z" + *utf8), "a" + native + "z" + native)
        << code;
  }
  EXPECT_EQ(Cp1252WithEuroFromUtf8("œuvre ’s €"), "\x9Cuvre \x92s \x80");
  // Sequences that are cut short, a wrong second byte, overlong forms and a byte that UTF-8 does
  // not use.
  for (const char* utf8 : {"caf\xC3", "caf\xC3(", "\xC0\xAF", "\xC1\xBF", "\xE2\x82", "\xFF"}) {
    EXPECT_FALSE(Cp1252WithEuroFromUtf8(utf8)) << utf8;
  }
  // The same string takes all three results, the longest first, so anything left over from an
  // earlier one would show.
  std::string room;
  for (const auto& [utf8, native] : {std::pair("sjøbunnsprøvetaking",
                                               "sj\xF8"
                                               "bunnspr\xF8vetaking"),
                                     std::pair("é", "\xE9"), std::pair("‰x", "\x89x")}) {
    ASSERT_TRUE(Cp1252WithEuroFromUtf8(utf8, room));
    EXPECT_EQ(room, native);
  }
}

TEST(CharMap, CutAndMalformedTextsAreRefused) {
  for (const char* lmbcs : {"a\x06", "\x10\x81", "\x10\x10"}) EXPECT_FALSE(LmbcsToUtf8(lmbcs));
  // ED A0 80 encodes a surrogate, which is not a character of its own, and C0 AF is an overlong
  // slash.
  for (const char* utf8 : {"\xC3", "\xC3(", "\x80", "\xC0\xAF", "\xED\xA0\x80", "\xFF"}) {
    EXPECT_FALSE(Utf8ToLmbcs(utf8));
  }
  // 0x81 begins a two-byte code whose second byte is absent.
  EXPECT_FALSE(CharMap::Of(Charset::kCp932).ToUtf8("\x81"));
}

}  // namespace
}  // namespace qx::platform
