// The command line that both compilers have: OUTPUT SOURCE...
#pragma once

#include <string>
#include <vector>

#include "tools/dbcore/keyed_source.h"

namespace qx::tools {

using Compiler = std::string (*)(const std::vector<Entry>& entries);

// Returns the exit status. A flaw in a source is reported, and leaves the output as it was.
int RunCompiler(Compiler compile, int argc, char** argv);

}  // namespace qx::tools
