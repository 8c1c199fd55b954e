// What stands at each export of a module, so that no exception leaves it.
#pragma once

#include <cstdint>
#include <new>
#include <type_traits>

#include "quarrix/module.h"

namespace qx {

// Returns what `body` returns; or `no_memory` if it throws std::bad_alloc; or `failure` if it
// throws anything else.
//
//   return Guard([&] { return Dispatch(operation, *request); }, CTL_STATUS_NO_MEMORY, kFailed);
template <typename Body, typename Result = std::invoke_result_t<Body&>>
Result Guard(Body&& body, std::type_identity_t<Result> no_memory,
             std::type_identity_t<Result> failure) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return no_memory;
  } catch (...) {
    return failure;
  }
}

}  // namespace qx

// Defines a module's INIT_DRIVER, which returns `address` (of a table or a function), and its WEP.
// Use it once, outside any namespace.
#define QX_DEFINE_MODULE(address)                                          \
  uintptr_t INIT_DRIVER() { return reinterpret_cast<uintptr_t>(address); } \
  int16_t WEP() { return 1; }
