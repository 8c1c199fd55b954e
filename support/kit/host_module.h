// A module that was loaded through the host: a service driver, a translator or a controller.
#pragma once

#include <cstdint>
#include <utility>

#include "quarrix/host_services.h"

namespace qx {

// Owns one load, or none. The `HostServices` must outlive it.
class HostModule {
 public:
  HostModule() = default;

  // Holds nothing if the host cannot load the module.
  static HostModule Load(const HostServices& host, const char* name) noexcept;

  HostModule(HostModule&& other) noexcept { *this = std::move(other); }
  HostModule& operator=(HostModule&& other) noexcept;
  ~HostModule() { Reset(); }

  explicit operator bool() const { return host_ != nullptr; }

  // The result of the module's INIT_DRIVER as the pointer that it is; null without a module.
  template <typename Pointer>
  Pointer entry() const {
    return reinterpret_cast<Pointer>(entry_);
  }

  // Unloads the module now. False if the host refuses; the module is let go all the same.
  bool Reset() noexcept;

  // Gives the load up without unloading, for a record that keeps the handle itself.
  [[nodiscard]] ModuleRef Release() noexcept {
    host_ = nullptr;
    entry_ = 0;
    return std::exchange(module_, 0);
  }

 private:
  const HostServices* host_ = nullptr;
  ModuleRef module_ = 0;
  uintptr_t entry_ = 0;
};

}  // namespace qx
