#include "platform/large_memory.h"

#include <sys/mman.h>

#include <atomic>

namespace qx::platform {
namespace {

std::atomic<size_t> mapped_bytes{0};

}  // namespace

size_t LargeBuffer::FittingLargePages(size_t size) {
  return size < kLargePage ? size : size / kLargePage * kLargePage;
}

size_t LargeBuffer::MappedBytes() { return mapped_bytes.load(std::memory_order_relaxed); }

LargeBuffer::LargeBuffer(size_t size) {
  if (size == 0) return;
  void* const bytes =
      mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (bytes == MAP_FAILED) return;
    // Advised before anything is written, as a large page can take the place only of small pages
    // that are not yet there. Advice that is refused changes nothing but the number of faults.
#ifdef MADV_HUGEPAGE
  if (size >= kLargePage) madvise(bytes, size, MADV_HUGEPAGE);
#endif
  bytes_ = static_cast<std::byte*>(bytes);
  size_ = size;
  mapped_bytes.fetch_add(size, std::memory_order_relaxed);
}

LargeBuffer::~LargeBuffer() {
  if (bytes_ == nullptr) return;
  munmap(bytes_, size_);
  mapped_bytes.fetch_sub(size_, std::memory_order_relaxed);
}

}  // namespace qx::platform
