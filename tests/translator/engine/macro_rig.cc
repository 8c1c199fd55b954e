/*
 * Loads two model texts into an engine, then runs worksheets from a builder through it and reads
 * the cells back. Translate replaces the worksheet kept in the rig, and Column looks at that one,
 * so it must be called after Translate.
 */
#include "tests/translator/engine/macro_rig.h"

#include <stdexcept>

#include "build_paths.h"
#include "tests/common/files.h"
#include "translator/model/keywords.h"
#include "translator/worksheet/worksheet_file.h"

namespace qx::test {

using namespace translator;

std::string SampleProductModel() { return ReadFile(QX_BIN_DIR "/CVXWR1X.PML"); }
std::string SampleTranslateModel() { return ReadFile(QX_BIN_DIR "/CVXWR1X.TML"); }

// Rows come from the engine's own keyword table, so a keyword added there is covered here too.
std::string StandardKeys() {
  std::string statements = "define BlankCellNoOperation \"{--}\"\n";
  for (const KeywordRow& row : KeywordTable::rows()) {
    statements += Format("key %s \"%s\"\n", {row.name, row.name});
  }
  return statements;
}

MacroRig::MacroRig(std::string_view product_model, std::string_view translate_model) {
  // The product model goes first; if it fails, the other is not parsed. The exception carries what
  // the parser logged.
  if (!engine.XlParseProductModel(product_model) ||
      !engine.XlParseTranslateModel(translate_model)) {
    throw std::invalid_argument(log);
  }
}

void MacroRig::Translate(const WorksheetBuilder& builder) {
  log.clear();
  boxes.clear();
  // value() throws if the built bytes do not read as a worksheet.
  worksheet_ = XlReadWorksheet(builder.Build(), reporter).value();
  engine.XlTranslateMacros(worksheet_);
}

Texts MacroRig::Column(std::string_view first_cell) {
  Texts texts;
  for (CellAddress at = At(first_cell); const CellNode* cell = worksheet_.cells.XlFindCell(at);
       ++at.row) {
    // A cell without a new text shows its old one.
    texts.push_back(cell->new_text.value_or(cell->text));
  }
  return texts;
}

Texts MacroRig::TranslateMacro(const Texts& cells) {
  Translate(WorksheetBuilder().Macro("\\A", "A1", cells));
  return Column("A1");
}

}  // namespace qx::test
