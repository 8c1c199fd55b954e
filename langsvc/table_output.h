// Turning what a table holds for a character into the bytes of a result.

#pragma once

#include <optional>

#include "langsvc/lookup.h"
#include "langsvc/table.h"

namespace qx::langsvc {

// The result for an entry of `entry_size` bytes in a body with the output format `format`.
ShortText ClsWriteOutput(const char* entry, size_t entry_size, Format format,
                         OptimizationGroup target_group);

// The result of an arithmetic section for `code`. Nothing when the section divides by zero or
// shifts by 32 or more.
std::optional<ShortText> Calculate(TableSection section, uint32_t code, Format format,
                                   OptimizationGroup target_group);

// `character`, which starts with its group byte if it has a group, as a text with the optimization
// group `group` spells it.
std::string_view WithGroupImplied(std::string_view character, OptimizationGroup group);

}  // namespace qx::langsvc
