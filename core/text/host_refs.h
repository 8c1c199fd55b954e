// DBCORE works only with hosts whose references are addresses, and whose null value is 0.
#pragma once

#include "quarrix/base.h"

namespace qx::core {

template <typename T>
T* At(HostRef ref) {
  return reinterpret_cast<T*>(ref);
}

inline const char* TextAt(HostRef ref) { return At<const char>(ref); }

inline HostRef RefOf(const void* address) { return reinterpret_cast<HostRef>(address); }

}  // namespace qx::core
