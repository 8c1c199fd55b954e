// Reading and rewriting the bytes of a .WK1 or .WK3 file. docs/macro-translator.md has the records.

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "translator/base/cancel.h"
#include "translator/base/reporter.h"
#include "translator/worksheet/worksheet.h"

namespace qx::translator {

// Collects the text cells and the named ranges, and makes the worksheet's group the current one.
// Gives nothing after Cancel, and after reporting a file that is no worksheet or has a password.
std::optional<Worksheet> XlReadWorksheet(std::string_view file, Reporter& reporter,
                                         const CancelCheck& cancelled = NeverCancelled);

// The file from which `cells` were read, with the new text in each translated label. Every other
// byte is as it was.
std::string XlWriteWorksheet(std::string_view file, const CellStore& cells);

}  // namespace qx::translator
