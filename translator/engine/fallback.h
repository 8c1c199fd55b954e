// What stands in the output for a menu command that the macro begins and does not finish.

#pragma once

#include "translator/engine/context.h"

namespace qx::translator {

// Writes the Fallback of the highlighted element, or else of the nearest one on the way to it, and
// warns of it.
void XlApplyFallback(TranslationContext& ctx);

// A keyword or a subroutine call gives up a menu command that has barely begun, with its fallback.
void AbandonShortCommand(TranslationContext& ctx);

}  // namespace qx::translator
