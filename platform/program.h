// Starting another program. The file `name` is the program NAME.EXE.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace qx::platform {

// Starts the program at a DOS path and gives its process id without waiting for it. No shell takes
// part: each argument arrives as it is. The program gets this process's environment and standard
// handles, and starts in the current directory. Gives kFileNotFound, kPathNotFound, kAccessDenied
// or kBadFormat.
Result<int> StartProgram(std::string_view path, const std::vector<std::string>& arguments = {});

}  // namespace qx::platform
