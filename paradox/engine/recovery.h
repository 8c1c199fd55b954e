// Setting a table right after a writer stopped in the middle of a change.
//
// A change writes a table's new blocks first, then the blocks of the chain that link to them, then
// the blocks that have left the chain, and its head last; the index follows the table. So what a
// stopped writer leaves is a chain that is whole when it is followed forward from the first block,
// behind a head that may lag, beside backward links that may lag, and an index that may lag the
// table. The chain forward is taken as the truth: the head and the backward links are set from it,
// and an index that disagrees with it in any way is built anew from it, since it holds nothing that
// the table does not.
//
// Damage that no stopped change leaves (a block that makes no sense, a link beyond the end of the
// file, a chain that runs in a circle) is PXE_CORRUPT, and then nothing is written.

#pragma once

#include "paradox/engine/handles.h"

namespace qx::paradox {

// A quick look at the heads and the top of the index for signs of a change that was cut short.
PxResult<bool> LooksInterrupted(PxTableHandle& table);

// Checks the whole table and its index from the files and sets right what a stopped change left,
// in the files if the table may be changed and otherwise in memory only. Answers whether there was
// anything to set right. The table must have no changes that are still to be written.
PxResult<bool> Recover(PxTableHandle& table);

// Recovers if the quick look calls for it, and gives what the recovery met, damage included.
PxResultCode RecoverIfInterrupted(PxTableHandle& table);

// The codes with which an operation meets blocks that disagree with each other or with the heads.
inline bool IsDamage(PxResultCode code) { return code == PXE_CORRUPT || code == PXE_BAD_INDEX; }

}  // namespace qx::paradox
