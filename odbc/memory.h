// The driver's blocks in host memory. It accepts fixed memory only, so a reference is an address.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "support/kit/host_memory.h"

namespace qx::odbc {

// The kind that the driver passes to `HostServices.Alloc`.
inline constexpr int16_t kBlockKind = 3;

inline HostBlock OdbHostAlloc(const HostServices& host, size_t size) {
  return HostBlock::Allocate(host, size, kBlockKind);
}

// The block ends in a NUL.
inline HostBlock OdbHostCopy(const HostServices& host, std::string_view text) {
  return HostBlock::CopyText(host, text, kBlockKind);
}

template <typename T, typename... Args>
HostBox<T> MakeInHost(const HostServices& host, Args&&... args) {
  return HostBox<T>::MakeOfKind(host, kBlockKind, std::forward<Args>(args)...);
}

}  // namespace qx::odbc
