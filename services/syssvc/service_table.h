// The table of services by key. There is one for each loaded module, shared by all requesters.
#pragma once

#include "quarrix/service_keys.h"

namespace qx::syssvc {

// What INIT_DRIVER does: brings the table up to date and returns the way to it.
SvcRequestFn* StartServices();

// Replaces the value of a key that is in the table.
void SetService(ServiceKey key, ServiceValue value);

// A routine or a text as a service value.
template <typename T>
ServiceValue ValueOf(T* address) noexcept {
  return reinterpret_cast<ServiceValue>(address);
}

}  // namespace qx::syssvc
