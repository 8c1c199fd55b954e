// A worksheet as the trace shows it.

#pragma once

#include <cstddef>

#include "translator/base/cancel.h"
#include "translator/base/reporter.h"
#include "translator/worksheet/worksheet.h"

namespace qx::translator {

// The length of the log's lines of "-".
inline constexpr size_t kLogRuleLength = 71;

// Logs the activate ranges, the named ranges, and which sheets and columns have cells.
void XlLogWorksheet(const Worksheet& worksheet, Reporter& reporter);

// Logs every cell with its old and new text.
void XlReportCells(const Worksheet& worksheet, Reporter& reporter, const CancelCheck& cancelled);

}  // namespace qx::translator
