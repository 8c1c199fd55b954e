// What the translator knows of one worksheet.

#pragma once

#include <vector>

#include "translator/worksheet/cell_store.h"
#include "translator/worksheet/ranges.h"

namespace qx::translator {

struct Worksheet {
  CellStore cells;
  NamedRanges names;

  // Only a macro that starts in one of these is translated.
  std::vector<RangeRecord> activate_ranges = {DefaultActivateRange()};
};

}  // namespace qx::translator
