#include "controllers/framework/dispatch.h"

#include <new>

#include "controllers/framework/errors.h"

namespace qx::ctl {

int16_t CtlRecordException(CtlRequest& request) noexcept {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return CtlSetError(CtlErrorOf(request), CTL_STATUS_NO_MEMORY, "NO_MEMORY");
  } catch (...) {
    return CtlSetError(CtlErrorOf(request), CTL_STATUS_BAD_OBJECT, "DFLT_ERR");
  }
}

}  // namespace qx::ctl
