// Creating a table from a host's column types.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "paradox/driver/converter.h"
#include "paradox/driver/engine_calls.h"
#include "paradox/driver/status_frame.h"
#include "paradox/engine/engine.h"

namespace qx::paradox {

struct NewField {
  std::string name;  // In the database's code page.
  uint8_t type;      // A value type, which may be a key form.
  uint16_t width;    // Counts for a text only.
};

struct TableDefinition {
  std::vector<NewField> fields;
  PxSortOrder sort_order = kPxSortAscii;
  int version = kPxVersion35;
};

// Replaces a table of that name, if there is one. `converter` is the database's.
bool PdxCreateEngineTable(PdxStatusFrame& frame, const TableSite& site,
                          const TableDefinition& definition, Converter converter);

}  // namespace qx::paradox
