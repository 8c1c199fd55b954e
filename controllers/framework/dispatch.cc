#include "controllers/framework/dispatch.h"

#include <new>

#include "controllers/framework/errors.h"

namespace qx::ctl {

int16_t CtlDispatch(const CtlHandlers& handlers, int16_t operation, CtlRequest* request) noexcept {
  if (operation == CTL_NOP) return CTL_STATUS_OK;
  if (operation < 0 || operation > CTL_RELEASE_CURSOR || handlers[operation] == nullptr) {
    return CTL_STATUS_BAD_OPERATION;
  }
  if (request == nullptr) return CTL_STATUS_BAD_OBJECT;
  try {
    return handlers[operation](*request);
  } catch (const std::bad_alloc&) {
    return CtlSetError(CtlErrorOf(*request), CTL_STATUS_NO_MEMORY, "NO_MEMORY");
  } catch (...) {
    return CtlSetError(CtlErrorOf(*request), CTL_STATUS_BAD_OBJECT, "DFLT_ERR");
  }
}

}  // namespace qx::ctl
