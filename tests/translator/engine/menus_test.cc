// Keys in menus, dialogs, boxes and prompts.

#include "tests/translator/engine/macro_cases.h"

namespace qx::test {
namespace {

// The arrows must lead to the same commands as the letters: {alt}{down}~ gives what {alt}fn gives,
// and {right} moves on to the next pull-down. {esc} goes back one level, so two of them leave the
// menu and what follows is plain text.
TEST(Menus, DirectionKeysWalkThePullDowns) {
  MacroRig rig(SampleProductModel(), SampleTranslateModel());
  ExpectTranslations(rig,
                     {
                         {{"{alt}{down}~"}, {"{fresh}"}},
                         {{"{alt}{right}~{up}{down}~"}, {"{step-back}"}},
                         {{"{alt}{left}{down}~"}, {"{sketch}"}},  // The exit item is passed over.
                         {{"{alt}f{right}b"}, {"{step-back}"}},
                         {{"{alt}e{left}~n"}, {"{fresh}"}},
                         {{"{alt}f{down}{right}~"}, {"{store}"}},
                         {{"{alt}cw{esc}~cr"}, {"{sketch-again}"}},
                         {{"{alt}e{esc 2}text"}, {"text"}},
                         {{"{alt}cwcctabc{esc}r"}, {"{sketch-again}"}},
                         {{"{alt}cwc{alt}r"}, {"{sketch-again}"}},
                     });
}

// What happens to the open command depends on how far it got. Right after the pull-down it
// vanishes, further on it leaves a mark and a warning, and in a prompt it survives. There {beep}
// comes out before the command, which is not written until its Enter.
TEST(Menus, KeywordsInterruptACommand) {
  MacroRig rig(SampleProductModel(), SampleTranslateModel());
  ExpectTranslations(rig,
                     {
                         {{"{alt}e{beep}x"}, {"{beep}x"}},
                         {{"{alt}ew{beep}x"}, {"{unfinished edit}{beep}x"}, {kInaccurate}},
                         {{"{alt}fsnab{beep}~"},
                          {"{beep}{store \"ab\"}"},
                          {"[A:A1] Use of {beep} in menu mode may create incorrect translation"}},
                         {{"{alt}f{calc}n"}, {"{calc}{fresh}"}},
                     });
}

// A command is put together when the dialog closes, so fields may be filled in any order. With A1
// and then C3 typed into the same field, C3 remains.
TEST(Menus, DialogFieldsCountInAnyOrderAndTheLastSettingWins) {
  MacroRig rig(SampleProductModel(), SampleTranslateModel());
  ExpectTranslations(rig,
                     {
                         {{"{alt}emtB2{alt f}A1.A9~"}, {"{carry A1.A9;B2}"}},
                         {{"{alt}emfA1{tab}tB2{tab}fC3~"}, {"{carry C3;B2}"}},
                         {{"{alt}fsnold{ce}new~"}, {"{store \"new\"}"}},
                         {{"{alt}fs{ce}a b~"}, {"{store \"a b\"}"}},  // The key opens the field.
                         {{"{alt}ewr~"}, {"{wipe @cellpointer(\"address\")}"}},
                         {{"{alt}stn{name}x~"}, {"{tag \"x\"}"}, {kManually}},
                         {{"{alt}ewr{left 3}~A1~"},
                          {"{wipe A1}"},
                          {"[A:A1] Range selection not permitted from within a macro."}},
                     });
}

// Each rule writes its own pattern, so that the output shows the path.
std::string RulesShowing(const Texts& paths) {
  // For "gbo" this gives xlate "/gbo" MapTo(""),Emit("gbo").
  std::string rules;
  for (const std::string& path : paths) {
    rules += translator::Format("xlate \"/%s\" MapTo(\"\"),Emit(\"%s\")\n", {path, path});
  }
  return rules;
}

// Each letter of Main opens one kind of box, and SubDefault names the item that Enter takes.
// Term(-1) ends the whole command, while the Term(1) of Inner returns to Outer, which needs an "o"
// of its own.
constexpr const char* kBoxModel = R"m(
menu Main
s sub(Switches),SubDefault("o")
g sub(Grouped),SubDefault("o")
k sub(Coloured),SubDefault("o")
c sub(Combined),SubDefault("o")
l sub(Listed),SubDefault("o")
n sub(Outer),SubDefault("o")
t sub(Tabbed),SubDefault("B")
endmenu
dialog Switches
c CheckBox(1)
t TriState(0)
o Term(-1)
endmenu
dialog Grouped
g sub(Group),SetKeys("ABC")
o Term(-1)
endmenu
groupbox Group
a pop()
b pop()
c pop()
endmenu
dialog Coloured
g sub(SC_Color),SetKeys("ab")
o Term(-1)
endmenu
groupbox SC_Color
a pop()
b pop()
endmenu
dialog Combined
c sub(Combo)
o Term(-1)
endmenu
combobox Combo
x pop(),SetKeys("x")
y pop(),SetKeys("y")
endmenu
dialog Listed
l sub(List)
o Term(-1)
endmenu
listbox List
x pop()
y pop()
endmenu
dialog Outer
i sub(Inner)
o Term(-1)
endmenu
dialog Inner
c CheckBox(0)
o Term(1)
endmenu
menu Tabbed
a Term(-1)
b Term(-1)
endmenu
)m";

// A switch leaves its letter and its state: the box in Switches starts at 1, so one "c" gives
// "c0". In "s{tab} {backtab} ~" the path has c before t, though t was set first. A group leaves
// the last choice, a list box none, and {esc} from Inner drops what was set there. {down} goes
// from a to b in Group, but the first one in SC_Color picks a.
TEST(Menus, BoxesAndSwitchesLeaveTheirChoiceInThePath) {
  const std::pair<std::string, std::string> cases[] = {
      {"sc~", "sc0o"},
      {"scc~", "sc1o"},
      {"s ~", "sc0o"},
      {"st~", "st2o"},
      {"st ~", "st1o"},
      {"stt{del}~", "st0o"},
      {"stctt~", "sc0t1o"},
      {"s{tab} {backtab} ~", "sc0t2o"},
      {"gb~", "gbo"},
      {"gabc~", "gco"},
      {"gga{alt o}", "gao"},
      {"g{down}~", "gbo"},
      {"g{down 2}~", "gco"},
      {"g{up}{tab}o", "gco"},
      {"g{end}~", "gco"},
      {"gb{esc}~", "gbo"},
      {"k{down}~", "kao"},
      {"c{alt c}~", "ccxo"},
      {"c{alt c}y~", "ccyo"},
      {"c{alt c}{down 5}~", "ccyo"},
      {"cy~", "cyo"},
      {"ll{down}o", "lo"},
      {"nicoo", "nic1oo"},
      {"nic{esc}o", "nio"},
      {"t{tab}{up}{down}~", "tb"},
  };
  for (const auto& [keys, path] : cases) {
    // The rig knows this one path, so keys that led to another would find no rule to write it.
    MacroRig rig(StandardKeys() + kBoxModel, RulesShowing({path}));
    ExpectTranslations(rig, {{{"{alt}" + keys}, {path}}});
  }
}

// The number in brackets is the buffer that takes the text: 0 is A in a path and 1 is B. The 26 of
// "z" lies beyond the last letter, to try the limit.
constexpr const char* kPromptModel = R"m(
menu Main
p sub(Prompts)
b sub(Buttons),SubDefault("o")
endmenu
menu Prompts
e GetEditA(0)
t GetEdit(0),GetEdit(1),pop()
w GetCW(0)
n GetNum(0)
s GetSEPCR(0)
z GetEdit(26)
endmenu
dialog Buttons
o GetSEP(0)
c GetSEP(1)
endmenu
)m";

