// A caller's output buffer: takes what fits, and counts what the complete result needs.

#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string_view>

#include "langsvc/cursor.h"

namespace qx::langsvc {

class Output {
 public:
  // `*size` is the room, of which `terminator_size` bytes are kept for the terminator. Gives
  // nothing for a null size, or for room at a null buffer.
  static std::optional<Output> Open(char* buffer, uint16_t* size, size_t terminator_size) {
    if (!size || (!buffer && *size != 0)) return std::nullopt;
    return Output(buffer, size, terminator_size);
  }

  // For a conversion whose output is terminated if its input is. Gives nothing without an input.
  static std::optional<Output> Like(const std::optional<Cursor>& input, char* buffer,
                                    uint16_t* size) {
    if (!input) return std::nullopt;
    const size_t unit_size = input->wide() ? kUnitSize : 1;
    return Open(buffer, size, input->terminated() ? unit_size : 0);
  }

  // Writes as much of `bytes` as fits.
  void Write(std::string_view bytes) { Put(bytes, std::min(bytes.size(), free_)); }

  // Writes all of `bytes` or none.
  void WriteWhole(std::string_view bytes) { Put(bytes, bytes.size() <= free_ ? bytes.size() : 0); }

  void Write(char byte) { Write({&byte, 1}); }

  // Adds the terminator if the room holds one, and reports the size needed.
  TxsStatus Finish() {
    const size_t room = *size_;
    if (room >= terminator_size_) std::fill_n(next_, terminator_size_, '\0');
    *size_ = Saturated(needed_);
    return needed_ + terminator_size_ <= room ? TXS_OK : TXS_ERR_TRUNCATED;
  }

 private:
  Output(char* buffer, uint16_t* size, size_t terminator_size)
      : next_(buffer),
        size_(size),
        terminator_size_(terminator_size),
        free_(*size - std::min<size_t>(*size, terminator_size)) {}

  void Put(std::string_view bytes, size_t fitting) {
    needed_ += bytes.size();
    if (fitting == 0) return;
    std::memmove(next_, bytes.data(), fitting);
    next_ += fitting;
    free_ -= fitting;
  }

  char* next_;
  uint16_t* size_;
  size_t terminator_size_;
  size_t free_;
  size_t needed_ = 0;
};

}  // namespace qx::langsvc
