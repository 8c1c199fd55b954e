// Compiles a pattern file. docs/hyphenation.md describes the source.

#pragma once

#include <string_view>

#include "platform/bytes.h"

namespace qx::mkdict {

// Takes UTF-8. Throws a Refusal for a faulty source, or what the format cannot hold.
Bytes CompilePatterns(std::string_view text);

}  // namespace qx::mkdict