// The ? matches whichever prompt was opened, so one rule serves several of them; |A puts in the
// text of its buffer.
constexpr const char* kPromptRules = R"m(
xlate "/p?A" MapTo(""),Emit("[|A]")
xlate "/ptAB" MapTo(""),Emit("[|A,|B]")
xlate "/boA" MapTo(""),Emit("ok")
xlate "/bcB" MapTo(""),Emit("cancel")
)m";

// Enter is used up by the prompt, but another key that ends it is kept behind the text. {edit}
// does not end this one and stays in its text. If no buffer can be had, the prompt does not open
// and its keys come out as typed.
TEST(Prompts, TakeTextUntilSomethingEndsThem) {
  MacroRig rig(StandardKeys() + kPromptModel, kPromptRules);
  ExpectTranslations(rig, {
                              {{"{alt}pea.b{edit}~x"}, {"[a.b{edit}]x"}},
                              {{"{alt}peab{down}"}, {"[ab]{down}"}},
                              {{"{alt}peab{esc}"}, {"[ab]{esc}"}},
                              {{"{alt}peab{bs}"}, {"[ab]{bs}"}},
                              {{"{alt}pw12~"}, {"[12]"}},
                              {{"{alt}pn12{beep}"}, {"[]{beep}"}},
                              {{"{alt}pzab~"}, {"ab~"}, {"Buffer stack was exceeded"}},
                          });
  // A key that this prompt has no meaning for is reported in a box, not in the log.
  rig.TranslateMacro({"{alt}pw{right}~"});
  EXPECT_EQ(rig.boxes, Texts{"Illegal mode in DoGetCW"});
}

// The same Enter ends the first prompt, leaves the second empty and takes the dialog's default
// "o". So "cd" is already text outside the command.
TEST(Prompts, OneEnterClosesASecondPromptOfTheElementEmpty) {
  MacroRig rig(StandardKeys() + R"m(
menu Main
d sub(Two),SubDefault("o")
endmenu
dialog Two
t GetEdit(0),GetEdit(1),pop()
o Term(-1)
endmenu)m",
               R"m(xlate "/dtABo" MapTo(""),Emit("[|A,|B]"))m");
  ExpectTranslations(rig, {{{"{alt}dtab~cd"}, {"[ab,]cd"}}});
}

// An Enter after the separator belongs to it and is not passed on, so "bcx" and "bc~x" come out
// alike. After "s" a question may follow: "R" and "k" are dropped as answers to it, while "b" is
// none and goes through.
TEST(Prompts, ASeparatorGetsItsEnterWhetherOrNotTheMacroTypesIt) {
  MacroRig rig(StandardKeys() + "define BackupSeq \"Keep\"" + kPromptModel, kPromptRules);
  ExpectTranslations(rig, {
                              {{"{alt}bcx"}, {"cancelx"}},
                              {{"{alt}bc~x"}, {"cancelx"}},
                              {{"{alt}b{right}~"}, {"cancel"}},
                              {{"{alt}ps~Rr"}, {"[~]r"}},  // The answer to the question is dropped.
                              {{"{alt}psk"}, {"[~]"}},
                              {{"{alt}psb"}, {"[~]b"}},
                          });
}

// The first macro ends while the question is still open. If that state lasted, the "r" of "rest"
// could be taken for the answer and be lost.
TEST(Prompts, NoQuestionIsLeftOpenForTheNextWorksheet) {
  MacroRig rig(StandardKeys() + kPromptModel, kPromptRules);
  rig.TranslateMacro({"{alt}ps"});
  rig.Translate(WorksheetBuilder().Macro("TEXT", "A1", {"rest"}));
  EXPECT_EQ(rig.Column("A1"), Texts{"rest"});
}

}  // namespace
}  // namespace qx::test
