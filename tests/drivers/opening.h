// OPEN_DRIVER of any driver while memory runs out.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "standins/host/driver.h"
#include "standins/host/host.h"

namespace qx::test {

// The answers of OPEN_DRIVER on a fresh host while each of its allocations in turn fails, up to the
// first open that meets no failure, which must answer 0. After each the host has every block and
// module back, and an instance that opened all the same lists as many character sets, and the same
// version, as one that met no failure. `prepare` readies each host.
std::vector<int> OpenDriverUnderFailures(const std::string& module, host::MemoryMode mode,
                                         const host::Login& login = {},
                                         const std::function<void(host::Host&)>& prepare = {});

}  // namespace qx::test
