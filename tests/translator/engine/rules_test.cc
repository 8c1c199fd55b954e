// Choosing a rule, and what each of its actions does.

#include "tests/translator/engine/macro_cases.h"
#include "translator/model/mod_file.h"

namespace qx::test {
namespace {

using namespace translator;

// The letter before a command is its hot key, and a path joins them: {alt}rfx goes through r to
// Range and f to Format and ends at x, which a rule names /rfx.
constexpr const char* kMenus = R"m(
menu Main
r sub(Range)
endmenu
menu Range
a Term(-1)
b Term(-1)
e GetEdit(0)
f sub(Format)
s sub(Switch),SubDefault("o")
endmenu
menu Format
x Term(-1)
e GetEdit(0)
endmenu
dialog Switch
t TriState(0)
o Term(-1)
endmenu
)m";

struct RuleCase {
  std::string rules;
  MacroCase macro;
};

void ExpectWithRules(const std::vector<RuleCase>& cases) {
  for (const RuleCase& test : cases) {
    SCOPED_TRACE(test.rules);
    MacroRig rig(StandardKeys() + kMenus, test.rules);
    ExpectTranslations(rig, {test.macro});
  }
}

// A rule that covers a whole path writes nothing without MapTo, hence the empty one here. The text
// goes in unescaped, so a quotation mark in it would end the string early.
std::string Writes(std::string_view pattern, std::string_view text) {
  return Format("xlate \"%s\" MapTo(\"\"),Emit(\"%s\")\n", {pattern, text});
}

// What counts is how much of the path a pattern takes: on /rfx the star in /r* reaches x while /rf
// stops at f, and /r?x ties with /rfx, so the earlier holds. Letter case in a pattern matters, so
// /Ra does not match.
TEST(Rules, TheLongestMatchWinsAndThenTheFirst) {
  ExpectWithRules({
      {Writes("/rf", "short") + Writes("/r*", "long"), {{"{alt}rfx"}, {"long"}}},
      {Writes("/r?x", "first") + Writes("/rfx", "second"), {{"{alt}rfx"}, {"first"}}},
      {Writes("/ra*", "star"), {{"{alt}ra"}, {"star"}}},
      {Writes("/rax", "longer") + Writes("/Ra", "case"), {{"{alt}ra"}, {"{--}"}}},
      {Writes("/*", "early"), {{"{alt}r", "a"}, {"{--}", "early"}}},
      {Writes("/reA", "[|A]"), {{"{alt}re", "x~"}, {"{--}", "[x]"}}},  // It waits for the text.
  });
}

// |A brings the text as typed and |^A brings it quoted, with inner quotation marks doubled. The
// pattern has no B, so |@B falls back to the current cell's address.
TEST(Rules, TemplatesBringInTypedText) {
  MacroRig rig(StandardKeys() + kMenus, Writes("/reA", "|A |^A |@B || |x"));
  const auto gives = [](const std::string& typed, const std::string& quoted) {
    return MacroCase{{"{alt}re" + typed + "~"},
                     {typed + " " + quoted + " @cellpointer(\"address\") | x"}};
  };
  ExpectTranslations(
      rig, {gives("a\"b", "\"a\"\"b\""), gives("{here}", "here"), gives("\"as is\"", "\"as is\""),
            gives("\\dir", "\\dir"), gives("<<", "<<"), gives("", "\"\"")});
}

TEST(Rules, PathsAreWrittenThroughAliases) {
  const std::string aliases = "alias \"/\" \"/\"\nalias \"/Q\" \"Quick\"\nalias \"/qz\" \"z\"\n";
  // Without Term the rule for /rf swallows the x that follows. With Term(-1) the command is over
  // at f, and the x in the next cell stays plain text.
  ExpectWithRules({
      {aliases + R"m(xlate "/ra" MapTo("/qz"))m", {{"{alt}ra{alt}ra"}, {"{alt}Qz{alt}Qz"}}},
      // With Term(1) the new release stays in its menu, whose keys are not typed again.
      {aliases + R"m(xlate "/ra" MapTo("/qz"),Term(1))m", {{"{alt}ra{alt}ra"}, {"{alt}Qzz"}}},
      {aliases + R"m(xlate "/rf" MapTo("/q"),Emit("!"))m", {{"{alt}rfx"}, {"{alt}Q!"}}},
      {R"m(xlate "/rfx" Term(-1),Err("no"))m", {{"{alt}rfx"}, {"{--}"}, {"[A:A1] no"}}},
      {R"m(xlate "/rf" MapTo(""),Emit("!"),Term(-1))m", {{"{alt}rf", "x"}, {"!", "x"}}},
  });
}

TEST(Rules, ReplacementsAreReadAsKeys) {
  ExpectWithRules({
      {R"m(xlate "/ra" Replace("{alt}rb"))m"
       "\n" +
           Writes("/rb", "B"),
       {{"{alt}rax"}, {"Bx"}}},
      // The star brings the key that ended the command, and then the rest of the path.
      {R"m(xlate "/rf" Replace("keys:*"))m", {{"{alt}rfx"}, {"keys:x{ALT \"x\"}"}}},
      {R"m(xlate "/rfe" Replace("keys:*"))m", {{"{alt}rfeabc~"}, {"keys:~abc"}}},
      {R"m(xlate "/ra" Replace("{alt}rst1~"))m"
       "\n" +
           Writes("/rst1o", "on"),
       {{"{alt}ra"}, {"on"}}},
  });
}

// A replacement is read again, so {calc} becomes {abs}b, then ab. When looks at the path walked so
// far, in which byte 2 stands for the slash: "\x02R" holds inside /r, but a written "/r" does not.
TEST(Rules, KeywordsHaveRulesOfTheirOwn) {
  ExpectWithRules({
      {R"m(xlate "{Beep}" Emit("{ring}"))m", {{"{BEEP}{beep 2}"}, {"{ring}{beep 2}"}}},
      {"xlate \"{beep}\" Emit(\"\x02x\")", {{"{beep}"}, {"{alt}x"}}},
      // The first of the repeats is replaced, and the rest follow as one keyword with a count.
      {R"m(xlate "{down}" Replace("{up}"))m", {{"{d 3}x"}, {"{up}{up}{down 1}x"}}},
      {R"m(xlate "{down}" Replace("{up}"))m", {{"{d 2}x"}, {"{up}{down 1}x"}}},
      {"xlate \"{calc}\" Replace(\"{abs}b\")\nxlate \"{abs}\" Replace(\"a\")",
       {{"{calc}c"}, {"abc"}}},
      {"xlate \"{calc}\" When(\"\x02R\"),Replace(\"a\")\n" + Writes("/ra", "A"),
       {{"{calc}{alt}r{calc}"}, {"{calc}A"}}},
      {R"m(xlate "{calc}" When("/r"),Emit("x"))m", {{"{alt}r{calc}a"}, {"{calc}"}}},
  });
}

TEST(Rules, ACompiledModelCanHaveThePathWrittenAsARemark) {
  MacroRig rig(StandardKeys() + kMenus, R"m(xlate "/rf" MapTo("qA"),Emit("!"))m");
  Model model = XlReadModFile(rig.engine.XlWriteModFile()).value();
  // Mort(1) in a model's text leaves this field at 0, so the test sets it in a parsed model and
  // hands the engine the recompiled bytes.
  model.xlates.front().mort = 1;
  ASSERT_TRUE(rig.engine.XlReadModFile(XlWriteModFile(model)));
  ExpectTranslations(rig, {{{"{alt}rfx"}, {"{--q^x}!"}}});
}

}  // namespace
}  // namespace qx::test
