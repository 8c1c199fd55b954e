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

// Answers CTL_STATUS_BAD_OPERATION, touching nothing, for a code without a handler. An exception
// becomes a recorded failure: CTL_STATUS_NO_MEMORY for std::bad_alloc.
int16_t CtlDispatch(const CtlHandlers& handlers, int16_t operation, CtlRequest* request) noexcept;

template <const CtlHandlers& kHandlers>
int16_t CtlCallback(int16_t operation, CtlRequest* request) noexcept {
  return CtlDispatch(kHandlers, operation, request);
}

}  // namespace qx::ctl
