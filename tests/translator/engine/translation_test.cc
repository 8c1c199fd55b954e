// The main road: a macro walks a menu and a dialog, and a rule writes the new command.

#include <gmock/gmock.h>

#include "tests/translator/engine/macro_cases.h"
#include "translator/worksheet/worksheet_file.h"

namespace qx::test {
namespace {

using namespace translator;

// {alt}fsnabc~ goes through f and s into Save, where n takes abc. The one ~ both ends that text
// and chooses o through SubDefault, so the path is /fsnAo, with A for the typed text.
// BlankCellNoOperation fills a cell whose keys have all been used up.
constexpr std::string_view kProductModel = R"m(key alt "alt"
key esc "esc"
key branch "branch"
key quit "quit"
define BlankCellNoOperation "{--}"
menu Main
f sub(File)
endmenu
menu File
n Term(-1)
s sub(Save),SubDefault("o")
endmenu
dialog Save
n GetFile(0),pop(),Fallback("{keep}")
o Term(-1)
endmenu
)m";

constexpr std::string_view kTranslateModel = R"m(xlate "/fn" MapTo(""),Emit("{fresh}")
xlate "/fsnAo" MapTo(""),Emit("{store |^A}")
)m";

const std::string kLetters(600, 'a');

// A command spread over two cells writes its output in the cell where it ends, and the first gets
// the filler. A macro that stops inside Save falls back to {keep}, and what follows {quit} in its
// cell is dropped.
const std::vector<MacroCase> kMacros = {
    {{"{alt}fsnabc~"}, {"{store \"abc\"}"}},
    {{"{alt}fsnab", "c~"}, {"{--}", "{store \"abc\"}"}},
    {{"{alt}fsnabc{esc}"}, {"{--}"}},
    {{"{alt}f{esc}fn"}, {"{fresh}"}},
    {{"{alt}fs"}, {"{keep}"}, {kInaccurate, kManually}},
    {{"{alt}fz"}, {"{--}"}, {"[A:A1] Unknown menu key [z] -- it is ignored", kManually}},
    {{"{branch nowhere}"},
     {"{branch nowhere}"},
     {"[A:A1] Destination for branch is invalid or missing"}},
    {{"{quit}rest"}, {"{quit}"}},
    {{"{quit}{alt}fn"}, {"{quit}"}},
    {{kLetters}, {kLetters}, {kTooLong}},
};

TEST(Translation, RewritesMenuCommandsAndKeepsTheRest) {
  MacroRig rig(kProductModel, kTranslateModel);
  ExpectTranslations(rig, kMacros);
}

// The second rig starts from empty models, so whatever it knows has come through the compiled
// bytes.
TEST(Translation, IsTheSameFromTheCompiledModel) {
  const std::string compiled = MacroRig(kProductModel, kTranslateModel).engine.XlWriteModFile();
  MacroRig rig("", "");
  ASSERT_TRUE(rig.engine.XlReadModFile(compiled));
  ExpectTranslations(rig, kMacros);
}

TEST(Translation, EmitsNothingForAWholePathWithoutMapTo) {
  MacroRig rig(kProductModel, R"m(xlate "/fn" Emit("{fresh}"))m");
  ExpectTranslations(rig, {{{"{alt}fn"}, {"{--}"}}});
}

// Text at the start of a cell makes a label, in which {alt} is not a menu key until ~ ends it or a
// new cell begins. Of three escapes one is spent on leaving the command, and the other two are
// written. A second {alt} inside the dialog first brings out its fallback.
TEST(Translation, TellsKeysFromText) {
  MacroRig rig(kProductModel, kTranslateModel);
  ExpectTranslations(
      rig, {
               {{"{ALT \"F\"}N"}, {"{fresh}"}},
               {{"/fn~{alt}fn"}, {"/fn~{fresh}"}},
               {{"label{alt}fn"}, {"label{alt}fn"}},
               {{"label", "{alt}fn"}, {"label", "{fresh}"}},
               {{"{alt}fn\x02\xA4~"}, {"{fresh}\x02\xA4~"}},  // Byte 2 begins a character here.
               {{"{alt}fsn\x02\xA4~"}, {"{store \"\x02\xA4\"}"}},
               {{"{alt}fs{esc 3}"}, {"{esc 2}"}},
               {{"{alt}fs{alt}fn"}, {"{keep}{fresh}"}, {kInaccurate}},
               {{"{alt}fn{quit}{alt}fn", "{alt}fn"}, {"{fresh}{quit}", "{alt}fn"}},
           });
}

// This model defines no BlankCellNoOperation, so nothing can stand in for the keys that cancelled
// out.
TEST(Translation, WarnsOfABlankCellThatTheModelCannotFill) {
  MacroRig rig("key alt \"alt\"\nkey esc \"esc\"\nmenu Main\nendmenu", "");
  ExpectTranslations(rig, {{{"{alt}{esc}"}, {""}, {"[A:A1] Translation creates a blank cell"}}});
}

// The cell holds a formula, not a label, so the new text is given in the log for the user to
// enter.
TEST(Translation, WarnsOfAStringFormulaAndGivesItsNewText) {
  MacroRig rig(kProductModel, kTranslateModel);
  rig.Translate(WorksheetBuilder().Name("\\A", "A1").StringFormula("A1", "{alt}fn"));
  EXPECT_EQ(rig.LogLines(),
            (Texts{"[A:A1] Macro may be self-modifying -- cannot translate string formula",
                   "[A:A1] {fresh}"}));
}

TEST(Translation, StopsAtCancel) {
  MacroRig rig(kProductModel, kTranslateModel);
  const std::string file = WorksheetBuilder().Macro("\\A", "A1", Texts(1000, "{alt}fn")).Build();
  Worksheet worksheet = XlReadWorksheet(file, rig.reporter).value();
  int checks = 0;
  // The first 20 checks answer no and the 21st answers yes. That lets A1 finish but comes before
  // A10, although 1000 cells are waiting.
  rig.engine.XlTranslateMacros(worksheet, [&] { return ++checks > 20; });
  EXPECT_TRUE(worksheet.cells.XlFindCell(At("A1"))->new_text);
  EXPECT_FALSE(worksheet.cells.XlFindCell(At("A10"))->visited);
}

TEST(Translation, TracesTheWayToItsResult) {
  MacroRig rig(kProductModel, kTranslateModel);
  rig.reporter.set_tracing(true);
  rig.TranslateMacro({"{alt}fn"});
  // Tracing writes more lines than these, so the test asks for a superset, which also leaves their
  // order open.
  EXPECT_THAT(rig.LogLines(), ::testing::IsSupersetOf({
                                  "Translating [A:A1] [{alt}fn]",
                                  "Mode [ModeMenu]  Menu [File]  Class[ClassKey]  Value[255]",
                                  "Selected match (/fn)",
                                  "[A:A1] [{alt}fn] to [{fresh}]",
                              }));
}

}  // namespace
}  // namespace qx::test
