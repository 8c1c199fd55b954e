// What the engine knows about an open table.

#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "paradox/engine/block_file.h"
#include "paradox/engine/header.h"
#include "paradox/engine/memo_file.h"
#include "paradox/engine/memory.h"

namespace qx::paradox {

struct PxIndexHandle;

constexpr uint16_t PX_HANDLE_MAGIC = 0x263A;

// The start of every handle, which tells an open one from anything else.
struct Handle : EngineObject {
  Handle() = default;
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { magic = 0; }

  volatile uint16_t magic = PX_HANDLE_MAGIC;  // Volatile, or the last store would be dropped.
};

inline bool IsOpen(const Handle* handle) {
  return handle != nullptr && handle->magic == PX_HANDLE_MAGIC;
}

// Where a record is. All 0 is no record.
struct Position {
  int32_t record = 0;
  BlockNumber block = 0;
  int index = 0;  // In the block.
};

struct PxTableHandle : Handle {
  PxTableHandle(BlockStore store, const ChainState& state, int buffer_count)
      : blocks(std::move(store), state, buffer_count) {}

  int record_size() const { return blocks.layout().item_size; }
  int32_t record_count() const { return blocks.state().item_count; }
  bool Fits(ByteView record_buffer) const { return std::ssize(record_buffer) >= record_size(); }

  // Null for a number that is no field's.
  const TableField* FindField(int number) const {
    return number >= 1 && number <= std::ssize(fields) ? &fields[number - 1] : nullptr;
  }

  BlockFile blocks;
  EngineString path;
  EngineVector<TableField> fields;
  int key_count = 0;
  uint8_t sort_order = 0;  // The mark in the header.
  bool is_heap = false;
  bool any_type = false;  // It was opened with kPxAnyType.
  bool shared = false;
  bool read_only = false;

  // In a shared table: what is in memory may differ from the files, whatever the change stamp says.
  bool needs_reread = true;
  // Whether to look for what a writer that stopped halfway may have left, before the next
  // operation: in the whole table, or only where a writer that stopped after it wrote the head
  // shows.
  bool needs_check = true;
  bool needs_quick_check = false;
  bool verified = false;  // Checked whole since it was opened.
  bool damaged = false;   // Its last check met damage: it is not to be changed.

  Position current;  // The record last read or changed, from which the next is usually near.
  PxIndexHandle* index = nullptr;
  std::optional<PxMemoState> memo;
};

struct KeyedCursor {
  enum class State {
    kNotPositioned,
    kBeforeFirst,
    kOnRecord,
    kAtKey,  // Only `key` says where it stands; that record may have moved or gone.
    kAfterLast,
  };

  State state = State::kNotPositioned;
  Position position;
  EngineVector<std::byte> key;

  void MoveTo(const Position& to, ByteView record) {
    state = State::kOnRecord;
    position = to;
    CopyBytes(record.first(key.size()), key);
  }
};

struct PxIndexHandle : Handle {
  PxIndexHandle(BlockStore store, const ChainState& state, int buffer_count)
      : blocks(std::move(store), state, buffer_count) {}

  BlockFile blocks;
  std::unique_ptr<PxTableHandle> table;
  KeyedCursor cursor;
  // The index disagrees with a table that may only be read, so it cannot be built again: reads
  // follow the chain instead.
  bool unusable = false;
};

}  // namespace qx::paradox
