// The two kinds of reference that DBCORE meets.
//
// The host's name its blocks: with fixed memory a reference is the block's address, and with handle
// memory it is a handle, which is locked. A host keeps a locked block where it is until it is
// freed.
//
// DBCORE's own, which it hands out as queries, statements and catalog scans and which the host only
// hands back, are the addresses of its objects in either mode.
#pragma once

#include <cstdint>

#include "quarrix/base.h"
#include "quarrix/host_services.h"

namespace qx::core {

class HostRefs {
 public:
  // References are addresses, and 0 is none, as with a host that has fixed memory.
  HostRefs() = default;

  explicit HostRefs(const HostServices& host)
      : null_(host.null_ref), lock_(host.memory_mode == MEMORY_MODE_FIXED ? nullptr : host.Lock) {}

  HostRef null() const { return null_; }
  bool IsNull(HostRef ref) const { return ref == null_; }

  // Null for the null value.
  template <typename T>
  T* At(HostRef ref) const {
    if (ref == null_) return nullptr;
    if (lock_ == nullptr) return reinterpret_cast<T*>(ref);
    return static_cast<T*>(lock_(ref, 0));
  }

  const char* Text(HostRef ref) const { return At<const char>(ref); }

 private:
  HostRef null_ = 0;
  void* (*lock_)(HostRef block, int16_t kind) = nullptr;  // None with fixed memory.
};

// One of DBCORE's own objects, or null for 0.
template <typename T>
T* At(HostRef ref) {
  return reinterpret_cast<T*>(ref);
}

inline HostRef RefOf(const void* address) { return reinterpret_cast<HostRef>(address); }

}  // namespace qx::core
