// Where a driver's message file is looked for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qx {

enum class MessageSearch : uint8_t {
  kFirstThatExists,  // PDXDRV's.
  kFirstThatOpens,   // IFXDRV's, which also gives up when there is no PATH.
};

// The DOS path of the file `module`.ri in the first of these places that has it: the directory of
// the loaded module, the "Program Path" of [Quarrix] in KELVO.INI (the root of the current drive if
// that is empty), each directory of PATH, and the current directory. Its contents do not count.
std::optional<std::string> FindMessageFile(std::string_view module, MessageSearch search);

}  // namespace qx
