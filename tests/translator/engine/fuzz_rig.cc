/*
 * Puts a worksheet through reading, translating, logging and writing, then reads the result back
 * and aborts the process if a cell was lost or has a text it should not have. Models are tried in
 * the same way: dumped, compiled, read back and then used on a fixed worksheet.
 */
#include "tests/translator/engine/fuzz_rig.h"

#include <optional>
#include <string>

#include "tests/translator/common/worksheet_builder.h"
#include "translator/worksheet/listing.h"
#include "translator/worksheet/worksheet_file.h"

namespace qx::test {
namespace {

using namespace translator;

constexpr int kChecksBeforeCancel = 3000;

// The macros move through menus by letters, arrows, {tab} and {esc}, with a call, a condition and
// two bytes outside ASCII among them.
std::string WorksheetOfAllKeys() {
  return WorksheetBuilder()
      .Macro("\\A", "A1", {"{alt}aab", "c~{alt a}b {del}c{if x}{tab}{end}~", "{alt}ba{C1}{esc 2}"})
      .Macro("\\B", "B1", {"{alt}{down 2}{right}{up}{left}{home}{backtab}.{alt b}~~{beep}a{calc}"})
      .Macro("\\C", "C1", {"{alt}bb{ce}{name}\x02\xA4{down}{esc}{alt}ab{alt c}a"})
      .Build();
}

}  // namespace

void TranslateAndReadBack(Engine& engine, Reporter& reporter, std::string_view file) {
  std::optional<Worksheet> worksheet = XlReadWorksheet(file, reporter);
  // Input that is not a worksheet is no failure.
  if (!worksheet) return;
  int checks = 0;
  // The count stands in for the user: from check 3001 on the answer is to cancel, which bounds the
  // time for one input.
  engine.XlTranslateMacros(*worksheet, [&checks] { return ++checks > kChecksBeforeCancel; });
  XlLogWorksheet(*worksheet, reporter);
  XlReportCells(*worksheet, reporter, NeverCancelled);

  std::optional<Worksheet> reread =
      XlReadWorksheet(XlWriteWorksheet(file, worksheet->cells), reporter);
  Require(reread.has_value());
  for (const auto& [sheet, columns] : worksheet->cells.sheets()) {
    for (const auto& [column, cells] : columns) {
      for (const auto& [row, cell] : cells) {
        const CellNode* written = reread->cells.XlFindCell(cell.address);
        Require(written != nullptr);
        // A cell may keep its old text although a new one exists. Where there is no new text the
        // second comparison is false, so the old one must be there.
        Require(written->text == cell.text || written->text == cell.new_text);
      }
    }
  }
}

void ExerciseModels(Engine& engine, Reporter& reporter, bool complete) {
  engine.XlDumpModels();
  if (complete) {
    const std::string compiled = engine.XlWriteModFile();
    // Models are compared by compiling them again. The macros below run after this reading.
    Require(engine.XlReadModFile(compiled) && engine.XlWriteModFile() == compiled);
  }
  TranslateAndReadBack(engine, reporter, WorksheetOfAllKeys());
}

}  // namespace qx::test
