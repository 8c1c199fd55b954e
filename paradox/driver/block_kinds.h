// The kind that the driver names to the host when it allocates or locks a block of host memory, so
// that a host can keep blocks of one kind together.
#pragma once

#include <cstdint>

namespace qx::paradox {

// The driver state, query records and column descriptors.
inline constexpr int16_t kRecordKind = 0;
// The database state, catalog scans, the list of character sets and the items of result columns.
inline constexpr int16_t kDatabaseKind = 1;
// The working tables (condition columns, the column map of a row change, the code-page table and
// the message texts) are kept in fixed memory or within a call, so no block has kind 2.
// Texts, the version pair, column buffers and the buffers of an open table.
inline constexpr int16_t kTextKind = 3;

}  // namespace qx::paradox
