// Going down the primary index to a data block: by key, by record number, or to the first one.

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "paradox/engine/handles.h"

namespace qx::paradox {

// Compares the keys that two records or index entries begin with, in the table's sort order.
int PxCompareKeys(const PxTableHandle& table, ByteView a, ByteView b);

// The bytes that the key fields take up.
size_t KeyLength(const PxTableHandle& table);

struct PathStep {
  BlockNumber block = 0;
  int entry = 0;
};

// The way from the root to a data block. It has no steps if the index has no entries.
struct IndexPath {
  std::array<PathStep, kMaxIndexLevels> taken = {};
  size_t depth = 0;
  BlockNumber data_block = 0;

  std::span<const PathStep> steps() const { return std::span(taken).first(depth); }
};

// The index must have entries.
PxResult<IndexPath> PathToFirstBlock(BlockFile& index);

// Where a key is, or where it belongs.
struct KeyPlace {
  IndexPath path;
  Position position;  // If it is not found, this may be just behind the last record of its block.
  bool found = false;
};

// PXE_BAD_INDEX if the data blocks show that the index has led to the wrong one.
PxResult<KeyPlace> PxSeekKey(PxIndexHandle& index, ByteView key);

// Finds a record by the counts in the index. Nothing if they disagree with each other or with the
// table. `number` must be from 1 to the record count.
PxResult<std::optional<Position>> SeekRecordNumber(PxIndexHandle& index, int32_t number);

}  // namespace qx::paradox
