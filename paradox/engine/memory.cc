/*
 * Borrows blocks from the host and gives them back, with the total size kept in a prefix before
 * the address that callers see. The frame set by PxSetStatusFrame supplies the host and records
 * its refusals. Containers and `new` come in through AllocateOrThrow, which turns a null into an
 * exception.
 */
#include "paradox/engine/memory.h"

#include <cstring>
#include <limits>

#include "quarrix/host_services.h"

namespace qx::paradox {
namespace {

// Each block is preceded by its total size, which the host wants back with it.
constexpr uint32_t kPrefixSize = alignof(std::max_align_t);
constexpr uint32_t kLargestBlock = std::numeric_limits<uint32_t>::max() - kPrefixSize;

PxStatusFrame* current_frame = nullptr;

}  // namespace

void PxSetStatusFrame(PxStatusFrame* frame) { current_frame = frame; }

void* PdxEngineAlloc(uint32_t size) {
  if (size == 0 || current_frame == nullptr) return nullptr;
  const uint32_t total = size + kPrefixSize;
  // The sum above wraps for sizes beyond kLargestBlock, so the host is asked only after this test.
  void* start = size <= kLargestBlock ? current_frame->host->AllocFixed(total) : nullptr;
  if (start == nullptr) {
    current_frame->status = kPxStatusAllocationFailed;
    return nullptr;
  }
  std::memcpy(start, &total, sizeof total);
  return static_cast<std::byte*>(start) + kPrefixSize;
}

uint16_t PxFrameStatus() { return current_frame == nullptr ? 0 : current_frame->status; }

void PxRestoreFrameStatus(uint16_t status) {
  if (current_frame != nullptr) current_frame->status = status;
}

int16_t PdxEngineFree(void* block) {
  // Null never reaches the host, and this 0 does not set status 308.
  if (block == nullptr) return 0;
  std::byte* start = static_cast<std::byte*>(block) - kPrefixSize;
  uint32_t total = 0;
  std::memcpy(&total, start, sizeof total);
  const int16_t answer = current_frame->host->FreeFixed(start, total);
  if (answer == 0) current_frame->status = kPxStatusReleaseFailed;
  return answer;
}

void* AllocateOrThrow(size_t size) {
  // Tested before the cast, which would cut a larger size down to a small one.
  void* block = size <= kLargestBlock ? PdxEngineAlloc(static_cast<uint32_t>(size)) : nullptr;
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

}  // namespace qx::paradox
