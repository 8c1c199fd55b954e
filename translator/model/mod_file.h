// The compiled model, CVXWR1X.MOD: both models in one file of tagged records. Its layout is in
// docs/model-language.md.

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "translator/model/model.h"

namespace qx::translator {

std::string XlWriteModFile(const Model& model);

// Nothing unless `bytes` are exactly one whole model, with every record in a list of its kind.
std::optional<Model> XlReadModFile(std::string_view bytes);

}  // namespace qx::translator
