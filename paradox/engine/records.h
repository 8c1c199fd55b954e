// Finding, inserting and removing records in the chain of data blocks, for heap and keyed tables
// alike. An edit is one on the table's blocks.

#pragma once

#include <cstdint>
#include <optional>

#include "paradox/engine/chain_edit.h"
#include "paradox/engine/handles.h"

namespace qx::paradox {

// Walks to a record from the nearest of the first, the last and the current one. `number` must be
// from 1 to the record count.
PxResult<Position> PxLocateRecord(PxTableHandle& table, int32_t number);

// The place behind the last record of the last block.
PxResult<Position> LocateEnd(PxTableHandle& table);

struct InsertedRecord {
  Position position;
  Block block;                 // The block that the place was in.
  std::optional<Block> added;  // The new block behind it, if it was full.
};

PxResult<InsertedRecord> PxInsertIntoBlock(ChainEdit& edit, const Position& place, ByteView record);

struct RemovedRecord {
  Position neighbour;              // A record beside the gap, which becomes the current one.
  std::optional<Block> remaining;  // The record's block, unless it was alone there.

  // A table's first block keeps its number: when it is emptied, the records of the second move into
  // it. This is then the number that they had.
  BlockNumber moved_to_first = 0;
};

PxResult<RemovedRecord> PxRemoveFromBlock(ChainEdit& edit, const Position& position);

// Overwrites a record, in an edit of its own, and makes it the current one.
PxResultCode ReplaceRecord(PxTableHandle& table, const Position& position, ByteView record);

}  // namespace qx::paradox
