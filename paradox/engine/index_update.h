// Keeping the primary index true to its table. Each function takes an edit on the index's blocks,
// and the path by which the data block was found before it changed.

#pragma once

#include "paradox/engine/chain_edit.h"
#include "paradox/engine/index_search.h"
#include "paradox/engine/records.h"

namespace qx::paradox {

PxResultCode IndexInsertedRecord(ChainEdit& edit, const IndexPath& path,
                                 const InsertedRecord& inserted);

PxResultCode IndexRemovedRecord(ChainEdit& edit, const IndexPath& path,
                                const RemovedRecord& removed);

}  // namespace qx::paradox
