// The file format, from a dictionary that is assembled by hand and owes nothing to the compiler.

#include <functional>

#include "tests/common/faults.h"
#include "tests/spell/spell_fixture.h"

namespace qx::spell {
namespace {

using namespace std::string_literals;
using ::testing::ElementsAre;

// One block of 8 bytes in 4-bit codes, with the entries cat, caw, pH, Ro and RoN.
struct HandMade {
  std::string header = std::string(1024, '\0');
  std::string block = "\x1E\x56\x75\x89\x5A\x5B\x50\x00"s;

  // The codes from 1: head 0, c, a, t, one flag byte, drop 1, w, mixed and drop 3, pH, "Ro" in
  // place of 2 letters, mixed with "N" added. Code 14 is 2 and 15, and code 15 is 3 and 4.
  std::string texts = "\0cat\x01\xC0w\x43pH\x82ro\xC0N"s;
  std::string offsets = "\0\2\0\0\1\0\2\0\3\0\4\0\4\0\6\0\7\0\10\0\12\0\15\0\0\0\0\0\x20\0\x30\0"s;
  std::string lengths = "\0\1\1\1\1\2\1\1\1\2\3\2\0\0\17\4"s;
  std::string key_index = "cat ";
  // One run, "ca", with the keys "cat " and "caw ", of which the second repeats the blank.
  std::string key_space = "\0\7\0\2\0\1ccaa\0\0\17\25\xFFt \xFFw\0"s;
  std::string pairs = "kat\0cat\0"s;
  // Column by column: the misspelling pairs, and then one general edit after the first two letters.
  std::string strategies = "\0\2\5\2\0\1\0\0\0\1\0\0\0\1\0\1\0\0\0\1\0\0\1\1\0\0"s;
  std::string gap;  // Between the block and the tables, where the block size asks for one.

  HandMade() {
    header[0] = 'C';
    header[385] = 6;
    header[387] = 16;
    header[389] = 5;
    header[501] = 4;
    Set(392, 8);
    Set(394, 128);
    Set(502, 1);
    Set(504, 20);
    Set(524, 4);
  }

  void Set(size_t offset, size_t value) {
    header[offset] = static_cast<char>(value >> 8);
    header[offset + 1] = static_cast<char>(value);
  }

  std::string Assemble() {
    std::string tables;
    for (const auto& [field, table] : {std::pair{518, texts},
                                       {520, offsets},
                                       {522, lengths},
                                       {490, key_index},
                                       {512, key_space},
                                       {514, pairs},
                                       {516, strategies}}) {
      Set(field, table.size());
      tables += table;
    }
    return header + block + gap + tables;
  }
};

class DictionaryFile : public SpellTest {
 protected:
  using Change = std::function<void(HandMade&)>;

