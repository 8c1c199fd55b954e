// The engine's memory. Whatever it keeps between calls is borrowed from the host.

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "paradox/engine/result.h"

struct HostServices;

namespace qx::paradox {

// What the engine sees of the driver's status frame.
struct PxStatusFrame {
  uint16_t status = 0;
  HostServices* host = nullptr;
};

constexpr uint16_t kPxStatusAllocationFailed = 257;
constexpr uint16_t kPxStatusReleaseFailed = 308;

// Names the host that lends the memory, and the place where its refusals are recorded. The frame
// must be valid during every call into the engine.
void PxSetStatusFrame(PxStatusFrame* frame);

// A block aligned for any type. Null for the size 0; null and status 257 if the host refuses.
void* PdxEngineAlloc(uint32_t size);

// The frame's status, and putting it back: for memory that only saves work, whose refusal is no
// failure of the call.
uint16_t PxFrameStatus();
void PxRestoreFrameStatus(uint16_t status);

// Gives a block back and returns the host's answer, which also sets status 308 if it is 0.
int16_t PdxEngineFree(void* block);

// PdxEngineAlloc for containers and `new`: throws std::bad_alloc, which Guarded catches.
void* AllocateOrThrow(size_t size);

template <typename T>
struct EngineAllocator {
  using value_type = T;

  EngineAllocator() = default;
  template <typename U>
  EngineAllocator(const EngineAllocator<U>&) {}  // NOLINT(google-explicit-constructor)

  T* allocate(size_t count) { return static_cast<T*>(AllocateOrThrow(count * sizeof(T))); }
  void deallocate(T* block, size_t) { PdxEngineFree(block); }

  bool operator==(const EngineAllocator&) const = default;
};

template <typename T>
using EngineVector = std::vector<T, EngineAllocator<T>>;
using EngineString = std::basic_string<char, std::char_traits<char>, EngineAllocator<char>>;

struct EngineDeleter {
  void operator()(std::byte* block) const { PdxEngineFree(block); }
};

// Bytes that are not cleared, so that those which are never used cost no time.
using EngineBytes = std::unique_ptr<std::byte[], EngineDeleter>;

inline EngineBytes AllocateBytes(size_t size) {
  return EngineBytes(static_cast<std::byte*>(AllocateOrThrow(size)));
}

// A base for objects that `new` places in engine memory.
struct EngineObject {
  static void* operator new(size_t size) { return AllocateOrThrow(size); }
  static void operator delete(void* block) { PdxEngineFree(block); }
};

// Runs `operation`, and answers PXE_NO_MEMORY in its place if memory runs out.
template <typename Operation>
auto Guarded(Operation operation) -> decltype(operation()) {
  try {
    return operation();
  } catch (const std::bad_alloc&) {
    return PXE_NO_MEMORY;
  }
}

}  // namespace qx::paradox
