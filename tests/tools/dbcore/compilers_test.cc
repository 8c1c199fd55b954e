/*
 * Feeds small keyed sources through ReadKeyedSource, which gathers them in one list of entries,
 * and compiles that list as messages or as a template. A flaw in either step surfaces as a
 * SourceError that starts with the source's name and line.
 */
#include "tools/dbcore/compilers.h"

#include <gmock/gmock.h>

namespace qx::tools {
namespace {

using namespace std::string_literals;
using testing::StartsWith;
using testing::ThrowsMessage;

TEST(KeyedSource, ReadsEscapesJoinsLinesAndLetsALaterSourceOverride) {
  std::vector<Entry> entries;
  // The escape \| gives the byte 0177 and \x41 an A; a backslash at the end of a line joins the
  // next one without its indent.
  ReadKeyedSource("a", "# Comment\n\nA = old\nB = x = \\|\\x41\\\\ \\\n    y\r\n", entries);
  ReadKeyedSource("b", "A=new", entries);
  EXPECT_EQ(CompileMessages(entries), "B=x = \177A\\ y\0A=new\0"s);
}

TEST(TemplateCompiler, WritesTheHeader) {
  std::vector<Entry> entries;
  ReadKeyedSource("t", "capabilities = DDL_TBL_DROP\n-90 = ab\n112 = c", entries);
  const std::string file = CompileTemplate(entries);
  EXPECT_THAT(file, StartsWith("\x1E\n\x1E\n0123456789abcdefghijklmnopqrstuvwxyz\x1E\n"
                               "000814de14de0000000000cb005a0005\n80000000\n20000000\n"));
  EXPECT_THAT(file, testing::EndsWith("\x1E\nc\x1E\n"));
}

TEST(TemplateCompiler, NamesTheLineOfAFlaw) {
  for (const std::string& line :
       {"1 = again"s, "no value"s, "-91 = x"s, "113 = x"s, "2x = x"s, "2 = \\q"s, "2 = \\x4"s,
        "2 = \\x00"s, "2 = \\x0A"s, "capabilities = FLYING"s, "2 = " + std::string(65000, 'x')}) {
    // Both steps run inside the lambda, as a flaw may surface in either.
    const auto compile = [&] {
      std::vector<Entry> entries;
      ReadKeyedSource("t", "1 = x\n" + line, entries);
      CompileTemplate(entries);
    };
    EXPECT_THAT(compile, ThrowsMessage<SourceError>(StartsWith("t:2: "))) << line.substr(0, 30);
  }
}

}  // namespace
}  // namespace qx::tools
