// Objects that callers know by a 16-bit number.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>

namespace qx::platform::internal {

// Numbers are given out in turn, so that a stale one stays invalid for as long as possible.
// An object keeps its address while it is in the table.
template <typename T, uint16_t kFirst, uint16_t kLast>
class HandleTable {
 public:
  // Nothing when every number is taken.
  std::optional<uint16_t> Add(T object) {
    if (objects_.size() > kLast - kFirst) return std::nullopt;
    do {
      latest_ = latest_ == kLast ? kFirst : latest_ + 1;
    } while (objects_.contains(latest_));
    objects_.emplace(latest_, std::move(object));
    return latest_;
  }

  T* Find(uintptr_t handle) {
    if (found_ != nullptr && handle == found_handle_) return found_;
    const auto found = objects_.find(handle);
    if (found == objects_.end()) return nullptr;
    found_handle_ = handle;
    found_ = &found->second;
    return found_;
  }

  template <typename Predicate>
  std::optional<uint16_t> FindIf(Predicate matches) const {
    for (const auto& [handle, object] : objects_) {
      if (matches(object)) return static_cast<uint16_t>(handle);
    }
    return std::nullopt;
  }

  std::optional<T> Remove(uintptr_t handle) {
    if (handle == found_handle_) found_ = nullptr;
    auto node = objects_.extract(handle);
    if (node.empty()) return std::nullopt;
    return std::move(node.mapped());
  }

 private:
  std::unordered_map<uintptr_t, T> objects_;
  uint16_t latest_ = kLast;

  // The object found last, since callers tend to ask for one again and again.
  uintptr_t found_handle_ = 0;
  T* found_ = nullptr;
};

}  // namespace qx::platform::internal