  Speller OpenHandMade(const Change& change = nullptr, int16_t language = kAmerican) {
    HandMade file;
    if (change) change(file);
    return Open(language, AsBytes(file.Assemble()));
  }
};

TEST_F(DictionaryFile, DecodesCompositesPrefixesAndCapitals) {
  const Speller speller = OpenHandMade();
  ExpectVerdicts(speller, {{"cat", kOk},
                           {"caw", kOk},
                           {"pH", kOk},
                           {"ph", kWrong, "pH"},
                           {"ro", kWrong, "Ro"},
                           {"ron", kWrong, "RoN"},
                           {"kat", kWrong, "cat"}});
  EXPECT_THAT(SuggestionsFor(speller, "cab"), ElementsAre("cat", "caw"));
}

TEST_F(DictionaryFile, FailsToOpenWhenHeaderOrTableCannotBeUsed) {
  const std::pair<const char*, Change> faults[] = {
      {"version", [](HandMade& file) { file.header[389] = 4; }},
      {"block size", [](HandMade& file) { file.Set(392, 0); }},
      {"code width 0", [](HandMade& file) { file.Set(524, 0); }},
      {"code width 64", [](HandMade& file) { file.Set(524, 64); }},
      {"key length", [](HandMade& file) { file.header[501] = 0; }},
      {"short key index", [](HandMade& file) { file.key_index.pop_back(); }},
      {"composite cycle", [](HandMade& file) { file.lengths[15] = 14; }},
      {"unknown part", [](HandMade& file) { file.lengths[15] = 16; }},
      {"too many composites", [](HandMade& file) { file.offsets[1] = 16; }},
      {"text outside", [](HandMade& file) { file.lengths[11] = 3; }},
      {"run outside", [](HandMade& file) { file.key_space[13] = 22; }},
      {"pair outside", [](HandMade& file) { file.key_space[14] = 1; }},
      {"unterminated pair", [](HandMade& file) { file.pairs.pop_back(); }}};
  for (const auto& [name, change] : faults) {
    const Speller speller = OpenHandMade(change);
    EXPECT_FALSE(speller.is_open()) << name;
    EXPECT_EQ(speller.block().openStatus, SP_OPEN_INVALID) << name;
  }
  EXPECT_EQ(OpenHandMade(nullptr, kFrance).block().openStatus, SP_OPEN_WRONG_LANGUAGE);
}

TEST_F(DictionaryFile, FailsToOpenWhenCutShort) {
  const std::string whole = HandMade().Assemble();
  for (const size_t size : {size_t{0}, size_t{1023}, whole.size() - 1}) {
    EXPECT_EQ(Open(kAmerican, AsBytes(whole).first(size)).block().openStatus, SP_OPEN_READ_FAILED);
  }
}

TEST_F(DictionaryFile, FindsNothingBeyondTheDamageInABlock) {
  const auto drops_too_much = [](HandMade& file) { file.texts[7] = '\x44'; };
  ExpectVerdicts(OpenHandMade(drops_too_much), {{"caw", kOk}, {"pH", kWrong}});

  const auto endless_letters = [](HandMade& file) {
    file.texts.append(200, 'w');
    file.offsets[14] = 15;
    file.lengths[7] = '\xC8';
  };
  ExpectVerdicts(OpenHandMade(endless_letters), {{"cat", kOk}, {"pH", kWrong}});

  // Only damage makes entries of no letters; a block of nothing else is still read within bounds.
  const auto no_letters = [](HandMade& file) {
    file.offsets[24] = static_cast<char>(file.texts.size());
    file.lengths[12] = 3;
    file.texts += "\0\x01\x01"s;  // A head, one flag byte, and the byte.
    file.block = std::string(8, '\xCC');
  };
  ExpectVerdicts(OpenHandMade(no_letters), {{"cat", kWrong}, {"pH", kWrong}});
}

// Codes 14 and 15 become 510 and 1,020 letters, and a block of 60,000 bytes holds "cat" and then
// nothing but code 15: damage that a decoder must not spell out in full.
TEST_F(DictionaryFile, DecodesALargeBlockOfLongFragmentsWithinItsMemory) {
  constexpr size_t kBlockSize = 60'000;
  const auto long_fragments = [](HandMade& file) {
    file.offsets[24] = static_cast<char>(file.texts.size());
    file.lengths[12] = '\xFF';
    file.texts.append(255, 'w');
    file.offsets[28] = '\xC0';  // 14 is 12 and 12.
    file.lengths[14] = 12;
    file.offsets[30] = '\xE0';  // 15 is 14 and 14.
    file.lengths[15] = 14;
    file.block = "\x12\x34\x5F"s + std::string(kBlockSize - 3, '\xFF');
    file.Set(392, kBlockSize);
    file.Set(394, 1);
    file.gap = std::string(2 * kBlockSize - DicHeader::kSize - file.block.size(), '\0');
  };
  constexpr size_t kMostHeld = size_t{8} << 20;
  const size_t before = HeldBytes();
  const Speller speller = OpenHandMade(long_fragments);
  ASSERT_TRUE(speller.is_open()) << speller.block().openStatus;
  ExpectVerdicts(speller, {{"cat", kOk}, {"caw", kWrong}});
  const size_t now = HeldBytes();
  EXPECT_LE(now > before ? now - before : 0, kMostHeld);
}

TEST_F(DictionaryFile, IgnoresAFourthHomograph) {
  const auto four_cats = [](HandMade& file) {
    // Code 12 becomes the head for an initial capital: Cat three times, and then cat.
    file.texts += '\x80';
    file.offsets[24] = 15;
    file.lengths[12] = 1;
    file.block = "\xCE\x5C\x5C\x51\x50\0\0\0"s;
  };
  ExpectVerdicts(OpenHandMade(four_cats), {{"cat", kWrong, "Cat"}});
}

TEST_F(DictionaryFile, TreatsAFailedReadAsNotFoundAndTriesAgain) {
  const Speller speller = OpenHandMade();
  test::DiskFaults faults;
  faults.FailNth(platform::FileOperation::kRead, 1);
  ExpectVerdicts(speller, {{"cat", kWrong}, {"cat", kOk}});
}

TEST_F(DictionaryFile, LooksUpNothingLongerThanTheHeaderAllows) {
  ExpectVerdicts(OpenHandMade([](HandMade& file) { file.Set(504, 2); }),
                 {{"pH", kOk}, {"cat", kWrong}});
}

TEST_F(DictionaryFile, ReportsItsOptionsInTheBlock) {
  const auto variant_m = [](HandMade& file) { file.header.replace(405, 3, "ENM"); };
  EXPECT_EQ(OpenHandMade().block().dictOptions, 0);
  EXPECT_EQ(OpenHandMade(variant_m).block().dictOptions, 0x07);
  EXPECT_EQ(OpenHandMade(nullptr, kAmericanSubdialect).block().dictOptions, 0x10);
}

TEST_F(DictionaryFile, FindsWordsWhoseKeySpansSeveralBlocks) {
  Words words = {"aaa", "zzz"};
  for (int n = 0; n < 500; ++n) words.push_back("samekey" + std::to_string(n * 7919));
  std::string source = "block-size 128\ncode-bits 7\n[words]\n";
  for (const std::string& word : words) source += word + '\n';

  const Speller speller = Open(kAmerican, Compile(kAmerican, source));
  for (const std::string& word : words) EXPECT_EQ(speller.Verify(word).code, kOk) << word;
  EXPECT_EQ(speller.Verify("samekey5").code, kWrong);
}

TEST_F(DictionaryFile, AnswersFrequentWordsWithoutReadingABlock) {
  const Speller speller = Open(
      kAmerican, Compile(kAmerican, "[words]\nthe\napple\nParis\n[frequent]\nthe apple Paris"));
  const test::DiskFaults reads;
  ExpectVerdicts(speller, {{"THE", kOk}, {"Paris", kOk}, {"a", kOk}});
  speller.VerifyNext("apple");
  EXPECT_EQ(int{speller.block().caseFlags}, SP_CASE_NEEDS_AN);
  EXPECT_EQ(reads.count(platform::FileOperation::kRead), 0);
  ExpectVerdicts(speller, {{"paris", kWrong, "Paris"}});
}

}  // namespace
}  // namespace qx::spell
