// An engine with models loaded, and short ways to put macros through it.

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/translator/common/recording.h"
#include "tests/translator/common/worksheet_builder.h"
#include "translator/engine/engine.h"

namespace qx::test {

using Texts = std::vector<std::string>;

// The texts of the models that the program comes with.
std::string SampleProductModel();
std::string SampleTranslateModel();

// The start of a product model: every keyword spelt as it is named, and "{--}" for blank cells.
std::string StandardKeys();

// Cell messages, as the log shows them for A:A1.
inline const std::string kManually =
    "[A:A1] The translation of this cell must be completed manually.";
inline const std::string kInaccurate = "[A:A1] The translation may be inaccurate.";
inline const std::string kTooLong = "[A:A1] Translated cell is too long";

class MacroRig : public Recording {
 public:
  // Throws if a model does not load.
  MacroRig(std::string_view product_model, std::string_view translate_model);

  // Translates a worksheet, with the log and the boxes emptied first.
  void Translate(const WorksheetBuilder& builder);

  // What stands in that worksheet now, from `first_cell` down to the first gap.
  Texts Column(std::string_view first_cell);

  // Translates a worksheet whose macro \A has these cells from A1 down, and gives what they become.
  Texts TranslateMacro(const Texts& cells);

  translator::Engine engine{reporter};

 private:
  translator::Worksheet worksheet_;
};

}  // namespace qx::test
