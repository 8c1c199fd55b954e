// A macro may fill in a dialog's fields in any order, and more than once. A rule is written for one
// order only.

#pragma once

#include "translator/engine/context.h"

namespace qx::translator {

// Rewrites the dialog part of the path with the fields in the order of their elements, and only the
// last setting of each. The part ends before a key that no element answers.
void XlCanonicalDialogPath(TranslationContext& ctx);

}  // namespace qx::translator
