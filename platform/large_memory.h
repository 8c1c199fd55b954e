// Memory of megabytes that is written soon after it is taken.

#pragma once

#include <cstddef>

namespace qx::platform {

// Mapped from the system on its own and not zero-filled by the program. Where the system offers
// it, the memory is mapped in large pages, each of which costs one page fault where the same memory
// in small pages costs hundreds. The C heap's figures leave it out; MappedBytes() has it.
class LargeBuffer {
 public:
  // The size of a large page.
  static constexpr size_t kLargePage = size_t{2} << 20;

  // Whole large pages, as many as `size` holds, or `size` itself below one: the system maps a
  // buffer of whole large pages on a large-page boundary, so that all of it can take them.
  static size_t FittingLargePages(size_t size);

  // What the buffers of the process hold at present.
  static size_t MappedBytes();

  LargeBuffer() = default;
  // Empty when the memory cannot be had.
  explicit LargeBuffer(size_t size);
  LargeBuffer(const LargeBuffer&) = delete;
  LargeBuffer& operator=(const LargeBuffer&) = delete;
  ~LargeBuffer();

  std::byte* data() const { return bytes_; }
  size_t size() const { return size_; }

 private:
  std::byte* bytes_ = nullptr;
  size_t size_ = 0;
};

}  // namespace qx::platform
