// A typed owner for the records that modules keep in the host's fixed memory and hand out by
// address.
#pragma once

#include <new>
#include <type_traits>
#include <utility>

#include "quarrix/host_services.h"
#include "support/kit/host_memory.h"

namespace qx {

// Owns one plain record from `AllocFixed`, or none.
template <typename T>
class FixedBox {
  static_assert(std::is_trivially_destructible_v<T>);

 public:
  // A copy of `value`, or nothing if the host has no memory.
  static FixedBox TryMake(const HostServices& host, const T& value) noexcept {
    FixedBlock block = FixedBlock::TryAllocate(host, sizeof(T));
    if (block) ::new (block.data()) T(value);
    return FixedBox(std::move(block));
  }

  // Frees a record that was given up with Release. False if the host refuses.
  static bool Free(const HostServices& host, T* record) noexcept {
    return FixedBlock::Adopt(host, record, sizeof(T)).Reset();
  }

  explicit operator bool() const { return static_cast<bool>(block_); }
  T& operator*() const { return *block_.data<T>(); }
  T* operator->() const { return block_.data<T>(); }

  [[nodiscard]] T* Release() noexcept { return static_cast<T*>(block_.Release()); }

 private:
  explicit FixedBox(FixedBlock block) : block_(std::move(block)) {}

  FixedBlock block_;
};

}  // namespace qx
