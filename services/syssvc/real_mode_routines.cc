// The real-mode services. There is no real mode here, so they keep its books and run no x86 code.

#include <array>
#include <map>
#include <utility>

#include "services/syssvc/low_memory.h"
#include "services/syssvc/routines.h"

namespace qx::syssvc {
namespace {

constexpr int16_t kRefused = -1;
constexpr int kHighWordShift = 16;
constexpr uint32_t kSegmentSize = 0x10000;

// The callbacks have consecutive addresses in the ROM, where no block is ever allocated.
constexpr RealAddress kFirstCallback = 0xF000'0100;

constexpr size_t kMaxCallbacks = 8;
constexpr size_t kInterruptCount = 256;  // One vector for each interrupt number.

LowMemory low_memory;
std::array<RealCallbackFn*, kMaxCallbacks> callbacks;
std::array<uintptr_t, kInterruptCount> protected_mode_vectors;
std::map<const void*, uint32_t> page_locks;

RealAddress MakeRealAddress(uint32_t segment, uint32_t offset) {
  return segment << kHighWordShift | offset;
}

RealCallbackFn** CallbackAt(RealAddress address) {
  const uint32_t slot = address - kFirstCallback;
  return slot < callbacks.size() ? &callbacks[slot] : nullptr;
}

uint32_t LockAnswer(uint32_t count) {
  return (count - 1) << kHighWordShift | static_cast<uint16_t>(count > 0 ? 0 : kRefused);
}

}  // namespace

RealAddress SvcDosAlloc(void** block, uint32_t size, uint32_t /*unused*/) {
  if (!low_memory.LinearAddressOf(*block)) {
    if (size >= kSegmentSize) return 0;
    void* allocated = Guard([&] { return low_memory.Allocate(size); }, nullptr, nullptr);
    if (allocated == nullptr) return 0;
    *block = allocated;
  }
  const uint32_t linear = SvcLinearAddress(*block);
  return MakeRealAddress(linear / kParagraphSize, linear % kParagraphSize);
}

int16_t SvcDosFree(void* block) { return low_memory.Free(block) ? int16_t{0} : kRefused; }

uint32_t SvcLinearAddress(const void* pointer) {
  return low_memory.LinearAddressOf(pointer).value_or(0);
}

void* SvcRealMapSegment(uint16_t segment, uint16_t offset, uint16_t size) {
  if (segment == 0) return nullptr;
  const uint32_t linear = segment * kParagraphSize + offset;
  const uint32_t length = size != 0 ? size : kSegmentSize;
  return Guard([&] { return low_memory.At(linear, length); }, nullptr, nullptr);
}

void SvcRealFreeSelector(void* /*pointer*/) {}

RealAddress SvcRealAllocCallback(RealCallbackFn* handler) {
  if (handler == nullptr) return 0;
  for (auto slot = static_cast<uint32_t>(callbacks.size()); slot-- > 0;) {
    if (callbacks[slot] != nullptr) continue;
    callbacks[slot] = handler;
    return kFirstCallback + slot;
  }
  return 0;
}

void SvcRealFreeCallback(RealAddress callback) {
  if (RealCallbackFn** slot = CallbackAt(callback)) *slot = nullptr;
}

int16_t SvcRealCall(uint16_t segment, uint16_t offset, RealRegisters* registers,
                    const void* /*stack_parameters*/, uint16_t /*stack_size*/) {
  RealCallbackFn** slot = CallbackAt(MakeRealAddress(segment, offset));
  if (slot == nullptr || *slot == nullptr) return kRefused;
  RealRegisters copy = *registers;
  (*slot)(&copy);
  *registers = copy;
  return 0;
}

uintptr_t SvcSetPmVector(uint16_t interrupt, const uintptr_t* vector) {
  return std::exchange(protected_mode_vectors[static_cast<uint8_t>(interrupt)], *vector);
}

uint32_t SvcPageLock(const void* block) {
  return LockAnswer(Guard([&] { return ++page_locks[block]; }, 0, 0));
}

uint32_t SvcPageUnlock(const void* block) {
  const auto locked = page_locks.find(block);
  if (locked == page_locks.end()) return LockAnswer(0);
  const uint32_t count = --locked->second;
  if (count == 0) page_locks.erase(locked);
  return LockAnswer(count);
}

int16_t SvcRealOpen(uintptr_t /*subject*/, uintptr_t* first, uintptr_t* second) {
  *first = 0;
  *second = 0;
  return kRefused;
}

int16_t SvcRealClose(uintptr_t /*subject*/) { return 0; }

void SvcRealNop() {}

}  // namespace qx::syssvc
