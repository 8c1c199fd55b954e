// Reads the statements of a text model, as docs/model-language.md describes them.

#pragma once

#include <string_view>

#include "translator/base/reporter.h"
#include "translator/model/model.h"

namespace qx::translator {

// Each adds the statements of `text` to `model`; either file may hold any of them. At the first
// error it reports the line and gives false, which leaves `model` incomplete.
bool XlParseProductModel(std::string_view text, Model& model, Reporter& reporter);
bool XlParseTranslateModel(std::string_view text, Model& model, Reporter& reporter);

}  // namespace qx::translator
