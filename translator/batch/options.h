// The translator's command line.

#pragma once

#include <string_view>

namespace qx::translator {

struct Options {
  bool trace = false;         // Trace lines go to the log.
  bool dump_models = false;   // So do the models, before each file.
  bool compile_only = false;  // Write the compiled model and stop.
  bool text_models = false;   // Read the text models even if there is a compiled one.

  bool operator==(const Options&) const = default;
};

// The whole line is one option. Anything else sets none.
Options ParseCommandLine(std::string_view line);

}  // namespace qx::translator
