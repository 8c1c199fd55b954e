// Having the SQL generator write a statement for a connection.
//
// The text goes into a block of an estimated size. If it does not fit, it is written once more into
// a larger one, and then given up.
#pragma once

#include <cstddef>
#include <functional>
#include <span>

#include "odbc/connection.h"
#include "odbc/driver_settings.h"
#include "sqlgen/statements.h"

namespace qx::odbc {

// The room that every estimate gives to a statement's keywords and its table.
inline constexpr size_t kBaseEstimate = 100;

// The room for the tree at `root` in an array of nodes; 0 if there is no array.
size_t EstimateTree(HostMemory memory, HostRef nodes, int16_t root = 0);

// No more than the host's largest block.
size_t BoundByHost(const HostServices& host, size_t size);

struct BufferPlan {
  size_t size;
  size_t retry_factor = 2;  // 1 for no second attempt.
};

using Builder = std::function<sqlgen::GenCode(const sqlgen::Dialect&, std::span<char> buffer)>;

// Gives the block with the NUL-terminated ANSI text, or ends the slot.
//
// `tables` are the statement's own, which `build` must read from there. For the dBASE driver they
// are named by their paths while it runs, and the host's names lose their extensions for good.
HostBlock Generate(OdbConnection& connection, std::span<TableRef> tables, BufferPlan plan,
                   const Builder& build);

// Applies the section [functions]. It holds for every database until the module is unloaded.
void OdbReplaceFunctionTokens(const DriverSettings& settings);

}  // namespace qx::odbc
