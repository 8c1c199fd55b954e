// The tables that are compiled into the library. tools/langtables writes their definitions.

#pragma once

#include "langsvc/table_format.h"

namespace qx::langsvc {

// Table n is at index n - 1.
extern const unsigned char* const kTableResources[directory::kTableCount];
extern const unsigned char kDirectoryResource[directory::kPaddedSize];

// Serves every record that has no lead-byte table. The directory does not list it.
extern const unsigned char kLeadByteResource[];

}  // namespace qx::langsvc
