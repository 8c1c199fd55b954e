// The loaded models as the log shows them.

#pragma once

#include "translator/base/reporter.h"
#include "translator/model/model.h"

namespace qx::translator {

// Logs the defines, procs, menus, rules and aliases, with a warning for a menu whose keys clash.
void XlDumpModels(const Model& model, Reporter& reporter);

}  // namespace qx::translator
