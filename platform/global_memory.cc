/*
 * Keeps zeroed heap blocks in one table for the process, under 16-bit handles. Allocation adds a
 * block, the other functions look up its handle, and freeing takes it out. A handle that is not in
 * the table leads to null, 0 or false.
 */
#include "platform/global_memory.h"

#include <memory>
#include <new>

#include "platform/internal/handle_table.h"
#include "platform/internal/process_wide.h"

namespace qx::platform {
namespace {

// Sizes are 32-bit numbers to the hosts.
constexpr size_t kMaxBlockSize = INT32_MAX;

struct GlobalBlock {
  std::unique_ptr<std::byte[]> bytes;
  size_t size;
};

using BlockTable = internal::HandleTable<GlobalBlock, 1, UINT16_MAX>;

BlockTable& Blocks() { return internal::ProcessWide<BlockTable>(); }

}  // namespace

GlobalHandle AllocateGlobal(size_t size) {
  if (size == 0 || size > kMaxBlockSize) return 0;
  try {
    // The table numbers from 1, which leaves 0 free to mean failure.
    return Blocks().Add({std::make_unique<std::byte[]>(size), size}).value_or(0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

void* LockGlobal(GlobalHandle handle) {
  const GlobalBlock* block = Blocks().Find(handle);
  return block == nullptr ? nullptr : block->bytes.get();
}

size_t GlobalSize(GlobalHandle handle) {
  const GlobalBlock* block = Blocks().Find(handle);
  return block == nullptr ? 0 : block->size;
}

void* LockGlobalOfSize(GlobalHandle handle, size_t size) {
  const GlobalBlock* block = Blocks().Find(handle);
  return block == nullptr || block->size < size ? nullptr : block->bytes.get();
}

// The removed block is a temporary that dies here and frees its bytes, so addresses from
// LockGlobal end with it.
bool FreeGlobal(GlobalHandle handle) { return Blocks().Remove(handle).has_value(); }

}  // namespace qx::platform
