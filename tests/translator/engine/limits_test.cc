// Macros that are too long or too deep, and models that go round in circles.

#include <gmock/gmock.h>

#include "tests/translator/engine/macro_cases.h"

namespace qx::test {
namespace {

using ::testing::Contains;

std::string Repeated(std::string_view text, int count) {
  std::string repeated;
  while (count-- > 0) repeated += text;
  return repeated;
}

// 511 characters fit. {fresh} before them makes 518, and then the whole original text comes back,
// including the command that was already translated. Keys after {quit} are dropped before they can
// count.
TEST(Limits, ACellWhoseTranslationOverflowsKeepsItsWholeTextWithOneMessage) {
  MacroRig rig(SampleProductModel(), SampleTranslateModel());
  const std::string full(511, 'a');
  const std::string wide = Repeated("\x02\xA4", 300);
  ExpectTranslations(rig, {
                              {{full}, {full}},
                              {{wide}, {wide}, {kTooLong}},
                              {{"{quit}" + full}, {"{quit}"}},
                              {{"{alt}fn" + full}, {"{alt}fn" + full}, {kTooLong}},
                              {{"{alt}fna" + wide + "b"}, {"{alt}fna" + wide + "b"}, {kTooLong}},
                          });
}

// The prompt keeps 127 of 200 characters and the command is still written. A path that is too long
// gives no command, so the cell gets the text for blank cells. Either way there is one message,
// not one for each key that did not fit.
TEST(Limits, WhatAPromptOrThePathCannotHoldIsReportedOnce) {
  MacroRig rig(SampleProductModel(), SampleTranslateModel());
  ExpectTranslations(rig, {
                              {{"{alt}fsn" + std::string(200, 'a') + "~"},
                               {"{store \"" + std::string(127, 'a') + "\"}"},
                               {kManually}},
                              {{"{alt}fs" + Repeated("{alt n}a", 20) + "~"}, {"{--}"}, {kManually}},
                          });
}

// Each condition leaves its false side, the next cell, one level deeper. The 99th cell is still
// translated; the 100th reaches the limit and keeps its text, with a single box for the whole
// macro.
TEST(Limits, NestingEndsWithAnErrorAndLosesNoText) {
  MacroRig rig(SampleProductModel(), SampleTranslateModel());
  const Texts translated = rig.TranslateMacro(Texts(101, "{if B1}{alt}fn"));
  EXPECT_EQ(translated[98], "{if B1}{fresh}");
  EXPECT_EQ(translated[99], "{if B1}{alt}fn");
  EXPECT_EQ(rig.boxes, Texts{"Context stack depth was exceeded"});

  // Each condition takes copies of the dialog's two buffers.
  Texts cells(70, "{if B1}{quit}");
  // The first cell opens a dialog and fills a field, so from here on there are buffers to copy.
  // They run out before the context stack does, within 70 cells.
  cells.front() = "{alt}emtB2{if B1}{quit}";
  EXPECT_EQ(rig.TranslateMacro(cells)[62], "{if B1}{quit}");
  EXPECT_EQ(rig.boxes, Texts{"Buffer stack was exceeded"});
}

// The circles are of several kinds: a menu or box that contains itself, a rule that puts back the
// keys it matched, and one that also adds to them. The test ends only if the engine notices each
// of them.
TEST(Limits, CircularModelsAskForTheCellToBeCompletedByHand) {
  MacroRig rig(StandardKeys() + R"m(
menu Main
a sub(Loop)
c sub(Combo)
endmenu
menu Loop
l sub(Loop)
r Term(-1)
k pop(),SetKeys("s")
endmenu
combobox Combo
c sub(Combo)
endmenu)m",
               R"m(
xlate "{calc}" Replace("{calc}")
xlate "{abs}" Replace("{abs}x")
xlate "/ar" Replace("{alt}ar"))m");
  for (const char* keys : {"{calc}", "{abs}", "{alt}ar", "{alt}as{esc 2}",
                           "{alt}al{down}{right}{quit}", "{alt}cc{quit}"}) {
    rig.TranslateMacro({keys});
    EXPECT_THAT(rig.LogLines(), Contains(kManually)) << keys;
  }
}

// From 32767 down to 1 takes 32,766 rounds, so a limit on rounds that is meant to stop circles
// must lie above that.
TEST(Limits, TheLargestRepeatCountIsNotTakenForACircle) {
  MacroRig rig(StandardKeys(), R"m(xlate "{down}" Replace(""))m");
  // Each round replaces one repeat, down to the last, whose count of 1 the rule does not match.
  ExpectTranslations(rig, {{{"{down 32767}x"}, {"{down 1}x"}}});
}

// All the keys are dropped, which leaves the cell empty; "{--}" is what StandardKeys defines for
// that.
TEST(Limits, KeysDoNothingWithoutAMenu) {
  MacroRig rig(StandardKeys(), "");
  ExpectTranslations(rig, {{{"{alt}a. ~{down}{esc}"}, {"{--}"}, {kManually}}});
}

}  // namespace
}  // namespace qx::test
