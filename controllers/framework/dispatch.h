// A controller's one entry, made from a table of handlers.
//
//   constexpr CtlHandlers MakeHandlers() {
//     CtlHandlers handlers = {};
//     handlers[CTL_LOGIN] = LogIn;
//     return handlers;
//   }
//   constexpr CtlHandlers kHandlers = MakeHandlers();
//   QX_DEFINE_MODULE(&CtlCallback<kHandlers>)
#pragma once

#include <array>
#include <cstdint>

#include "quarrix/controller.h"

namespace qx::ctl {

using CtlHandler = int16_t (*)(CtlRequest& request);

// Indexed by operation code. CTL_NOP needs no handler.
using CtlHandlers = std::array<CtlHandler, CTL_RELEASE_CURSOR + 1>;

// Records the exception that is being handled as the request's failure, and answers its status:
// CTL_STATUS_NO_MEMORY for std::bad_alloc.
int16_t CtlRecordException(CtlRequest& request) noexcept;

// Answers CTL_STATUS_BAD_OPERATION, touching nothing, for a code without a handler. An exception
// becomes a recorded failure. Inline, for a fetch calls it once for every column of every row.
inline int16_t CtlDispatch(const CtlHandlers& handlers, int16_t operation,
                           CtlRequest* request) noexcept {
  if (operation == CTL_NOP) return CTL_STATUS_OK;
  if (operation < 0 || operation > CTL_RELEASE_CURSOR || handlers[operation] == nullptr) {
    return CTL_STATUS_BAD_OPERATION;
  }
  if (request == nullptr) return CTL_STATUS_BAD_OBJECT;
  try {
    return handlers[operation](*request);
  } catch (...) {
    return CtlRecordException(*request);
  }
}

template <const CtlHandlers& kHandlers>
int16_t CtlCallback(int16_t operation, CtlRequest* request) noexcept {
  return CtlDispatch(kHandlers, operation, request);
}

}  // namespace qx::ctl
