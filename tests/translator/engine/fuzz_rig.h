// What the translator's fuzz targets share.

#pragma once

#include <cstdlib>
#include <string_view>

#include "translator/engine/engine.h"

namespace qx::test {

inline void Require(bool condition) {
  if (!condition) std::abort();
}

// Translates a worksheet file, if it is one, and requires that the rewritten file reads back with
// the same texts. Work that goes on for long is cancelled, as a user would.
void TranslateAndReadBack(translator::Engine& engine, translator::Reporter& reporter,
                          std::string_view file);

// Dumps the engine's models, requires of `complete` ones that they compile to a file which reads
// back the same, and translates macros with them that try all kinds of key.
void ExerciseModels(translator::Engine& engine, translator::Reporter& reporter,
                    bool complete = true);

}  // namespace qx::test
