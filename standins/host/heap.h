// The host's memory manager. It knows every block, so that it can tell on whoever misuses one.
#pragma once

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

  // These are the entries of `HostServices`. A call that names no block, or gives a wrong size, is
  // refused and noted as a fault. Handles are never used twice.
  HostRef Alloc(uint32_t size);
  bool Free(HostRef ref, uint32_t size);
  void* Lock(HostRef ref);
  void* AllocFixed(uint32_t size);
  bool FreeFixed(void* data, uint32_t size);

  size_t block_count() const { return by_address_.size() + by_handle_.size(); }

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
  };
  using Blocks = std::unordered_map<uintptr_t, Block>;

  Block NewBlock(uint32_t size);
  bool Remove(Blocks& blocks, uintptr_t key, uint32_t size);

  MemoryMode mode_;
  Blocks by_address_;
  Blocks by_handle_;
  size_t serial_ = 0;
  std::string faults_;
};

}  // namespace qx::host
