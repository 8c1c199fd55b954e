#include "support/kit/host_module.h"

namespace qx {

HostModule HostModule::Load(const HostServices& host, const char* name) noexcept {
  HostModule loaded;
  if (host.LoadDriver(name, &loaded.module_, &loaded.entry_) != 0) return {};
  loaded.host_ = &host;
  return loaded;
}

HostModule& HostModule::operator=(HostModule&& other) noexcept {
  if (this == &other) return *this;
  Reset();
  host_ = std::exchange(other.host_, nullptr);
  module_ = other.module_;
  entry_ = std::exchange(other.entry_, 0);
  return *this;
}

bool HostModule::Reset() noexcept {
  if (host_ == nullptr) return true;
  entry_ = 0;
  return std::exchange(host_, nullptr)->UnloadDriver(module_) == 0;
}

}  // namespace qx
