// What is done to the files of a table that is not open.
#pragma once

#include <optional>

#include "paradox/driver/engine_calls.h"
#include "paradox/driver/status_frame.h"

namespace qx::paradox {

// Checks that the table's files are there and may be written, and gives its kPxTable flags.
// PdxStatus::kAccessDenied says that it may still be possible to read them.
std::optional<int> PdxCheckTableFiles(PdxStatusFrame& frame, const TableSite& site);

// Checks that the table has a known sort order, and its index the same.
bool PdxCheckSortOrders(PdxStatusFrame& frame, const TableSite& site, bool is_keyed);

// Deletes the table and its primary index. Its memo file and any others stay.
bool PdxDeleteTableFiles(PdxStatusFrame& frame, const TableSite& site);

// Both use the site's password, and hold a full lock while they work.
bool PdxProtectTable(PdxStatusFrame& frame, const TableSite& site);
bool PdxUnprotectTable(PdxStatusFrame& frame, const TableSite& site);

bool PdxSetWriteProtection(PdxStatusFrame& frame, const TableSite& site, bool on);

}  // namespace qx::paradox
