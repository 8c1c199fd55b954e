// Making and freeing a controller's sessions, databases and cursors, all in the host's fixed
// memory.
//
// Each function answers a status (CTL_STATUS_*) and records nothing. A `size` counts the
// `CtlRequest` and the controller's own body after it. A new object is zeroed, and becomes the
// `child` of the object that it was made from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "quarrix/controller.h"

namespace qx::ctl {

// The host of the log-in request, a session, a database or a cursor.
HostServices& CtlHostOf(const CtlRequest& object);

// The setup text or the statement that DBCORE has put into a request.
inline std::string_view CtlTextOf(const CtlRequest& request) {
  return {request.text, request.text_length};
}

// The size of an object whose body is a `Body`, and where that body lies. The controller constructs
// and destroys it.
template <typename Body>
inline constexpr uint32_t kCtlSizeWith = sizeof(CtlRequest) + sizeof(Body);

template <typename Body>
Body* CtlBodyOf(CtlRequest& object) {
  static_assert(alignof(Body) <= alignof(CtlRequest));
  return reinterpret_cast<Body*>(&object + 1);
}

int16_t CtlAllocSession(CtlRequest* login, uint32_t size);
int16_t CtlAllocDatabase(CtlRequest* session, uint32_t size);

// Under a database, whose `child` must be clear, this makes a cursor. Under a cursor it makes a
// data chunk, which is a `CtlHead` and then its data, and becomes the cursor's `chunk`.
int16_t CtlAllocCursor(CtlRequest* parent, uint32_t size);

// These take null for nothing to do. A database that has a cursor stays. A cursor takes its chunks
// with it.
int16_t CtlFreeSession(CtlRequest* session);
int16_t CtlFreeDatabase(CtlRequest* database);
int16_t CtlFreeCursor(CtlHead* cursor_or_chunk);

// Attaches the one `buffer` that an object may have, or frees it. It is not freed with the object.
int16_t CtlAllocBuffer(CtlRequest& object, uint32_t size);
int16_t CtlFreeBuffer(CtlRequest& object);

// The bytes that a value of an output type needs: a fixed number, or else `column_length`.
int16_t CtlValueSize(uint8_t output_type, int16_t column_length);

}  // namespace qx::ctl
