// A system services driver as its requesters meet it: loaded through a host and used by key.
#pragma once

#include <stdexcept>

#include "quarrix/service_keys.h"
#include "quarrix/system_services.h"
#include "support/kit/host_module.h"

namespace qx::test {

class SystemServices {
 public:
  // Throws if the driver cannot be loaded, so the methods below can count on a module being there.
  explicit SystemServices(const HostServices& host, const char* name = "SYSSVCA")
      : module_(HostModule::Load(host, name)) {
    if (!module_) throw std::runtime_error("cannot load the system services driver");
  }

  SvcRequestFn* request() const { return module_.entry<SvcRequestFn*>(); }

  void HandOver(const HostServices& host) const {
    Ask(SVC_HOST_SERVICES, reinterpret_cast<ServiceValue>(&host));
  }

  ServiceValue Value(ServiceKey key) const { return Ask(key, SERVICE_ABSENT); }

  // The type is the caller's claim and nothing checks it against the key. For a key without an
  // answer the pointer is SERVICE_ABSENT in disguise and must not be called.
  template <typename Routine>
  Routine* Get(ServiceKey key) const {
    return reinterpret_cast<Routine*>(Value(key));
  }

 private:
  ServiceValue Ask(ServiceKey key, ServiceValue value) const {
    // The 0 ends the list and needs no value, so a single value is enough, going in as well as
    // out.
    ServiceKey keys[] = {key, 0};
    request()(keys, &value, SERVICE_ABSENT);
    return value;
  }

  HostModule module_;
};

}  // namespace qx::test
