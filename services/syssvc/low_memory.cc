#include "services/syssvc/low_memory.h"

namespace qx::syssvc {
namespace {

constexpr uint32_t kMegabyte = 0x100000;

// Conventional memory lies between the system's tables and the video memory.
constexpr uint32_t kConventionalStart = 0x01000;
constexpr uint32_t kConventionalEnd = 0xA0000;

}  // namespace

void* LowMemory::At(uint32_t linear, uint32_t size) {
  if (linear >= kMegabyte || size > kMegabyte - linear) return nullptr;
  bytes_.resize(kMegabyte);
  return &bytes_[linear];
}

std::optional<uint32_t> LowMemory::LinearAddressOf(const void* pointer) const {
  const uintptr_t offset =
      reinterpret_cast<uintptr_t>(pointer) - reinterpret_cast<uintptr_t>(bytes_.data());
  if (offset >= bytes_.size()) return std::nullopt;
  return static_cast<uint32_t>(offset);
}

void* LowMemory::Allocate(uint32_t size) {
  uint32_t start = kConventionalStart;
  for (const auto& [taken_start, taken_end] : block_ends_) {
    if (taken_start - start >= size) break;
    start = taken_end;
  }
  if (size == 0 || size > kConventionalEnd - start) return nullptr;

  void* block = At(start, size);
  block_ends_[start] = start + (size + kParagraphSize - 1) / kParagraphSize * kParagraphSize;
  return block;
}

bool LowMemory::Free(const void* block) {
  const std::optional<uint32_t> start = LinearAddressOf(block);
  return start && block_ends_.erase(*start) == 1;
}

}  // namespace qx::syssvc
