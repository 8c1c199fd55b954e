// The objects that a host knows by their references: databases, queries and catalog scans. Keeping
// them together tells a good reference from a stale one, and lets their owner close what is left.
#pragma once

#include <algorithm>
#include <memory_resource>
#include <utility>
#include <vector>

#include "support/kit/host_memory.h"

namespace qx::paradox {

template <typename T>
class BoxSet {
 public:
  explicit BoxSet(std::pmr::memory_resource* memory) : boxes_(memory) {}

  bool empty() const { return boxes_.empty(); }
  auto begin() const { return boxes_.begin(); }
  auto end() const { return boxes_.end(); }

  HostRef Add(HostBox<T> box) { return boxes_.emplace_back(std::move(box)).ref(); }

  // Null for a reference that is not in the set.
  T* Find(HostRef ref) const {
    const auto found = std::ranges::find(boxes_, ref, &HostBox<T>::ref);
    return found != boxes_.end() ? found->get() : nullptr;
  }

  // `ref` must be in the set.
  HostBox<T> Take(HostRef ref) {
    const auto found = std::ranges::find(boxes_, ref, &HostBox<T>::ref);
    HostBox<T> box = std::move(*found);
    boxes_.erase(found);
    return box;
  }

 private:
  std::pmr::vector<HostBox<T>> boxes_;
};

}  // namespace qx::paradox
