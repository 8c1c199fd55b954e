/*
 * Checks the reader of model text, first on a sample that uses its statements together and then on
 * a table of faulty ones. The good sample is parsed and dumped through the same recording, so the
 * log shows what the parser understood. The faulty texts must make the parse fail and put up
 * exactly the listed message boxes. Both entry points, for product and translate models, are used
 * with the same kinds of statement.
 */
#include "translator/model/parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/translator/common/recording.h"
#include "translator/model/dump.h"

namespace qx::test {
namespace {

using namespace translator;
using namespace std::string_literals;
using Texts = std::vector<std::string>;

// Inside quotation marks \" gives a plain mark, \c stays as it is and ! starts no remark. Term's
// 65537 wraps at 16 bits to 1. Repeated Emit and Fallback commands are joined, giving xy and
// aCancelled. Err(why) finds the define Why whatever its case, Err(Other) finds none and keeps the
// name, and an unknown number gets a text that says so.
TEST(ModelParser, ReadsEveryStatement) {
  Recording recording;
  Model model;
  ASSERT_TRUE(
      XlParseProductModel("! A remark\r\n"
                          "// Another\n"
                          "DEFINE Why \"a \\\"b\\\" \\c ! d\" ! A remark ends a statement\r\n"
                          "proc P\n"
                          "pop(),Term(-12,65537)\n"
                          "sub(-,1a,//x,\"s\")\n"
                          "endproc\n"
                          "groupbox G\n"
                          "\n"
                          "e\tsub(Edit),SetKeys(\"dE\"),Fallback(\"a\"),Fallback(613)\n"
                          "1\n"
                          "endmenu\n"
                          "xlate /a/b Term(3),Emit(\"x\"),Emit(y),Err(why),MapTo(\"/m\"),Mort(1)\n"
                          "xlate \"{\xE9}\" Replace(\"\xE9\"),Err(Other)\n"
                          "xlate c Err(9)\n"
                          "alias \"/a\" \"b\"",
                          model, recording.reporter));
  XlDumpModels(model, recording.reporter);
  EXPECT_EQ(recording.LogLines(),
            (Texts{
                R"(Define Why "a "b" \c ! d")",
                "Proc P",
                "     pop()",
                "     Term(-12,1)",
                "     sub(-,1a,//x,\"s\")",
                "EndProc",
                "",
                "Menu GHit-key e clashes",
                "     e        SetKeys(dE) Fallback(aCancelled)      sub(Edit)",
                "     1        ",
                "EndMenu",
                R"(Translates/a/b   Map(/m) Replace(None) Emit(xy) Term(3) Error(a "b" \c ! d))",
                "{\xE9}   Map(None) Replace(\xE9) Emit(None) Term(-2) Error(Other)",
                "c   Map(None) Replace(None) Emit(None) Term(-2) Error(Unknown error 9)",
                "",
                "Aliases/a  b",
            }));
  // The dump prints slashes again, so only the fields themselves show that byte 2 replaces them in
  // patterns and in MapTo.
  EXPECT_EQ(model.xlates[0].pattern, "\2a\2b");
  EXPECT_EQ(model.xlates[0].map_to, "\2m");
  EXPECT_EQ(model.xlates[0].mort, 0);
  EXPECT_EQ(model.aliases[0].pattern, "\2a");
}

// The word menu opens a statement but is also a key's name, and after key it must be taken as the
// name. Values are stored in small letters, so "D" is found as "d".
TEST(ModelParser, FindsKeysByNameEvenAmongItsOwnWords) {
  Recording recording;
  Model model;
  ASSERT_TRUE(XlParseProductModel("key DOWN \"D\"\nkey menu \"m\"\nkey \"?\" \"q\"", model,
                                  recording.reporter));
  EXPECT_EQ(model.keywords.TextOf(KeyCode::kDown), "d");
  EXPECT_EQ(model.keywords.texts[154 - 9], "m");
}

// Line numbers in the messages count from 0, so a bad element right below its menu line is
// reported as [1]. An error inside an element puts up two boxes, the precise one first and then
// the element's own.
TEST(ModelParser, StopsAtTheFirstErrorAndNamesItsLine) {
  const std::string element_invalid = "[1] Menu element (e) is invalid";
  const struct {
    std::string text;
    Texts boxes;
  } cases[] = {
      {"comment x", {"[0] Syntax error was found in statement (comment)"}},
      {"\r\n! a\n// b\nword", {"[3] The line does not begin with a statement"}},
      {"define menu \"v\"", {"[0] Define name is invalid"}},
      {"define n\n", {"[0] Define value is invalid"}},
      {"define n \"v\ndefine m \"w\"", {"[0] Closing quotation mark was not found"}},
      {"define n \"v\" // c\ndefine m \"w\"", {"[1] More text follows the end of the statement"}},
      {"define n \"v\"\n\0define m \"w\""s, {"[1] Low level IO"}},
      {"key foo \"f\"", {"[0] Key name (foo) is invalid"}},
      {"key down d", {"[0] No key value given"}},
      {"proc 1", {"[0] Procedure name is invalid"}},
      {"proc P\npop()\n\npop()\nendproc", {"[2] Proc not closed"}},
      {"proc P\npop() x\nendproc", {}},  // A proc's line says nothing of its own.
      {"menu dialog", {"[0] Menu name is invalid"}},
      {"menu M\ne pop()\n", {"[2] Menu was not closed"}},
      {"menu M\ne word", {element_invalid}},
      {"menu M\ne pop(),", {"[1] A command in list is invalid", element_invalid}},
      {"menu M\ne sub(a,)", {"[1] An argument to the command is invalid", element_invalid}},
      {"xlate \"/a\"\n", {"[0] Syntax error was found in statement (xlate)"}},
      {"xlate \"/a\" Emit(a,b)", {"[0] Syntax error was found in statement (xlate)"}},
      {"xlate \"/a\" Emit(a) b", {"[0] Syntax error was found in statement (xlate)"}},
      {"alias a \"b\"", {"[0] Alias first parameter must be quoted string"}},
      {"alias \"a\" b", {"[0] Alias second parameter must be quoted string"}},
  };
  // A new recording and model for each text keep boxes and half-read statements from leaking into
  // the next case.
  for (const auto& test : cases) {
    Recording recording;
    Model model;
    EXPECT_FALSE(XlParseTranslateModel(test.text, model, recording.reporter)) << test.text;
    EXPECT_EQ(recording.boxes, test.boxes) << test.text;
  }
}

}  // namespace
}  // namespace qx::test
