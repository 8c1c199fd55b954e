// The order in which the slots of an open-addressed table are tried.

#pragma once

#include <cstddef>

namespace qx::spell {

// The first step is 3 + `stride`, and each later one is 2 * `stride` longer.
class Probe {
 public:
  // `slot_count` is a power of two.
  constexpr Probe(size_t start, size_t stride, size_t slot_count)
      : mask_(slot_count - 1), slot_(start & mask_), step_(3 + stride), growth_(2 * stride) {}

  constexpr size_t slot() const { return slot_; }

  // How many slots have been tried before this one.
  constexpr size_t count() const { return count_; }

  constexpr void Next() {
    slot_ = (slot_ + step_) & mask_;
    step_ += growth_;
    ++count_;
  }

 private:
  size_t mask_;
  size_t slot_;
  size_t step_;
  size_t growth_;
  size_t count_ = 0;
};

}  // namespace qx::spell
