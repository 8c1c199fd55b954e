// The platform's state lives once per process.
#pragma once

namespace qx::platform::internal {

// The process's one T, made on first use. It is never destroyed, because modules still call the
// platform from their destructors while the process exits.
template <typename T>
T& ProcessWide() {
  static T* const instance = new T();
  return *instance;
}

}  // namespace qx::platform::internal
