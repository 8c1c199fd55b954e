// The host's memory manager. It knows every block, so that it can tell on whoever misuses one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>

#include "quarrix/host_services.h"

namespace qx::host {

enum class MemoryMode : uint16_t { kFixed = MEMORY_MODE_FIXED, kHandle = MEMORY_MODE_HANDLE };

class Heap {
 public:
  static constexpr uint32_t kMaxAllocation = 0x7FFFFFFF;

  explicit Heap(MemoryMode mode) : mode_(mode) {}

  // 0 in fixed mode. In handle mode it is not, and 0 is no handle either.
  HostRef null_ref() const { return mode_ == MemoryMode::kFixed ? 0 : kNullHandle; }

  // What a block's kinds read before anyone gave one, and what Lock takes for "note no kind".
  static constexpr int16_t kNoKind = -1;

  // These are the entries of `HostServices`. A call that names no block, or gives a wrong size, is
  // refused and noted as a fault. Handles are never used twice. Alloc keeps `kind` with the block,
  // and Lock keeps its `kind` there too, as the block's last.
  HostRef Alloc(uint32_t size, int16_t kind);
  bool Free(HostRef ref, uint32_t size);
  void* Lock(HostRef ref, int16_t kind = kNoKind) {
    // A fixed reference is its address, so only a lock that notes a kind needs to find its block.
    if (mode_ == MemoryMode::kFixed && kind == kNoKind) return reinterpret_cast<void*>(ref);
    Recent& recent = recent_[RecentIndex(ref)];
    Block* block = recent.ref == ref && recent.block != nullptr ? recent.block : Find(ref, recent);
    if (block == nullptr) return LockOfNoBlock(ref);
    if (kind != kNoKind) block->lock_kind = kind;
    return block->data.get();
  }
  void* AllocFixed(uint32_t size);
  bool FreeFixed(void* data, uint32_t size);

  size_t block_count() const { return by_address_.size() + by_handle_.size(); }

  // The kinds kept with a block that is allocated now; kNoKind for any other reference.
  int16_t AllocationKind(HostRef ref) const;
  int16_t LockKind(HostRef ref) const;

  // A line for each fault so far, and for each block that is still allocated.
  std::string Problems() const;

 private:
  static constexpr HostRef kNullHandle = 0xFFFF;

  struct FreeBytes {
    void operator()(void* data) const { std::free(data); }
  };
  struct Block {
    std::unique_ptr<void, FreeBytes> data;
    uint32_t size;
    size_t serial;  // Counts allocations from 1, so that a report says which one leaked.
    int16_t allocation_kind = kNoKind;
    int16_t lock_kind = kNoKind;
  };
  using Blocks = std::unordered_map<uintptr_t, Block>;

  // Modules lock the same few blocks on every call, so each lock first asks a small table of the
  // blocks locked last, indexed by reference. A block leaves it when it is freed.
  struct Recent {
    HostRef ref = 0;
    Block* block = nullptr;
  };
  static constexpr size_t kRecentCount = 256;
  static size_t RecentIndex(HostRef ref) { return (ref ^ ref >> 8) % kRecentCount; }
  // Finds the block to lock, and puts it in `recent`.
  Block* Find(HostRef ref, Recent& recent);
  void* LockOfNoBlock(HostRef ref);

  Block NewBlock(uint32_t size);
  Blocks& BlocksOfRefs() { return mode_ == MemoryMode::kFixed ? by_address_ : by_handle_; }
  const Blocks& BlocksOfRefs() const {
    return mode_ == MemoryMode::kFixed ? by_address_ : by_handle_;
  }
  const Block* Find(HostRef ref) const;
  bool Remove(Blocks& blocks, uintptr_t key, uint32_t size);

  MemoryMode mode_;
  Blocks by_address_;
  Blocks by_handle_;
  std::array<Recent, kRecentCount> recent_{};
  size_t serial_ = 0;
  std::string faults_;
};

}  // namespace qx::host
