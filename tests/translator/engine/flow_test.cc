// Which cells count as macros, and in what state they are reached.

#include "tests/translator/engine/macro_cases.h"

namespace qx::test {
namespace {

// The rig is made anew for each test, since GoogleTest constructs the fixture each time.
class Flow : public ::testing::Test {
 protected:
  MacroRig rig_{SampleProductModel(), SampleTranslateModel()};
};

// Two probes show where control went. C3 has no name, so it becomes "{fresh}" only if the keys
// lead there; A2 becomes "{step-back}" only if the macro goes on after them. The menu of B1 has
// its second item in C1, whose macro starts two rows down, in C3.
TEST_F(Flow, FollowsEachKeywordToItsTarget) {
  const struct {
    std::string keys;
    bool reaches_target;
    bool goes_on;
  } cases[] = {
      {"{branch C3}", true, false},        {"{dispatch E1}", true, false},
      {"{for I1,1,9;1,c3}", true, true},   {"{C3}", true, true},
      {"{C3 with,arguments}", true, true}, {"{menubranch B1}", true, true},
      {"{menucall B1}", true, true},       {"{menucall C1}", true, true},
      {"{onerror C3}", false, true},       {"{return}", false, false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.keys);
    rig_.Translate(WorksheetBuilder()
                       .Macro("\\A", "A1", {test.keys, "{alt}eb"})
                       .Label("B1", "First item")
                       .Label("C1", "Second item")
                       .Label("C3", "{alt}fn")
                       .Label("E1", "c3"));
    EXPECT_EQ(rig_.Column("A1"), (Texts{test.keys, test.goes_on ? "{step-back}" : "{alt}eb"}));
    EXPECT_EQ(rig_.Column("C3"), Texts{test.reaches_target ? "{fresh}" : "{alt}fn"});
    EXPECT_EQ(rig_.log, "");
  }
}

TEST_F(Flow, ReportsMissingTargets) {
  // The keys after a flow that ends the macro are dropped with it.
  const auto kept = [](const std::string& keys, const std::string& what,
                       const std::string& dropped = "") {
    // What is dropped stands in the input but not in the expected cell.
    return MacroCase{{keys + dropped}, {keys}, {"[A:A1] " + what + " is invalid or missing"}};
  };
  ExpectTranslations(rig_, {
                               kept("{branch}", "Destination for branch", "x"),
                               kept("{dispatch Z9}", "Destination cell in {DISPATCH}", "x"),
                               kept("{for A5,1,2}", "Location in {FOR}"),
                               kept("{menucall x}", "Location in {MENUBRANCH} or {MENUCALL}"),
                               kept("{ZZ1}", "Location in {CALL}"),
                               {{"{--}{?}"}, {"{--}{?}"}},
                               {{"{menucreate x}"}, {"{menucreate x}"}, {kManually}},
                           });
}

// The command is begun in C1 and finished in A1. It is written where it ends, with the text of
// both cells, "ab" and "c", so C1 keeps nothing of it but the return.
TEST_F(Flow, ASubroutineLeavesItsCallerInTheCommandThatItBegan) {
  // The subroutine's name comes first in the file, but macro names are taken first.
  rig_.Translate(WorksheetBuilder()
                     .Macro("BEGIN", "C1", {"{alt}fsnab{return}"})
                     .Macro("\\A", "A1", {"{begin}c~"}));
  EXPECT_EQ(rig_.Column("A1"), Texts{"{begin}{store \"abc\"}"});
  EXPECT_EQ(rig_.Column("C1"), Texts{"{return}"});
}

// The rest of the cell is the true side, the next cell the false one. Both need their own copy of
// the half-typed "ab": one makes "abc" of it, the other "abd". With a shared copy the second would
// also contain the "c".
TEST_F(Flow, BothSidesOfAConditionGoOnFromWhatWasTypedBefore) {
  ExpectTranslations(rig_, {{{"{alt}fsnab{if B1}c~{quit}", "d~"},
                             {"{if B1}{store \"abc\"}{quit}", "{store \"abd\"}"}}});
}

// Outside a prompt these braces would be a call and B7 would be looked up; here they become the
// name to store, without quotes.
TEST_F(Flow, ACallInAPromptIsTypedText) {
  ExpectTranslations(rig_, {{{"{alt}fsn{B7}~"}, {"{store B7}"}}});
}

// A1 has two names and also calls and branches to itself, yet its message comes once. A name
// without a backslash starts a macro too, while row 8193 is left as it was.
TEST_F(Flow, ACellIsTranslatedOnceHoweverItIsReached) {
  rig_.Translate(WorksheetBuilder()
                     .Macro("\\A", "A1", {"{zoom}{A1}{branch A1}"})
                     .Name("AGAIN", "A1")
                     .Macro("PLAIN", "C1", {"{alt}fn"})
                     .Macro("OUTSIDE", "A8193", {"{alt}fn"}));
  EXPECT_EQ(rig_.LogLines(), Texts{"[A:A1] This feature is obsolete."});
  EXPECT_EQ(rig_.Column("C1"), Texts{"{fresh}"});
  EXPECT_EQ(rig_.Column("A8193"), Texts{"{alt}fn"});
}

// C1 is translated when its first caller gets there and not again for the second. The menu it ends
// in must therefore be remembered, or the "r" of the other macro would be taken for plain text.
TEST_F(Flow, EveryCallerOfAMacroThatEndsInTheGraphMenuGoesOnThere) {
  rig_.Translate(WorksheetBuilder()
                     .Macro("\\A", "A1", {"{C1}r"})
                     .Macro("\\B", "B1", {"{C1}r"})
                     .Label("C1", "{alt}cwc"));
  EXPECT_EQ(rig_.Column("A1"), Texts{"{C1}{sketch-again}"});
  EXPECT_EQ(rig_.Column("B1"), Texts{"{C1}{sketch-again}"});
}

}  // namespace
}  // namespace qx::test
