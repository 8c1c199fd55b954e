// The simulated first megabyte. A linear address is an offset in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace qx::syssvc {

inline constexpr uint32_t kParagraphSize = 16;

class LowMemory {
 public:
  // The address of `size` bytes, or null if they are not all within the megabyte.
  void* At(uint32_t linear, uint32_t size);

  // Nothing for a pointer to anywhere else.
  std::optional<uint32_t> LinearAddressOf(const void* pointer) const;

  // A block of conventional memory that begins on a paragraph, or null if there is no room.
  void* Allocate(uint32_t size);

  // False for anything but the start of an allocated block.
  bool Free(const void* block);

 private:
  std::vector<std::byte> bytes_;             // Empty until it is first needed.
  std::map<uint32_t, uint32_t> block_ends_;  // By the block's start.
};

}  // namespace qx::syssvc
