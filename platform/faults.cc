/*
 * Holds the process's one fault injector in a pointer that does not own it, so an injector must
 * outlive its installation. With none installed, operations go ahead.
 */
#include "platform/faults.h"

#include <utility>

#include "platform/internal/file_state.h"

namespace qx::platform {
namespace {

FaultInjector* current_injector = nullptr;

}  // namespace

FaultInjector::~FaultInjector() = default;

FaultInjector* SetFaultInjector(FaultInjector* injector) {
  return std::exchange(current_injector, injector);
}

FaultInjector* internal::CurrentFaultInjector() { return current_injector; }

Status File::State::InjectedFault(FileOperation operation) const {
  return current_injector == nullptr ? kOk : current_injector->Before(operation, location.dos_path);
}

}  // namespace qx::platform
