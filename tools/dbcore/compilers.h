// From keyed sources to the files that DBCORE reads. Both throw SourceError for what such a file
// cannot hold.
#pragma once

#include <string>
#include <vector>

#include "tools/dbcore/keyed_source.h"

namespace qx::tools {

// The keys are pattern numbers from -90 to 112, and "capabilities", whose value is their names with
// blanks between them. An empty value makes a pattern absent.
std::string CompileTemplate(const std::vector<Entry>& entries);

std::string CompileMessages(const std::vector<Entry>& entries);

}  // namespace qx::tools
