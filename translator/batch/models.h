// Finding the models at start-up, and keeping their compiled form.

#pragma once

#include <cstdint>
#include <string_view>

#include "translator/base/reporter.h"
#include "translator/batch/options.h"
#include "translator/engine/engine.h"

namespace qx::translator {

enum class LoadResult : int8_t {
  kFailed = -1,  // A model could not be opened, and an error has been reported.
  kReady = 0,
  kCompiled = 1,  // Compiling was all that the options asked for.
};

// Loads the compiled model if one lies in `program_directory` or along PATH. Otherwise it loads the
// text models from there, and writes the compiled one to the current directory. A text model that
// stops at a statement in error leaves what was read before it, ready for the dialog, and no
// compiled model is written from it.
LoadResult XlLoadModels(Engine& engine, Reporter& reporter, const Options& options,
                        std::string_view program_directory);

}  // namespace qx::translator
