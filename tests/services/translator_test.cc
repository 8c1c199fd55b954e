/*
 * Checks the conversion between native code pages and LMBCS in both directions. ToLmbcs and
 * ToNative each wrap one call of the export with fresh buffers and fold its text, status and, for
 * ToNative, the count of substitutions into an Outcome, so that one comparison can judge them
 * together. The tests with fixed bytes pin down spellings, substitutes and limits. The two sweeps
 * near the end build their expected results with WholeOf from conversions of one character at a
 * time, so they prove that long and short texts agree and rely on the fixed cases for the bytes
 * themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/charmap.h"
#include "tests/services/bound_translator.h"
#include "tests/services/scratch_host.h"

namespace qx::test {
namespace {

using namespace std::string_view_literals;

struct Outcome {
  std::string text;
  CharStatus status = CHS_OK;
  uint16_t substituted = 0;

  bool operator==(const Outcome&) const = default;
  friend void PrintTo(const Outcome& outcome, std::ostream* out) {
    *out << ::testing::PrintToString(std::tie(outcome.text, outcome.status, outcome.substituted));
  }
};

// The buffers have their exact size, so that the sanitizer sees any byte too many.

Outcome ToLmbcs(const BoundTranslator& translator, std::string_view text, uint16_t size = 1000) {
  const std::vector<char> source(text.begin(), text.end());
  std::vector<char> buffer(size, '-');
  uint16_t length = 0;
  const CharStatus status =
      LmbTransNativeToLmbcs(translator.get(), source.data(), static_cast<uint16_t>(source.size()),
                            size, buffer.data(), &length);
  // The size counts the terminator here, so the length must stay below it; at() throws if it does
  // not.
  EXPECT_EQ(buffer.at(length), '\0');
  return {{buffer.data(), length}, status};
}

Outcome ToNative(const BoundTranslator& translator, const std::string& text,
                 uint16_t capacity = 1000) {
  std::vector<char> buffer(capacity, '-');
  uint16_t length = 0;
  uint16_t substituted = 0;
  // No source length is passed: the NUL of c_str() ends the input, so a NUL inside the text would
  // cut it short.
  const CharStatus status = LmbTransLmbcsToNative(translator.get(), text.c_str(), capacity,
                                                  buffer.data(), &length, &substituted);
  // The capacity counts the text alone: a result that fills it has no terminator, a shorter one
  // must have it.
  EXPECT_TRUE(length == capacity || buffer.at(length) == '\0');
  return {{buffer.data(), length}, status, substituted};
}

using Translator = ScratchHostTest;

TEST_F(Translator, SpellsCharactersForItsGroup) {
  const struct {
    uint16_t code_page;
    // Characters of this group can go without their group byte: \x8A of 1252 is \x06\xE6 in group
    // 1 but plain \xE6 in group 6. A code as low as \x07 keeps its \x01 even in group 1. With
    // 0x100 added the byte is written for the own group too, so \xE9 gives \x01\x82 rather than
    // \x82.
    uint16_t group;
    std::string native;
    std::string lmbcs;
  } cases[] = {
      {1252, 1, "\xE9\x8A\x95", "\x82\x06\xE6\x01\x07"},
      {1252, 6, "\xE9\x8A", "\x01\x82\xE6"},
      {1252, 0x101, "\xE9", "\x01\x82"},
      {437, 1, "a\t\xFB", "a\x0F\x29\x0E\x89"},
      {932, 1, "\x88\x9F\xB1", "\x10\x88\x9F\x10\x10\xB1"},
      {932, 0x10, "\x83\x5C\xB1", "\x83\x5C\xB1"},
      {850, 1, "", ""},
  };
  for (const auto& c : cases) {
    const BoundTranslator translator(host.services(), c.code_page, c.group);
    EXPECT_EQ(ToLmbcs(translator, c.native), Outcome{c.lmbcs});
    EXPECT_EQ(ToNative(translator, c.lmbcs), Outcome{c.native});
  }
}

TEST_F(Translator, EveryCharacterOfEveryCodePageRoundTrips) {
  for (const uint16_t code_page : {437, 850, 851, 852, 860, 863, 865, 932, 1252}) {
    const platform::CharMap& map = *platform::CharMap::ForCodePage(code_page);
    std::string text;
    // Code 0 is left out because a NUL ends a text. The bound is < and not <=, as a uint16_t never
    // exceeds 0xFFFF and the loop would not end.
    for (uint16_t native = 1; native < 0xFFFF; ++native) {
      if (map.ToUnicode(native)) platform::CharMap::Append(text, native);
    }
    EXPECT_GT(text.size(), 240);
    for (const uint16_t group : {1, 6, 0x10}) {
      const BoundTranslator translator(host.services(), code_page, group);
      EXPECT_TRUE(ToNative(translator, ToLmbcs(translator, text, 0xFFFF).text, 0xFFFF) ==
                  Outcome{text})
          << code_page << " in group " << group;
    }
  }
}

TEST_F(Translator, AcceptsEverySpellingOfACharacter) {
  const BoundTranslator translator(host.services(), 437);
  EXPECT_EQ(ToNative(translator, "\x82\x01\x82\x06\x82"), Outcome{"\x82\x82\x82"});
  EXPECT_EQ(ToNative(translator, "\t\r\n\x01\x1B\x10\x83\xBF"), Outcome{"\t\r\n\x1B\xE0"});
  uint16_t count = 0;
  // The 7 bytes end between the last \x06 and its \x82; that cut character is not counted and is
  // no error.
  EXPECT_EQ(LmbCountChars(translator.get(), "a\x06\x82\x10\x83\xBF\x06\x82", 7, &count), CHS_OK);
  EXPECT_EQ(count, 3);
}

TEST_F(Translator, SubstitutesAndNeverTakesASimilarCharacter) {
  const BoundTranslator ansi(host.services(), 1252, 1, 0xBF);
  const std::string curly_quote = ToLmbcs(ansi, "\x92").text;
  const BoundTranslator oem(host.services(), 437);
  // The middle ? is genuine, so three question marks count as two substitutions.
  EXPECT_EQ(ToNative(oem, "\x06\xE6?" + curly_quote), (Outcome{"???", CHS_OK, 2}));
  EXPECT_EQ(ToNative(ansi, "\x11\xB0\xA1x"), (Outcome{"\xBFx", CHS_OK, 1}));
  EXPECT_EQ(ToLmbcs(ansi, "\x81"), Outcome{"\xA8"});
  // An apostrophe cannot be the second byte of a pair, so only \x88 is replaced and the apostrophe
  // survives; \x85\x40 is a complete pair without a character and becomes a single ?.
  EXPECT_EQ(ToLmbcs(BoundTranslator(host.services(), 932), "\x88'\x85\x40"), Outcome{"?'?"});
}

TEST_F(Translator, StopsBeforeACharacterThatIsCutOrDoesNotFit) {
  const BoundTranslator ansi(host.services(), 1252);
  const BoundTranslator japanese(host.services(), 932);
  // Three bytes of text and the NUL just fill 4. With 3 the \x06 alone would still fit, but a
  // group byte is not written without its character.
  EXPECT_EQ(ToLmbcs(ansi, "a\x8A", 4), Outcome{"a\x06\xE6"});
  EXPECT_EQ(ToLmbcs(ansi, "a\x8A", 3), (Outcome{"a", CHS_NOT_CONVERTED}));
  EXPECT_EQ(ToLmbcs(ansi, "ab", 2), (Outcome{"a", CHS_NOT_CONVERTED}));
  EXPECT_EQ(ToLmbcs(ansi, "a\0b"sv), Outcome{"a"});
  EXPECT_EQ(ToLmbcs(japanese, "a\x88"), (Outcome{"a", CHS_NOT_CONVERTED}));

  EXPECT_EQ(ToNative(ansi, "a\x06\xE6", 2), Outcome{"a\x8A"});
  EXPECT_EQ(ToNative(ansi, "a\x06"), (Outcome{"a", CHS_NOT_CONVERTED}));
  EXPECT_EQ(ToNative(japanese, "a\x10\x88\x9F", 2), (Outcome{"a", CHS_NOT_CONVERTED}));
}

TEST_F(Translator, MeasuresUpToTheLongestResult) {
  const BoundTranslator translator(host.services(), 850);
  const std::string tabs(32768, '\t');
  uint16_t length = 0;
  // A null buffer with size 0 only measures. Each tab takes two bytes, so 32767 of them need
  // 65534; one more would need 65536, which a uint16_t cannot hold.
  EXPECT_EQ(LmbTransNativeToLmbcs(translator.get(), tabs.data(), 32767, 0, nullptr, &length),
            CHS_OK);
  EXPECT_EQ(length, CHS_MAX_LENGTH);
  EXPECT_EQ(LmbTransNativeToLmbcs(translator.get(), tabs.data(), 32768, 0xFFFF, nullptr, &length),
            CHS_NOT_CONVERTED);
  EXPECT_EQ(LmbTransLmbcsToNative(translator.get(), "a\x0F\x29", 0, nullptr, &length, nullptr),
            CHS_OK);
  EXPECT_EQ(length, 2);
  EXPECT_EQ(ToNative(translator, std::string(65535, 'a'), 0xFFFF).status, CHS_NOT_CONVERTED);
}

// What converting the characters one by one gives, whole or not at all, within `room`.
Outcome WholeOf(const std::vector<Outcome>& characters, size_t room) {
  Outcome whole;
  for (const Outcome& character : characters) {
    if (whole.text.size() + character.text.size() > room) {
      whole.status = CHS_NOT_CONVERTED;
      break;
    }
    whole.text += character.text;
  }
  return whole;
}

// Long runs of bytes that stay as they are take another way than single characters do, so a
// long text must come out as its characters one by one would, whole or not at all, at every
// place of a byte that changes and for every room up to 16 bytes short, both ways.
TEST_F(Translator, ConvertsALongTextAsItsCharactersOneByOne) {
  constexpr std::string_view kRun = "The quick brown fox, \x82\x81 jumps over 1234 dogs!";
  for (const uint16_t code_page : {437, 850, 1252}) {
    const BoundTranslator translator(host.services(), code_page);
    for (const char odd : {'\t', '\x8A', '\xE9', '\x7F', '\x01'}) {
      for (size_t at = 0; at < kRun.size(); ++at) {
        std::string native(kRun);
        native[at] = odd;
        std::vector<Outcome> lmbcs;
        std::vector<Outcome> back;
        // One byte is one character in these three code pages; 932 would need its pairs kept
        // together.
        for (const char c : native) {
          lmbcs.push_back(ToLmbcs(translator, {&c, 1}));
          back.push_back(ToNative(translator, lmbcs.back().text));
        }
        const std::string whole = WholeOf(lmbcs, SIZE_MAX).text;
        for (size_t short_by = 0; short_by <= 16; ++short_by) {
          SCOPED_TRACE(testing::Message()
                       << code_page << " " << int{odd} << " " << at << " " << short_by);
          // kRun has 45 bytes and none of them converts to nothing, so taking off up to 16 cannot
          // wrap below zero.
          const size_t room = whole.size() - short_by;
          // One more for the terminator, which the capacity given to ToNative below does not
          // count.
          EXPECT_EQ(ToLmbcs(translator, native, static_cast<uint16_t>(room + 1)),
                    WholeOf(lmbcs, room));
          const size_t native_room = native.size() - short_by;
          EXPECT_EQ(ToNative(translator, whole, static_cast<uint16_t>(native_room)).text,
                    WholeOf(back, native_room).text);
        }
      }
    }
  }
}

// A short text of bytes that stay as they are is copied whole, so every length around the sizes
// of that copy must come out as its characters one by one would, with a byte that changes, a NUL
// or a lack of room at any place, also when it is converted in place.
TEST_F(Translator, ConvertsAShortTextAsItsCharactersOneByOne) {
  // The e is written \x65 because a hex escape takes in every hex digit that follows: \x82e would
  // be read as a single one.
  constexpr std::string_view kRun = "Ren\x82\x65 number 1234567890 abcdefghij";
  for (const uint16_t code_page : {437, 850, 1252}) {
    const BoundTranslator translator(host.services(), code_page);
    for (size_t size = 0; size <= 34; ++size) {
      for (const char odd : {'\0', '\x01', '\x8A', '\xE9', '\x7F'}) {
        for (size_t at = 0; at <= size; ++at) {
          std::string native(kRun.substr(0, size));
          if (at < size) native[at] = odd;
          std::vector<Outcome> characters;
          for (const char c : native.substr(0, native.find('\0'))) {
            characters.push_back(ToLmbcs(translator, {&c, 1}));
          }
          const std::string whole = WholeOf(characters, SIZE_MAX).text;
          SCOPED_TRACE(testing::Message()
                       << code_page << " " << size << " " << int{odd} << " " << at);
          // For an empty result size() - 1 wraps round to the largest size_t, which the check
          // below drops.
          for (const size_t room : {whole.size(), whole.size() - 1}) {
            if (room > whole.size()) continue;
            EXPECT_EQ(ToLmbcs(translator, native, static_cast<uint16_t>(room + 1)),
                      WholeOf(characters, room));
          }
          // A NUL can make the result shorter than the source, so the buffer takes the longer of
          // the two, and one byte for the terminator.
          std::vector<char> in_place(std::max(native.size(), whole.size()) + 1, '-');
          native.copy(in_place.data(), native.size());
          uint16_t length = 0;
          EXPECT_EQ(LmbTransNativeToLmbcs(
                        translator.get(), in_place.data(), static_cast<uint16_t>(native.size()),
                        static_cast<uint16_t>(in_place.size()), in_place.data(), &length),
                    CHS_OK);
          EXPECT_EQ(std::string_view(in_place.data(), length), whole);
        }
      }
    }
  }
}

TEST_F(Translator, ExpandsATextInPlace) {
  const BoundTranslator translator(host.services(), 1252);
  // Six bytes hold exactly the five of the result and its NUL. The first \x8A grows to two bytes,
  // so writing it before the second has been read would destroy that one.
  char text[6] = "\x8A\x8Az";
  uint16_t length = 0;
  EXPECT_EQ(LmbTransNativeToLmbcs(translator.get(), text, 3, sizeof text, text, &length), CHS_OK);
  EXPECT_STREQ(text, "\x06\xE6\x06\xE6z");
}

}  // namespace
}  // namespace qx::test
