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

// Runs a handler on a request that is there. An exception becomes a recorded failure.
inline int16_t CtlRunHandler(CtlHandler handler, CtlRequest* request) noexcept {
  if (request == nullptr) return CTL_STATUS_BAD_OBJECT;
  try {
    return handler(*request);
  } catch (...) {
    return CtlRecordException(*request);
  }
}

// Answers CTL_STATUS_BAD_OPERATION, touching nothing, for a code without a handler. Inline, for a
// fetch calls it once for every column of every row.
inline int16_t CtlDispatch(const CtlHandlers& handlers, int16_t operation,
                           CtlRequest* request) noexcept {
  if (operation == CTL_NOP) return CTL_STATUS_OK;
  if (operation < 0 || operation > CTL_RELEASE_CURSOR || handlers[operation] == nullptr) {
    return CTL_STATUS_BAD_OPERATION;
  }
  return CtlRunHandler(handlers[operation], request);
}

// CTL_GET_DATA, which comes once for every column of every row, is called directly rather than
// through the table, so that the calls of a row do not take turns at one jump.
template <const CtlHandlers& kHandlers>
int16_t CtlCallback(int16_t operation, CtlRequest* request) noexcept {
  constexpr CtlHandler kGetData = kHandlers[CTL_GET_DATA];
  if (operation == CTL_GET_DATA && kGetData != nullptr) return CtlRunHandler(kGetData, request);
  return CtlDispatch(kHandlers, operation, request);
}

}  // namespace qx::ctl
