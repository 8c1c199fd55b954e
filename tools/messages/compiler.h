// Turns the readable source of a message file into the file. docs/message-files.md has both forms.
#pragma once

#include <istream>

#include "platform/bytes.h"

namespace qx::tools {

// Throws std::runtime_error, which names the line where there is one, for a faulty source.
Bytes CompileMessages(std::istream& source);

}  // namespace qx::tools
