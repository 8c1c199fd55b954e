/*
 * Pins down the compiled model format byte for byte and checks that damaged input is refused. The
 * expected bytes are put together by hand from small helpers, then compared with what the writer
 * makes of a parsed model, and the reader's result is written out again to close the circle. A
 * file is a run of keyword texts followed by five lists, in the order defines, procs, menus, rules
 * and aliases, each closed by an end byte.
 */
#include "translator/model/mod_file.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/translator/common/recording.h"
#include "translator/model/parser.h"

namespace qx::test {
namespace {

using namespace translator;
using namespace std::string_literals;

std::string Text(const std::string& text) { return "\xD8" + text + '\0'; }

std::string EmptyKeywords(int count) {
  std::string bytes;
  while (count-- > 0) bytes += Text("");
  return bytes;
}

// An absent text is a lone zero byte, whereas an empty one still has its tag: MapTo("") compiles
// to Text(""), a missing Replace to this.
const std::string kNoText = "\0"s;
const std::string kEnd = "\xD9";

constexpr std::string_view kEveryRecord = R"m(key alt "A"
define CancelSeq "v"
proc P
pop()
endproc
menu Main
f sub(F,-2),Fallback("b")
x
endmenu
xlate "/f" MapTo(""),Err("e")
alias "/a" "r")m";

// Numbers are stored low byte first, so -2 is FE FF FF FF as an argument and FE FF as a rule's
// Term. The s suffix keeps literals with zero bytes from being cut short.
const std::string kEveryRecordCompiled =
    Text("a") + EmptyKeywords(159) +                                              //
    "\xD2" + Text("CancelSeq") + Text("v") + kEnd +                               //
    "\xD5" + Text("P") + "\xD4\x1E\0\0\0"s + kEnd + kEnd + kEnd +                 //
    "\xD7" + Text("Main") + kNoText + kNoText + "\x10\0\1\0"s +                   //
    "\xD6" + Text("f") + kNoText + Text("b") + "\xD4\x1D\0\2\0"s +                //
    "\xD3\2\0\0\0\0\0"s + Text("F") + "\xD3\0\0\xFE\xFF\xFF\xFF"s + kNoText +     //
    kEnd + kEnd + "\xD6" + Text("x") + kNoText + kNoText + kEnd + kEnd + kEnd +   //
    "\xD1" + Text("\2f") + "\2\0"s + Text("") + kNoText + kNoText + "\xFE\xFF" +  //
    Text("e") + kNoText + "\0\0"s + kEnd +                                        //
    "\xD0" + Text("\2a") + Text("r") + kEnd;

// 160 empty keyword texts of two bytes each and five list ends: 320 + 5 = 325.
TEST(ModFile, EmptyModelsTake325Bytes) {
  EXPECT_EQ(XlWriteModFile({}), EmptyKeywords(160) + std::string(5, '\xD9'));
}

TEST(ModFile, HoldsEveryRecordByteForByte) {
  Recording recording;
  Model parsed;
  ASSERT_TRUE(XlParseProductModel(kEveryRecord, parsed, recording.reporter));
  EXPECT_EQ(XlWriteModFile(parsed), kEveryRecordCompiled);

  const std::optional<Model> read = XlReadModFile(kEveryRecordCompiled);
  ASSERT_TRUE(read);
  EXPECT_EQ(XlWriteModFile(*read), kEveryRecordCompiled);
  EXPECT_EQ(read->sequences.cancel, "v");
  // Only CancelSeq is defined, so the other sequences keep their defaults.
  EXPECT_EQ(read->sequences.backup, "Backup");
}

TEST(ModFile, IsRefusedWhenCutOrMisnested) {
  Recording recording;
  // The loop stops one short of the full size, so even a file that lacks just its last end byte
  // must fail.
  for (size_t size = 0; size < kEveryRecordCompiled.size(); ++size) {
    EXPECT_FALSE(XlReadModFile(kEveryRecordCompiled.substr(0, size))) << size;
  }
  const std::string alias = "\xD0" + Text("a") + Text("b");
  const std::string proc = "\xD5" + Text("P");
  // The six ends after the two procs would balance: two for the procs and four for the lists still
  // open. The nesting alone is at fault.
  for (const std::string& lists : {alias + std::string(5, '\xD9'),  // Among the defines.
                                   kEnd + proc + proc + std::string(6, '\xD9'),  // In another proc.
                                   std::string(5, '\xD9') + alias + kEnd}) {     // In no list.
    EXPECT_FALSE(XlReadModFile(EmptyKeywords(160) + lists));
  }
}

}  // namespace
}  // namespace qx::test
