/*
 * Checks message files from source text to lookup. The tests compile a source, compare the exact
 * bytes, write them to a scratch directory and read them back in one of two layouts: a single
 * block of terminated texts, or start and status areas of counted texts. Damaged or shortened
 * copies must give no value instead of a wrong text. The last test covers where a message file is
 * searched for.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "support/messages/message_file.h"
#include "support/messages/search.h"
#include "tests/common/files.h"
#include "tests/common/settings.h"
#include "tools/messages/compiler.h"

namespace qx {
namespace {

using namespace std::string_literals;

std::string Compile(const std::string& source) {
  std::istringstream input(source);
  return std::string(AsText(tools::CompileMessages(input)));
}

class Messages : public testing::Test {
 protected:
  std::optional<MessageFile> Read(const std::string& contents, MessageLayout layout) {
    directory_.Write("X.RI", contents);
    return MessageFile::Read(directory_.dos("X.RI"), layout);
  }

  test::ScratchDirectory directory_;
};

TEST_F(Messages, ABlockHasTerminatedTexts) {
  const std::string contents = Compile("# two\n[block]\n0 \"a\"b\"\n\n1 \"\"\n");
  // After five words of two bytes, low byte first, comes the block. Its offsets count from its own
  // start: 4 skips the two offsets and 8 skips the four bytes of the first text. That makes 9
  // bytes, the number in the fifth word.
  EXPECT_EQ(contents, "\x9C\xAD\1\0\1\0\1\0\x09\0\4\0\x08\0a\"b\0\0"s);

  const std::optional<MessageFile> file = Read(contents, MessageLayout::kBlock);
  const std::string_view block = file.value().Block().value();
  EXPECT_EQ(BlockText(block, 0), "a\"b");
  EXPECT_EQ(BlockText(block, 1), "");
  EXPECT_EQ(BlockText(block, 2), std::nullopt);
  // Seven bytes end just before the first text's terminator, so the text must not be returned.
  EXPECT_EQ(BlockText(block.substr(0, 7), 0), std::nullopt);
  // The file is 19 bytes long; with one missing it can still be read, but its block is refused.
  EXPECT_EQ(Read(contents.substr(0, 18), MessageLayout::kBlock).value().Block(), std::nullopt);
}

TEST_F(Messages, AreasHaveCountedTexts) {
  const std::string contents = Compile("[start]\n0 \"v \"\n[status]\n256 \"%s\"\n");
  EXPECT_EQ(contents, "\x9C\xAD\1\0\1\0\2\0\5\0\0\0\2\0\2v \2\0\2%s"s);

  const std::optional<MessageFile> file = Read(contents, MessageLayout::kAreas);
  EXPECT_EQ(file.value().StartText(0), "v ");
  // Status numbers start at 256 in the source, and lookup counts from 0.
  EXPECT_EQ(file->StatusText(0), "%s");
  EXPECT_EQ(file->StatusText(1), std::nullopt);

  // Ten bytes are enough to open the file. The status text ends it, so each shorter copy lacks
  // part of that text.
  for (size_t size = 0; size < contents.size(); ++size) {
    const std::optional<MessageFile> cut = Read(contents.substr(0, size), MessageLayout::kAreas);
    EXPECT_EQ(cut.has_value(), size >= 10) << size;
    EXPECT_FALSE(cut && cut->StatusText(0)) << size;
  }
  for (const size_t word : {0, 2, 4, 6}) {
    std::string damaged = contents;
    // The flip changes the low byte of one of the first four words. In the last it turns 2 into 1,
    // the value a block file has there.
    damaged[word] ^= 3;
    EXPECT_FALSE(Read(damaged, MessageLayout::kAreas)) << word;
  }
}

TEST_F(Messages, AFaultySourceIsRefused) {
  for (const char* source :
       {"", "0 \"a\"", "[other]", "[block]\n1 \"a\"", "[block]\n0 \"", "[block]\n0 a",
        "[block]\n0 \"\xC3\xA9\"", "[block]\n0 \"a\"\n[start]\n0 \"a\"", "[status]\n256 \"a\""}) {
    EXPECT_THROW(Compile(source), std::runtime_error) << source;
  }
}

TEST_F(Messages, TheSearchTakesItsPlacesInOrder) {
  const char* const places[] = {"INI", "A", "B", "HERE"};
  for (const std::string place : places) directory_.Write(place + "/mod.ri", "");
  directory_.Write("KELVO.INI", "[Quarrix]\nProgram Path=" + directory_.dos("INI"));
  const test::ScopedWindowsDirectory windows(directory_.native());
  const test::ScopedCurrentDirectory here(directory_.dos("HERE"));
  {
    const test::ScopedVariable no_path("PATH", std::nullopt);
    directory_.Write("HERE/only.ri", "");
    // Without PATH, the file in the current directory is found by one search mode but not by the
    // other.
    EXPECT_TRUE(FindMessageFile("ONLY", MessageSearch::kFirstThatExists));
    EXPECT_FALSE(FindMessageFile("ONLY", MessageSearch::kFirstThatOpens));
  }

  const test::ScopedVariable path(
      "PATH", directory_.native("A").string() + ":" + directory_.native("B").string());
  for (const std::string place : places) {
    for (const auto search : {MessageSearch::kFirstThatExists, MessageSearch::kFirstThatOpens}) {
      EXPECT_EQ(FindMessageFile("MOD", search), directory_.dos(place + "\\MOD.ri"));
    }
    // Removing the file just found uncovers the next place, which proves the order: the INI path,
    // the PATH entries, then the current directory.
    std::filesystem::remove(directory_.native(place + "/mod.ri"));
  }
  EXPECT_EQ(FindMessageFile("MOD", MessageSearch::kFirstThatExists), std::nullopt);
}

}  // namespace
}  // namespace qx
