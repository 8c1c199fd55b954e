// Global memory: blocks that a host and a library pass to each other by a 16-bit handle.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qx::platform {

// Never 0. The number of a freed block is not given out again for a long time.
using GlobalHandle = uint16_t;

// A block of zeros, aligned for any type; 0 if `size` is 0 or memory or handles have run out.
GlobalHandle AllocateGlobal(size_t size);

// The block's address, or null for a bad or freed handle. A block never moves, so there is nothing
// to unlock.
void* LockGlobal(GlobalHandle handle);

// The size that was asked for, or 0 for a bad or freed handle.
size_t GlobalSize(GlobalHandle handle);

// LockGlobal for a block of at least `size` bytes: null also for a smaller block.
void* LockGlobalOfSize(GlobalHandle handle, size_t size);

// Returns false for a bad or freed handle.
bool FreeGlobal(GlobalHandle handle);

}  // namespace qx::platform
